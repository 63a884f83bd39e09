#pragma once

#include "app/launch_options.h"

// Runs the game as the command line asked: a window until it closes, or a fixed number of
// headless frames. Returns the process exit code.
int RunGame(const LaunchOptions& options);
