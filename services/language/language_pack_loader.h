#pragma once

#include <string_view>

// Voice packs for languages whose clips do not ship with the game.
class LanguagePackLoader {
 public:
  // Whether the voice pack of this voice code is on the device and loaded. No voice pack is ever
  // downloaded yet, so none is cached and the answer is always false.
  static bool TryLoadCached(std::string_view audioCode);
};
