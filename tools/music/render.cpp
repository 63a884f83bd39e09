/*
 * Turns a parsed score into levelled mono samples. Each voice's notes are rendered one at a time
 * by its instrument and summed into one shared mix, which grows when a note rings past its end.
 * The mix then goes through the room and is scaled to the score's peak. A looping score is folded
 * to its exact length before the room; any other is trimmed and faded after levelling, since the
 * trim threshold is a fraction of that peak.
 */
#include "render.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "instrument.h"
#include "room.h"

namespace music {
namespace {

// Settings of a voice that the renderer uses itself; the rest belong to the instrument.
struct Placement {
  double volume = 0.5;
  double semitones = 0.0;  // octave * 12 + transpose
  double strum = 0.0;      // seconds between the notes of a chord
  double humanize = 0.0;   // up to this many seconds late, and a little softer or louder
};

// Removes the renderer's own keys from the settings, because MakeInstrument throws for a setting
// its kind does not have. A missing key keeps its default; octave=-1 with transpose=7 gives -5
// semitones.
Placement TakePlacement(std::map<std::string, double>& settings) {
  Placement placement;
  auto take = [&](const char* key, double& field) {
    if (auto it = settings.find(key); it != settings.end()) {
      field = it->second;
      settings.erase(it);
    }
  };
  double octave = 0.0;
  double transpose = 0.0;
  take("volume", placement.volume);
  take("octave", octave);
  take("transpose", transpose);
  take("strum", placement.strum);
  take("humanize", placement.humanize);
  placement.semitones = 12.0 * octave + transpose;
  return placement;
}

// A small deterministic hash, so that every build makes the same sound.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return h ? h : 1;
}

// Maps the low 24 bits to 0..1, both ends included.
double Unit(std::uint32_t hash) {
  return (hash & 0xffffff) / double(0xffffff);
}

void AddVoice(const Score& score, const Voice& voice, std::uint32_t voiceIndex,
              std::vector<double>& mix) {
  auto settings = voice.settings;
  const Placement placement = TakePlacement(settings);
  std::unique_ptr<Instrument> instrument;
  try {
    instrument = MakeInstrument(voice.instrument, settings);
  } catch (const std::invalid_argument& error) {
    throw ScoreError("voice \"" + voice.name + "\": " + error.what());
  }
  const double shift = std::pow(2.0, placement.semitones / 12.0);
  std::vector<double> sound;
  for (std::uint32_t n = 0; n < voice.notes.size(); ++n) {
    const Note& note = voice.notes[n];
    // The seed depends on the note's place in its voice, so inserting a note changes the seeds of
    // those after it.
    const std::uint32_t seed = Mix(voiceIndex + 1, n);
    // A glideTo of 0 stays 0 under the shift, so a steady pitch remains steady.
    NoteSound request{note.frequency * shift, note.glideTo * shift,
                      note.beats * score.SecondsPerBeat(), 1.0, seed};
    // With humanize=0.02 the factor lies within 0.92..1.08.
    request.velocity = note.velocity * (1.0 + placement.humanize * 8.0 * (Unit(seed) - 0.5));
    const double start = note.beat * score.SecondsPerBeat() + note.chordIndex * placement.strum +
                         placement.humanize * Unit(Mix(seed, 7));
    // The 2 extra samples make up for the fraction the cast drops, as Render needs room for the
    // whole note and tail.
    const auto length =
        static_cast<std::size_t>((request.seconds + instrument->Tail(request)) * kSampleRate) + 2;
    // Render adds to the buffer, so the previous note must be cleared out first.
    sound.assign(length, 0.0);
    instrument->Render(request, sound);
    const auto first = static_cast<std::size_t>(std::lround(start * kSampleRate));
    if (mix.size() < first + length) mix.resize(first + length, 0.0);
    for (std::size_t i = 0; i < length; ++i) mix[first + i] += placement.volume * sound[i];
  }
}

// What rings past the loop's end sounds again over its start.
void FoldOnto(std::vector<double>& samples, std::size_t period) {
  // With a period of 4, sample 9 lands on sample 1; a long ring may wrap several times.
  for (std::size_t i = period; i < samples.size(); ++i) samples[i % period] += samples[i];
  samples.resize(period);
}

void Level(std::vector<double>& samples, double peak) {
  double loudest = 0.0;
  for (double s : samples) loudest = std::max(loudest, std::abs(s));
  // A silent mix has no loudest sample to divide by.
  if (loudest <= 0.0) throw ScoreError("the score makes no sound");
  for (double& s : samples) s *= peak / loudest;
}

// Ends the clip where the score says, or after its last audible sample, fading the end out
// so it never stops with a click.
void EndClip(std::vector<double>& samples, const Score& score) {
  std::size_t end = samples.size();
  if (score.tailSeconds > 0.0) {
    const double seconds = score.lengthBeats * score.SecondsPerBeat() + score.tailSeconds;
    end = std::min(end, static_cast<std::size_t>(std::lround(seconds * kSampleRate)));
  } else {
    while (end > 0 && std::abs(samples[end - 1]) < score.peak * 1e-3) --end;
  }
  samples.resize(end);
  const double fadeSeconds = score.tailSeconds > 0.0 ? std::min(score.tailSeconds, 0.4) : 0.02;
  const std::size_t fade =
      std::min(samples.size(), static_cast<std::size_t>(fadeSeconds * kSampleRate));
  for (std::size_t i = 0; i < fade; ++i) {
    // Counts back from the end: the last sample becomes 0, and halfway through the fade the gain
    // is 0.25.
    const double share = static_cast<double>(i) / fade;
    samples[samples.size() - 1 - i] *= share * share;
  }
}

}  // namespace

std::vector<double> Render(const Score& score) {
  const auto period = static_cast<std::size_t>(
      std::lround(score.lengthBeats * score.SecondsPerBeat() * kSampleRate));
  std::vector<double> mix(period, 0.0);
  for (std::uint32_t v = 0; v < score.voices.size(); ++v) AddVoice(score, score.voices[v], v, mix);
  Room room(score.room, score.reverb);
  if (score.loop) {
    FoldOnto(mix, period);
    mix = room.ApplyPeriodic(mix);
    Level(mix, score.peak);
  } else {
    mix = room.Apply(mix);
    Level(mix, score.peak);
    EndClip(mix, score);
  }
  return mix;
}

}  // namespace music
