#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_driver.h"
#include "engine/audio/sample_converter.h"

struct Mix_Chunk;

namespace engine {

// Real sound through SDL_mixer: each voice gets a mixer channel while it sounds.
class SdlMixerDriver final : public AudioDriver {
 public:
  // Opens the sound device. When there is none, one warning is logged and the virtual driver is
  // returned instead, so the game runs on silently with the same time line.
  static std::unique_ptr<AudioDriver> OpenOrVirtual();
  ~SdlMixerDriver() override;
  SdlMixerDriver(const SdlMixerDriver&) = delete;
  SdlMixerDriver& operator=(const SdlMixerDriver&) = delete;

  void Start(const AudioVoiceStart& start) override;
  void SetGain(std::uint64_t voice, float gain) override;
  void Pause(std::uint64_t voice) override;
  void Resume(std::uint64_t voice) override;
  void Stop(std::uint64_t voice) override;
  void Release(std::uint64_t voice) override;

  // Mixer channels that are making sound now, including ends of released voices.
  int soundingChannels() const;
  // Bytes held for the samples of loaded clips, in device format.
  std::size_t heldSampleBytes() const;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct LoadedClip {
    std::weak_ptr<const AudioClip> clip;
    std::vector<std::uint8_t> converted;  // the clip's samples in device format
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;  // null when the clip could not be loaded
  };

  SdlMixerDriver();
  static SampleFormat DeviceFormat();
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
  bool Convert(const AudioClip& clip, std::vector<std::uint8_t>& out) const;
  void ForgetDeadClips();
  int ChannelOf(std::uint64_t voice) const;
  int FreeChannel();

  SampleConverter converter_;
  std::vector<std::uint64_t> channelVoice_;  // 0 when the channel holds no live voice
  std::unordered_map<const AudioClip*, LoadedClip> clips_;
};

}  // namespace engine
