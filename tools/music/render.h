#pragma once

#include <vector>

#include "score.h"

namespace music {

// Plays the score into mono samples at kSampleRate, levelled to the score's peak. A looping
// score gives exactly its length, with whatever rings past the end laid over its start, so the
// clip repeats without a seam; any other score ends when its tail has died away.
// Throws ScoreError for a voice the instruments cannot play.
std::vector<double> Render(const Score& score);

}  // namespace music
