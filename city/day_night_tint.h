#pragma once

#include <optional>

// How strongly the evening and night layers cover the town at a local time. A layer that is
// fading in or out under the other keeps what it had (nothing here).
struct DayNightAlphas {
  std::optional<float> evening;
  std::optional<float> night;
};

DayNightAlphas DayNightAlphasAt(int hour, int minute);
