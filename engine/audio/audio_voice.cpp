#include "engine/audio/audio_voice.h"

namespace engine {
namespace {

// Frame time and clip lengths come as 32-bit floats; this keeps a clip that ends exactly on a
// frame from being reported one frame late.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

double AudioVoice::Position(double now) const {
  return pausedPosition ? *pausedPosition : now - startTime;
}

bool AudioVoice::Finished(double now) const {
  return !loop && Position(now) + kTimeEpsilon >= clip->length();
}

}  // namespace engine
