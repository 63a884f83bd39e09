#pragma once

#include <cstdint>

// Where a downloadable voice pack stands.
enum class MembershipLanguagePackPhase : std::int32_t {
  Ready = 0,
  NeedsDownload = 1,
  Downloading = 2,
  Failed = 3,
};
