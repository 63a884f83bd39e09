#include "engine/audio/audio_clip.h"

#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::int64_t samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), samples_(samples) {
  if (channels_ < 1 || frequency_ < 1 || samples_ < 0)
    throw std::invalid_argument("audio clip \"" + name_ + "\" needs channels and a rate above 0");
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float seconds, int frequency) {
  if (!(seconds >= 0.0f)) throw std::invalid_argument("a silent clip needs a length of 0 or more");
  auto frames = static_cast<std::int64_t>(std::llround(double(seconds) * frequency));
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), 1, frequency, frames));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
  if (channels < 1 || samples.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("audio clip \"" + name + "\" has a partial sample frame");
  auto frames = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
  auto clip =
      std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, frames));
  clip->data_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateFromFile(std::string name, std::filesystem::path file,
                                                     int channels, int frequency,
                                                     std::int64_t samples) {
  auto clip =
      std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, samples));
  clip->file_ = std::move(file);
  return clip;
}

float AudioClip::length() const {
  return static_cast<float>(static_cast<double>(samples_) / frequency_);
}

}  // namespace engine
