#include "instrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace music {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Partials above this are left out: at 22.05 kHz they would fold back as harsh tones.
constexpr double kHighestPartial = 0.45 * kSampleRate;

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  // White noise in -1..1.
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// A smooth rise from 0 to 1 over `seconds`, so no note starts with a click.
double Rise(double t, double seconds) {
  if (seconds <= 0.0 || t >= seconds) return 1.0;
  double s = std::sin(0.5 * std::numbers::pi * t / seconds);
  return s * s;
}

double FallAfter(double t, double start, double seconds) {
  if (t <= start) return 1.0;
  return 1.0 - Rise(t - start, seconds);
}

// Pitch along a note: an even glide (in octaves per second) to the target over the written length.
double PitchAt(const NoteSound& note, double t) {
  if (note.glideTo <= 0.0 || note.seconds <= 0.0) return note.frequency;
  double share = std::min(t / note.seconds, 1.0);
  return note.frequency * std::pow(note.glideTo / note.frequency, share);
}

struct Partial {
  double ratio;  // of the note's pitch
  double amplitude;
  double decayShare;  // of the instrument's decay time; 0 keeps the partial steady
};

// A tuned instrument made of sine partials: struck and plucked ones decay, blown and bowed ones
// hold while the note is held.
struct AdditiveModel {
  std::vector<Partial> partials;
  double decay = 1.0;           // seconds for the sound to fall to 1/e
  double decayReference = 0.0;  // Hz at which `decay` holds; lower notes ring longer
  double decayPitchPower = 0.0;
  double attack = 0.002;
  double release = 0.1;  // fade after the written end
  bool ring = false;     // rings on after the written end instead of fading
  double bright = 1.0;   // scales every partial but the first
  double vibrato = 0.0;  // cents
  double rate = 5.0;     // Hz
  double vibratoDelay = 0.2;
  double detune = 0.0;  // cents between the three copies of a chorused sound
  double breath = 0.0;  // share of breathy noise
  double mallet = 0.0;  // share of a short knock at the start
  double rise = 0.0;    // octaves the pitch springs up at the start, as in a bubble
};

class AdditiveInstrument final : public Instrument {
 public:
  explicit AdditiveInstrument(AdditiveModel model) : model_(std::move(model)) {}

  double Tail(const NoteSound& note) const override {
    if (!model_.ring) return model_.release;
    double longest = 0.0;
    for (const Partial& p : model_.partials) longest = std::max(longest, p.decayShare);
    return std::min(5.0 * DecayFor(note) * longest, 6.0);
  }

  void Render(const NoteSound& note, std::vector<double>& out) const override {
    const double decay = DecayFor(note);
    const double end = note.seconds + Tail(note);
    const auto samples = std::min(out.size(), static_cast<std::size_t>(end * kSampleRate) + 1);
    const double detuneFactors[] = {1.0, std::pow(2.0, model_.detune / 1200.0),
                                    std::pow(2.0, -model_.detune / 1200.0)};
    const int copies = model_.detune > 0.0 ? 3 : 1;
    Noise noise(note.seed);
    double phase = 0.0;
    double breathLow = 0.0;
    double knockLow = 0.0;
    for (std::size_t i = 0; i < samples; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      double pitch = PitchAt(note, t);
      if (model_.rise > 0.0) pitch *= std::pow(2.0, model_.rise * (1.0 - std::exp(-t / 0.012)));
      if (model_.vibrato > 0.0) {
        double depth = model_.vibrato * Rise(t - model_.vibratoDelay, 0.3) *
                       (t > model_.vibratoDelay ? 1.0 : 0.0);
        pitch *= std::pow(2.0, depth / 1200.0 * std::sin(kTwoPi * model_.rate * t));
      }
      phase += kTwoPi * pitch / kSampleRate;
      double sound = 0.0;
      for (std::size_t p = 0; p < model_.partials.size(); ++p) {
        const Partial& partial = model_.partials[p];
        if (partial.ratio * pitch > kHighestPartial) continue;
        double level = partial.amplitude * (p == 0 ? 1.0 : model_.bright);
        if (partial.decayShare > 0.0) level *= std::exp(-t / (decay * partial.decayShare));
        for (int c = 0; c < copies; ++c)
          sound += level * std::sin(partial.ratio * detuneFactors[c] * phase) / copies;
      }
      if (model_.breath > 0.0) {
        breathLow += 0.25 * (noise.Next() - breathLow);
        sound += model_.breath * breathLow * 3.0;
      }
      if (model_.mallet > 0.0 && t < 0.02) {
        knockLow += 0.5 * (noise.Next() - knockLow);
        sound += model_.mallet * knockLow * std::exp(-t / 0.0015);
      }
      double envelope = Rise(t, model_.attack);
      if (!model_.ring) envelope *= FallAfter(t, note.seconds, model_.release);
      out[i] += note.velocity * envelope * sound;
    }
  }

 private:
  double DecayFor(const NoteSound& note) const {
    if (model_.decayReference <= 0.0) return model_.decay;
    return model_.decay * std::pow(model_.decayReference / note.frequency, model_.decayPitchPower);
  }

  AdditiveModel model_;
};

// Pitchless or pitch-filtered noise: a shaker's rattle, or a whoosh whose colour follows the
// note's pitch (and its glide).
struct NoiseModel {
  bool shaker = false;
  double attack = 0.003;
  double decay = 0.035;  // shaker: the rattle's fall
  double release = 0.25;
  double bright = 1.0;
  double q = 0.8;
};

class NoiseInstrument final : public Instrument {
 public:
  explicit NoiseInstrument(NoiseModel model) : model_(model) {}

  double Tail(const NoteSound&) const override {
    return model_.shaker ? 6.0 * model_.decay : model_.release;
  }

  void Render(const NoteSound& note, std::vector<double>& out) const override {
    const double end = note.seconds + Tail(note);
    const auto samples = std::min(out.size(), static_cast<std::size_t>(end * kSampleRate) + 1);
    Noise noise(note.seed);
    double previous = 0.0;
    double low = 0.0;
    double band = 0.0;
    for (std::size_t i = 0; i < samples; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double white = noise.Next();
      double sound = 0.0;
      double envelope = Rise(t, model_.attack);
      if (model_.shaker) {
        // A first difference takes the rumble out and leaves the rattle.
        sound = (white - previous) * 0.5 * model_.bright + white * (1.0 - model_.bright) * 0.3;
        previous = white;
        envelope *= std::exp(-t / model_.decay);
      } else {
        double cutoff = std::min(PitchAt(note, t), 0.2 * kSampleRate);
        double f = 2.0 * std::sin(std::numbers::pi * cutoff / kSampleRate);
        low += f * band;
        double high = white - low - band / model_.q;
        band += f * high;
        sound = low;
        envelope *= FallAfter(t, note.seconds, model_.release);
      }
      out[i] += note.velocity * envelope * sound;
    }
  }

 private:
  NoiseModel model_;
};

// Applies a voice's settings to the fields of its instrument's model; a setting the model does
// not have is a mistake in the score.
void ApplySettings(const std::string& kind, const std::map<std::string, double>& values,
                   const std::map<std::string, double*>& fields) {
  for (const auto& [key, value] : values) {
    auto field = fields.find(key);
    if (field == fields.end())
      throw std::invalid_argument("the " + kind + " has no setting \"" + key + "\"");
    *field->second = value;
  }
}

std::vector<Partial> StringPartials() {
  std::vector<Partial> partials;
  for (int n = 1; n <= 10; ++n)
    partials.push_back({double(n), 1.0 / std::pow(n, 1.7), 1.0 / (1.0 + 0.4 * (n - 1))});
  return partials;
}

AdditiveModel ModelOf(const std::string& kind) {
  if (kind == "bell")  // a music box: a sweet fundamental with a slightly out-of-tune shimmer
    return {.partials = {{1, 1, 1}, {2, 0.22, 0.5}, {3, 0.07, 0.33}, {4.07, 0.05, 0.2}},
            .decay = 0.85,
            .decayReference = 523.0,
            .decayPitchPower = 0.3,
            .ring = true};
  if (kind == "marimba")
    return {.partials = {{1, 1, 1}, {4, 0.28, 0.22}, {9.8, 0.05, 0.1}},
            .decay = 0.45,
            .decayReference = 262.0,
            .decayPitchPower = 0.45,
            .attack = 0.0015,
            .ring = true,
            .mallet = 0.12};
  if (kind == "pluck")
    return {.partials = StringPartials(),
            .decay = 0.7,
            .decayReference = 262.0,
            .decayPitchPower = 0.3,
            .attack = 0.003,
            .release = 0.12,
            .mallet = 0.03};
  if (kind == "bass")
    return {.partials = {{1, 1, 1}, {2, 0.3, 0.7}, {3, 0.1, 0.5}, {4, 0.04, 0.4}},
            .decay = 1.0,
            .decayReference = 110.0,
            .decayPitchPower = 0.2,
            .attack = 0.006,
            .release = 0.08};
  if (kind == "pad")
    return {.partials = {{1, 1, 0}, {2, 0.12, 0}, {3, 0.03, 0}},
            .attack = 0.18,
            .release = 0.45,
            .detune = 6.0};
  if (kind == "soft")
    return {.partials = {{1, 1, 0}, {2, 0.08, 0}, {3, 0.02, 0}}, .attack = 0.012, .release = 0.08};
  if (kind == "flute")
    return {.partials = {{1, 1, 0}, {2, 0.12, 0}, {3, 0.05, 0}, {4, 0.015, 0}},
            .attack = 0.06,
            .release = 0.12,
            .vibrato = 12.0,
            .rate = 5.2,
            .vibratoDelay = 0.18,
            .breath = 0.03};
  if (kind == "wood")  // a wood block: short, hollow, with a knock
    return {.partials = {{1, 1, 1}, {2.76, 0.35, 0.45}, {5.4, 0.1, 0.25}},
            .decay = 0.022,
            .attack = 0.0005,
            .ring = true,
            .mallet = 0.35};
  if (kind == "pop")  // a bubble: the pitch springs up as it fades
    return {.partials = {{1, 1, 1}, {2, 0.1, 0.6}},
            .decay = 0.04,
            .attack = 0.001,
            .ring = true,
            .rise = 1.0};
  throw std::invalid_argument("unknown instrument \"" + kind + "\"");
}

}  // namespace

std::unique_ptr<Instrument> MakeInstrument(const std::string& kind,
                                           const std::map<std::string, double>& settings) {
  if (kind == "shaker" || kind == "noise") {
    NoiseModel m{.shaker = kind == "shaker"};
    ApplySettings(kind, settings,
                  {{"attack", &m.attack},
                   {"decay", &m.decay},
                   {"release", &m.release},
                   {"bright", &m.bright},
                   {"q", &m.q}});
    if (m.decay <= 0.0 || m.q <= 0.0)
      throw std::invalid_argument("the " + kind + " needs a positive decay and q");
    return std::make_unique<NoiseInstrument>(m);
  }
  AdditiveModel m = ModelOf(kind);
  ApplySettings(kind, settings,
                {{"decay", &m.decay},
                 {"attack", &m.attack},
                 {"release", &m.release},
                 {"bright", &m.bright},
                 {"vibrato", &m.vibrato},
                 {"rate", &m.rate},
                 {"detune", &m.detune},
                 {"breath", &m.breath},
                 {"mallet", &m.mallet},
                 {"rise", &m.rise}});
  if (m.decay <= 0.0) throw std::invalid_argument("the " + kind + " needs a positive decay");
  return std::make_unique<AdditiveInstrument>(std::move(m));
}

}  // namespace music
