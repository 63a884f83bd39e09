#pragma once

#include <vector>

namespace music {

// A small, soft room: four damped echo loops and two diffusers, mixed under the dry sound.
class Room {
 public:
  Room(double size, double wet);

  // The sound in the room, with the room's own tail appended.
  std::vector<double> Apply(const std::vector<double>& dry) const;
  // The sound of a clip that repeats forever: the room has been ringing with earlier rounds, so
  // the result repeats seamlessly too.
  std::vector<double> ApplyPeriodic(const std::vector<double>& dry) const;

 private:
  // Runs `rounds` copies of `dry` after another through the room; gives the last `keep` samples.
  std::vector<double> Run(const std::vector<double>& dry, int rounds, std::size_t keep,
                          std::size_t extra) const;

  double feedback_;
  double wet_;
};

}  // namespace music
