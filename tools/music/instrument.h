#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace music {

constexpr int kSampleRate = 22050;

// What one note asks of an instrument.
struct NoteSound {
  double frequency = 0.0;  // Hz at the start
  double glideTo = 0.0;    // Hz at the written end; 0 for a steady pitch
  double seconds = 0.0;    // written length
  double velocity = 1.0;
  std::uint32_t seed = 1;  // for the instrument's noise, so every build sounds the same
};

class Instrument {
 public:
  virtual ~Instrument() = default;
  // Seconds the note goes on sounding after its written end.
  virtual double Tail(const NoteSound& note) const = 0;
  // Adds the note to `out`, whose first sample is the note's start; `out` holds at least the
  // written length plus the tail.
  virtual void Render(const NoteSound& note, std::vector<double>& out) const = 0;
};

// The instrument kinds: bell, marimba, pluck, bass, pad, soft, flute, wood, pop (tuned), shaker
// and noise. Throws std::invalid_argument for an unknown kind or a setting the kind does not have.
std::unique_ptr<Instrument> MakeInstrument(const std::string& kind,
                                           const std::map<std::string, double>& settings);

}  // namespace music
