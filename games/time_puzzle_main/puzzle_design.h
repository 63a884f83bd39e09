#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

// One clock-puzzle design, read from "PuzzlePieces/<name>/Design": its sprites in dealing order
// (the base, the pieces, the hour hand, the minute hand) and where each piece sits on the base.
struct PuzzleDesign {
  static constexpr const char* kFolder = "PuzzlePieces/";
  // A place further than this from the base's centre, in base pixels, is refused.
  static constexpr float kFarthestPlace = 1000.0f;

  std::string name;
  std::vector<std::string> sprites;
  // Per sprite, in base pixels from the base's centre, y up; the hands sit at the centre.
  std::vector<engine::Vec2> places;

  // None, with a warning, when the manifest is missing, malformed or has fewer than the base and
  // the two hands.
  static std::optional<PuzzleDesign> Load(std::string_view name);

  std::size_t pieceCount() const { return sprites.size() - 3; }
  std::string SpritePath(std::size_t index) const;
  const std::string& baseName() const { return sprites.front(); }
};
