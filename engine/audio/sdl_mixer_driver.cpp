#include "engine/audio/sdl_mixer_driver.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/audio/virtual_audio_driver.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kMixerChannels = 32;
// The format every clip of the game is made in, so clips are held as they are. Nothing pans, so
// one channel is enough; SDL converts the mix to whatever the hardware takes.
constexpr int kClipRate = 22050;
constexpr int kClipChannels = 1;
// About 23 ms of output at kClipRate.
constexpr int kChunkFrames = 512;

std::unique_ptr<AudioDriver> SilentInstead(const std::string& reason) {
  Log::Warning("Audio: no sound device (" + reason + "); sounds are timed but not heard");
  return std::make_unique<VirtualAudioDriver>();
}

int MixerVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlMixerDriver::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

std::unique_ptr<AudioDriver> SdlMixerDriver::OpenOrVirtual() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SilentInstead(SDL_GetError());
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    Log::Warning(std::string("Audio: Ogg clips cannot be played: ") + Mix_GetError());
  // No changes allowed: a device that wants another format gets it from SDL's converter, not
  // from every clip held at that format.
  if (Mix_OpenAudioDevice(kClipRate, AUDIO_S16SYS, kClipChannels, kChunkFrames, nullptr, 0) != 0) {
    std::string reason = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return SilentInstead(reason);
  }
  return std::unique_ptr<AudioDriver>(new SdlMixerDriver());
}

SdlMixerDriver::SdlMixerDriver() : converter_(DeviceFormat()) {
  int channels = Mix_AllocateChannels(kMixerChannels);
  channelVoice_.assign(static_cast<std::size_t>(channels), 0);
}

SampleFormat SdlMixerDriver::DeviceFormat() {
  SampleFormat device;
  Mix_QuerySpec(&device.frequency, &device.format, &device.channels);
  return device;
}

SdlMixerDriver::~SdlMixerDriver() {
  // Waits for the workers still decoding.
  decoding_.clear();
  Mix_HaltChannel(-1);
  clips_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerDriver::Convert(const AudioClip& clip, std::vector<std::uint8_t>& out) const {
  std::vector<float> silence;
  const std::vector<float>* samples = &clip.data();
  if (samples->empty()) {
    silence.assign(static_cast<std::size_t>(clip.samples() * clip.channels()), 0.0f);
    samples = &silence;
  }
  return converter_.Convert({AUDIO_F32SYS, clip.channels(), clip.frequency()},
                            reinterpret_cast<const std::uint8_t*>(samples->data()),
                            samples->size() * sizeof(float), out);
}

void SdlMixerDriver::ForgetDeadClips() {
  std::erase_if(clips_, [](const auto& entry) { return entry.second.clip.expired(); });
}

Mix_Chunk* SdlMixerDriver::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  ForgetDeadClips();
  if (auto it = clips_.find(clip.get()); it != clips_.end()) return it->second.chunk.get();
  LoadedClip& loaded = clips_[clip.get()];
  loaded.clip = clip;
  bool ok = clip->file().empty() ? Convert(*clip, loaded.converted)
                                  : converter_.Decode(clip->file(), loaded.converted);
  Keep(loaded, ok, *clip, ok ? "" : SDL_GetError());
  return loaded.chunk.get();
}

void SdlMixerDriver::Keep(LoadedClip& loaded, bool ok, const AudioClip& clip,
                          const std::string& error) {
  std::string reason = error;
  if (ok && !loaded.converted.empty()) {
    loaded.chunk.reset(
        Mix_QuickLoad_RAW(loaded.converted.data(), static_cast<Uint32>(loaded.converted.size())));
    ok = loaded.chunk != nullptr;
    if (!ok) reason = Mix_GetError();
  }
  // Logged once: the failure is kept, so later plays of the clip stay quiet.
  if (!ok) Log::Warning("Audio: \"" + clip.name() + "\" cannot be played: " + reason);
}

bool SdlMixerDriver::DecodesAway(const AudioClip& clip) const {
  return !clip.file().empty() && clip.length() > kDecodeAwaySeconds && !clips_.contains(&clip);
}

void SdlMixerDriver::DecodeAway(const AudioVoiceStart& start) {
  auto [it, fresh] = decoding_.try_emplace(start.clip.get());
  if (fresh) {
    it->second.clip = start.clip;
    it->second.samples = std::async(
        std::launch::async, [converter = converter_, file = start.clip->file()] {
          DecodedSamples decoded;
          decoded.ok = converter.Decode(file, decoded.bytes);
          // SDL's error text is the worker's own; it is carried back with the result.
          if (!decoded.ok) decoded.error = SDL_GetError();
          return decoded;
        });
  }
  it->second.voices.push_back({start});
}

void SdlMixerDriver::Update() {
  for (auto it = decoding_.begin(); it != decoding_.end();) {
    Decoding& decoding = it->second;
    if (decoding.samples.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    DecodedSamples decoded = decoding.samples.get();
    ForgetDeadClips();
    LoadedClip& loaded = clips_[decoding.clip.get()];
    loaded.clip = decoding.clip;
    loaded.converted = std::move(decoded.bytes);
    Keep(loaded, decoded.ok, *decoding.clip, decoded.error);
    if (loaded.chunk) {
      for (const WaitingVoice& waiting : decoding.voices)
        Play(loaded.chunk.get(), waiting.start, waiting.paused);
    }
    it = decoding_.erase(it);
  }
}

SdlMixerDriver::WaitingVoice* SdlMixerDriver::Waiting(std::uint64_t voice) {
  for (auto& [clip, decoding] : decoding_) {
    for (WaitingVoice& waiting : decoding.voices)
      if (waiting.start.voice == voice) return &waiting;
  }
  return nullptr;
}

void SdlMixerDriver::ForgetWaiting(std::uint64_t voice) {
  for (auto& [clip, decoding] : decoding_)
    std::erase_if(decoding.voices, [&](const WaitingVoice& w) { return w.start.voice == voice; });
}

int SdlMixerDriver::ChannelOf(std::uint64_t voice) const {
  for (std::size_t i = 0; i < channelVoice_.size(); ++i)
    if (channelVoice_[i] == voice) return static_cast<int>(i);
  return -1;
}

int SdlMixerDriver::FreeChannel() {
  // Prefer a quiet channel; else cut the tail of a voice that has already ended on the time line.
  int tail = -1;
  for (std::size_t i = 0; i < channelVoice_.size(); ++i) {
    if (channelVoice_[i] != 0) continue;
    int channel = static_cast<int>(i);
    if (!Mix_Playing(channel)) return channel;
    if (tail < 0) tail = channel;
  }
  if (tail >= 0) Mix_HaltChannel(tail);
  return tail;
}

void SdlMixerDriver::Start(const AudioVoiceStart& start) {
  ForgetDeadClips();
  if (DecodesAway(*start.clip)) {
    DecodeAway(start);
    return;
  }
  if (Mix_Chunk* chunk = ChunkFor(start.clip)) Play(chunk, start, false);
}

void SdlMixerDriver::Play(Mix_Chunk* chunk, const AudioVoiceStart& start, bool paused) {
  int channel = FreeChannel();
  if (channel < 0) {
    Log::Warning("Audio: all " + std::to_string(channelVoice_.size()) + " channels are busy; \"" +
                 start.clip->name() + "\" is not heard");
    return;
  }
  Mix_Volume(channel, MixerVolume(start.gain));
  if (Mix_PlayChannel(channel, chunk, start.loop ? -1 : 0) < 0) {
    Log::Warning("Audio: \"" + start.clip->name() + "\" cannot be played: " + Mix_GetError());
    return;
  }
  if (paused) Mix_Pause(channel);
  channelVoice_[static_cast<std::size_t>(channel)] = start.voice;
}

void SdlMixerDriver::SetGain(std::uint64_t voice, float gain) {
  if (int channel = ChannelOf(voice); channel >= 0) {
    Mix_Volume(channel, MixerVolume(gain));
  } else if (WaitingVoice* waiting = Waiting(voice)) {
    waiting->start.gain = gain;
  }
}

void SdlMixerDriver::Pause(std::uint64_t voice) {
  if (int channel = ChannelOf(voice); channel >= 0) {
    Mix_Pause(channel);
  } else if (WaitingVoice* waiting = Waiting(voice)) {
    waiting->paused = true;
  }
}

void SdlMixerDriver::Resume(std::uint64_t voice) {
  if (int channel = ChannelOf(voice); channel >= 0) {
    Mix_Resume(channel);
  } else if (WaitingVoice* waiting = Waiting(voice)) {
    waiting->paused = false;
  }
}

void SdlMixerDriver::Stop(std::uint64_t voice) {
  ForgetWaiting(voice);
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

void SdlMixerDriver::Release(std::uint64_t voice) {
  // Its time is up before it was ever heard.
  ForgetWaiting(voice);
  if (int channel = ChannelOf(voice); channel >= 0)
    channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

int SdlMixerDriver::soundingChannels() const {
  return Mix_Playing(-1);
}

std::size_t SdlMixerDriver::heldSampleBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, loaded] : clips_) bytes += loaded.converted.capacity();
  return bytes;
}

}  // namespace engine
