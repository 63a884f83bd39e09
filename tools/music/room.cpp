/*
 * Adds reverberation to a block of samples. The input feeds the combs in parallel; their sum runs
 * through the diffusers in series and is added, scaled by the wet share, to the dry signal. Both
 * public methods go through Run: one feeds the input once and then silence for the tail, the other
 * repeats it and keeps the final round.
 */
#include "room.h"

#include <array>
#include <cmath>

#include "instrument.h"

namespace music {
namespace {

// Delay lengths in samples at 22.05 kHz, chosen without common factors so echoes never line up.
constexpr std::array<std::size_t, 4> kCombs = {557, 593, 641, 677};
constexpr std::array<std::size_t, 2> kDiffusers = {277, 219};
constexpr double kDamping = 0.35;
constexpr double kTailSeconds = 2.5;

// A sample comes out a buffer's length after it went in, then goes round again through a low-pass
// and the feedback, so later echoes are duller and quieter.
class Comb {
 public:
  explicit Comb(std::size_t length) : buffer_(length, 0.0) {}
  double Process(double in, double feedback) {
    double out = buffer_[at_];
    low_ = out * (1.0 - kDamping) + low_ * kDamping;
    buffer_[at_] = in + low_ * feedback;
    at_ = (at_ + 1) % buffer_.size();
    return out;
  }

 private:
  std::vector<double> buffer_;
  std::size_t at_ = 0;
  double low_ = 0.0;
};

// An input of 1 gives -1 at once, then 1, 0.5, 0.25 and so on, one buffer length apart.
class Diffuser {
 public:
  explicit Diffuser(std::size_t length) : buffer_(length, 0.0) {}
  double Process(double in) {
    double delayed = buffer_[at_];
    double out = delayed - in;
    buffer_[at_] = in + delayed * 0.5;
    at_ = (at_ + 1) % buffer_.size();
    return out;
  }

 private:
  std::vector<double> buffer_;
  std::size_t at_ = 0;
};

}  // namespace

// A size within 0..1 gives a feedback of 0.70..0.96; at 1 or more the echoes would not die away.
Room::Room(double size, double wet) : feedback_(0.7 + 0.26 * size), wet_(wet) {}

std::vector<double> Room::Apply(const std::vector<double>& dry) const {
  const auto extra = static_cast<std::size_t>(wet_ > 0.0 ? kTailSeconds * kSampleRate : 0);
  return Run(dry, 1, dry.size() + extra, extra);
}

std::vector<double> Room::ApplyPeriodic(const std::vector<double>& dry) const {
  if (dry.empty()) return dry;
  // Enough rounds for the room's ringing from before to have settled.
  const double seconds = static_cast<double>(dry.size()) / kSampleRate;
  // A 2 s clip gives 1 + ceil(5 / 2) = 4 rounds, so the kept one follows 6 s of ringing.
  const int rounds = 1 + static_cast<int>(std::ceil(2.0 * kTailSeconds / seconds));
  return Run(dry, rounds, dry.size(), 0);
}

std::vector<double> Room::Run(const std::vector<double>& dry, int rounds, std::size_t keep,
                              std::size_t extra) const {
  if (wet_ <= 0.0) {
    std::vector<double> out(dry);
    out.resize(dry.size() + extra, 0.0);
    return out;
  }
  // New delay lines for each call, so no ringing carries over between calls.
  std::vector<Comb> combs(kCombs.begin(), kCombs.end());
  std::vector<Diffuser> diffusers(kDiffusers.begin(), kDiffusers.end());
  const std::size_t total = dry.size() * rounds + extra;
  std::vector<double> out(keep, 0.0);
  const std::size_t firstKept = total - keep;
  for (std::size_t i = 0; i < total; ++i) {
    const double in = i < dry.size() * rounds ? dry[i % dry.size()] : 0.0;
    double room = 0.0;
    for (Comb& comb : combs) room += comb.Process(in * 0.25, feedback_);
    for (Diffuser& diffuser : diffusers) room = diffuser.Process(room);
    if (i >= firstKept) out[i - firstKept] = in + wet_ * room;
  }
  return out;
}

}  // namespace music
