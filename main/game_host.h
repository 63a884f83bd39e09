#pragma once

#include "main/launch_options.h"

namespace engine {
class Runtime;
}  // namespace engine

// Runs the game as the command line asked: a window until it closes, or a fixed number of
// headless frames. Returns the process exit code.
int RunGame(const LaunchOptions& options);

// The art is laid out for 1920x1080. Rasterising it a little above the window's own scale keeps
// it sharp without paying, at every scene load, for pixels nobody sees.
float ArtQualityFor(int windowWidth, int windowHeight);

// Ends a game whose window was closed: its quit handlers run and its last changes are written
// whole, then the process ends at once with `exitCode`. What is left (scenes, pictures, the sound
// device, art still being written to the cache) goes back to the system without being taken
// apart, which would only keep a closed window waiting.
[[noreturn]] void EndClosedGame(engine::Runtime& runtime, int exitCode);
