#pragma once

#include <filesystem>
#include <vector>

namespace music {

// Writes mono 16-bit PCM. The file appears only once it is complete: it is written beside its
// place and renamed, so an interrupted build never leaves a clip that looks done.
// Throws std::runtime_error when it cannot be written.
void WriteWav(const std::filesystem::path& file, const std::vector<double>& samples,
              int sampleRate);

}  // namespace music
