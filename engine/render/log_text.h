#pragma once

// The cleaning of outside text for log lines lives in engine/core, where every engine folder
// can reach it.
#include "engine/core/log_text.h"
