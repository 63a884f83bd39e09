#pragma once

#include "main/launch_options.h"

// Runs the game as the command line asked: a window until it closes, or a fixed number of
// headless frames. Returns the process exit code.
int RunGame(const LaunchOptions& options);

// The art is laid out for 1920x1080. Rasterising it a little above the window's own scale keeps
// it sharp without paying, at every scene load, for pixels nobody sees.
float ArtQualityFor(int windowWidth, int windowHeight);
