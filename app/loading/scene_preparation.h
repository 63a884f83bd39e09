#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

// Reads the art of the scene being left for while the loading overlay shows, a few pictures a
// frame (the large ones made on the worker meanwhile), then loads the scene, whose build finds
// its art in memory. A scene whose art is all in memory already loads in the frame it is asked
// for, as a plain load does.
class ScenePreparation : public engine::Component {
 public:
  // A frame reads at most this many pictures, and starts no other once reading has taken
  // kReadingTime of it, so that a large picture goes alone and the overlay keeps its pace.
  static constexpr int kMostReadsPerFrame = 4;
  static constexpr std::chrono::milliseconds kReadingTime{6};
  // However slow the reading, the scene opens after this long under the overlay; its build
  // reads what is left.
  static constexpr float kLongestWait = 3.0f;

  // Takes one picture in ahead (Sprites::LoadAhead) and, once it is in memory, asks for it on the
  // renderer before it is first drawn; true when there is nothing left to do for it.
  static bool TakeIn(std::string_view path);

  // Reads `art`, then loads `scene`; takes the place of a preparation under way.
  void Prepare(std::string scene, std::vector<std::string> art);
  bool Preparing() const { return scene_.has_value(); }

  void Update() override;

 private:
  // True when nothing had to be read.
  bool ReadAFew();
  void Advance();

  std::optional<std::string> scene_;
  std::deque<std::string> art_;
  float waited_ = 0.0f;
  int lastFrame_ = -1;
};
