#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound with a known length. Its samples are either held in memory (clips made in code) or left
// in the file it was read from, which the device decodes itself when it plays the clip.
class AudioClip {
 public:
  // A clip of silence, `seconds` long.
  static std::shared_ptr<AudioClip> CreateSilent(std::string name, float seconds,
                                                 int frequency = 44100);
  // A clip from interleaved samples in -1..1.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int channels, int frequency);
  // A clip whose sound stays in `file`; channels, rate and sample frames come from its header.
  static std::shared_ptr<AudioClip> CreateFromFile(std::string name, std::filesystem::path file,
                                                   int channels, int frequency,
                                                   std::int64_t samples);

  const std::string& name() const { return name_; }
  // Seconds of sound, which is also how long one play lasts.
  float length() const;
  // Sample frames per channel.
  std::int64_t samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Interleaved samples of a clip made in code; empty for silence and for a clip from a file.
  const std::vector<float>& data() const { return data_; }
  // The file a clip was read from; empty for a clip made in code.
  const std::filesystem::path& file() const { return file_; }

 private:
  AudioClip(std::string name, int channels, int frequency, std::int64_t samples);

  std::string name_;
  int channels_;
  int frequency_;
  std::int64_t samples_;
  std::vector<float> data_;
  std::filesystem::path file_;
};

}  // namespace engine
