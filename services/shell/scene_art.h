#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The pictures each scene loads as it opens, listed next to the scene's own definition, so that
// the shell can read them under the loading overlay, a few a frame, before it builds the scene:
// the build then takes them from memory and no frame on the way stalls.
class SceneArt {
 public:
  // The scene's pictures as resource paths, worked out when it is left for (some depend on
  // the selected child).
  using Lister = std::vector<std::string> (*)();

  static void Register(std::string scene, Lister art);
  // What `scene` loads as it opens; empty for a scene with no list.
  static std::vector<std::string> Of(std::string_view scene);

  // Resource paths of `entries`: a folder ("Games/SetTheTime/", with the slash) stands for every
  // picture directly in it, anything else is one picture.
  static std::vector<std::string> Gather(std::initializer_list<std::string_view> entries);
  // `art` and the clock face, hour and minute hand the selected child picked, from the folder
  // the games' clock dresses itself from ("Clocks/Clock_<n>/"; the first when no child is
  // selected).
  static std::vector<std::string> WithChosenClockFace(std::vector<std::string> art);
};
