#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

// The faces that set what a text's own font lacks.
struct FallbackFaces {
  std::vector<std::shared_ptr<Font>> text;  // tried in order
  std::shared_ptr<Font> emoji;              // the colour emoji face; null when there is none
};

// A stretch of text that one face sets.
struct FaceRun {
  const Font* face = nullptr;
  std::string text;
};

// Which face sets which character of a text, cluster by cluster. An emoji comes from the
// emoji face; without one (or when it lacks the emoji) only its base is set, by the first face
// that has it, and an emoji no face has is left out rather than drawn as a box. Any other
// character comes from the text's font, else the first fallback with it, else the text's font
// all the same (its box, as every program shows). Joiners and selectors a run's face lacks
// are left out.
class FaceRuns {
 public:
  // Whether `font` sets the whole text by itself, with no emoji in it: the common case, which
  // is set in one piece as before fallbacks existed.
  static bool SetsAlone(const Font& font, std::string_view utf8);
  static std::vector<FaceRun> Split(const Font& font, std::string_view utf8,
                                    const FallbackFaces& fallbacks);
};

}  // namespace engine
