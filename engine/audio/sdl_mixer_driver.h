#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_driver.h"
#include "engine/audio/sample_converter.h"

struct Mix_Chunk;

namespace engine {

// Real sound through SDL_mixer: each voice gets a mixer channel while it sounds. A long clip
// from a file (music) is decoded on a worker thread the first time it plays, so the frame that
// starts it does not wait; its voices sound from the frame after the decoding ends.
class SdlMixerDriver final : public AudioDriver {
 public:
  static constexpr float kDecodeAwaySeconds = 5.0f;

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
  void Update() override;

  // Mixer channels that are making sound now, including ends of released voices.
  int soundingChannels() const;
  // Bytes held for the samples of loaded clips, in device format.
  std::size_t heldSampleBytes() const;
  // Clips being decoded on the worker.
  std::size_t decodingClips() const { return decoding_.size(); }

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct LoadedClip {
    std::weak_ptr<const AudioClip> clip;
    std::vector<std::uint8_t> converted;  // the clip's samples in device format
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;  // null when the clip could not be loaded
  };

  // A voice of a clip still being decoded, with what was asked of it meanwhile.
  struct WaitingVoice {
    AudioVoiceStart start;
    bool paused = false;
  };
  struct DecodedSamples {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
  };
  struct Decoding {
    std::shared_ptr<const AudioClip> clip;
    std::future<DecodedSamples> samples;
    std::vector<WaitingVoice> voices;
  };

  SdlMixerDriver();
  static SampleFormat DeviceFormat();
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
  bool DecodesAway(const AudioClip& clip) const;
  void DecodeAway(const AudioVoiceStart& start);
  void Keep(LoadedClip& loaded, bool ok, const AudioClip& clip, const std::string& error);
  void Play(Mix_Chunk* chunk, const AudioVoiceStart& start, bool paused);
  WaitingVoice* Waiting(std::uint64_t voice);
  void ForgetWaiting(std::uint64_t voice);
  bool Convert(const AudioClip& clip, std::vector<std::uint8_t>& out) const;
  void ForgetDeadClips();
  int ChannelOf(std::uint64_t voice) const;
  int FreeChannel();

  SampleConverter converter_;
  std::vector<std::uint64_t> channelVoice_;  // 0 when the channel holds no live voice
  std::unordered_map<const AudioClip*, LoadedClip> clips_;
  std::unordered_map<const AudioClip*, Decoding> decoding_;
};

}  // namespace engine
