#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/async/task.h"

// A GET of a public address with nothing sent but the address: 8 s at most, no redirect followed,
// cut as soon as the reply passes limit bytes. The bytes come only from a complete reply with
// status 200; anything else gives none.
engine::Task<std::optional<std::string>> BoundedDownload(std::string url, std::size_t limit);
