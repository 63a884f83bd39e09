#pragma once

#include <filesystem>

namespace games_testing {

// Writes a silent 16-bit mono WAV file of the given length, making its folders.
void WriteSilentWav(const std::filesystem::path& file, double seconds);

}  // namespace games_testing
