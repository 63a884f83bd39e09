#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

class ArtCache;

// Sprites loaded by resource path without extension ("Avatar/Avatar_00"), from SVG or PNG, kept
// in memory while they are shown, or were made or shown within the last kRestAfterSeconds.
class Sprites {
 public:
  static constexpr float kDefaultSvgQuality = 1.5f;
  // Vector art is rasterised at most this many pixels wide or high.
  static constexpr int kMaxTextureSide = 4096;

  // The shared sprite of `path`; null with a warning when the path is refused, missing or not a
  // readable image.
  static std::shared_ptr<const Sprite> Load(std::string_view path);
  // Loads `path` ahead of its use, a step at a time: vector art is made on the worker threads,
  // from which a later call takes it in; anything else is loaded now, and a resting picture is
  // made again. True once it is loaded (or cannot be); a Load meanwhile waits for the workers.
  static bool LoadAhead(std::string_view path);
  // The picture at `path` when it is in memory; null, reading nothing, when it is not.
  static std::shared_ptr<const Sprite> InMemory(std::string_view path);
  // Hands the vector pictures of `paths` to the workers now, the largest first, so that they have
  // the longest time; LoadAhead or Load takes each in. Other pictures are left to those.
  static void StartAhead(const std::vector<std::string>& paths);
  // Returns once the workers have made everything they were given (steps that must not race them).
  static void WaitForBackgroundWork();
  // Lets go of the sprites under `folder` ("Splash/"), for art no later scene draws: each goes
  // with its last user, and a later Load reads its file again.
  static void Release(std::string_view folder);
  // Pictures not shown for this long rest.
  static constexpr double kRestAfterSeconds = 5.0;
  // Once a frame, `now` in the runtime's seconds, after the frame's pictures were marked shown:
  // a picture that no object uses any more (its scene has gone, or none was built) is forgotten
  // and a later Load reads it again; one still used but not shown (hidden, off screen) rests,
  // and is made again when it is next drawn.
  static void RestUnshown(double now);
  // Pictures of a scene being left that nothing will show again (what covers the screen until
  // the next scene opens hides them): forgotten when no object uses them, resting otherwise, so
  // that their memory is back before the next scene's art comes in. Those kept ready stay.
  static void LetGo(const std::vector<std::string>& paths);
  // Pictures that must show the moment they are asked for, whenever that is (the loading
  // overlay): once loaded they never rest and are never forgotten.
  static void KeepReady(const std::vector<std::string>& paths);
  // Texture pixels per sprite pixel for SVG art, applied to loads from now on.
  static void SetSvgQuality(float quality);
  // How many images have been read from their files (rasterised, decoded or taken from the art
  // cache) this run; a load served from memory counts nothing.
  static int ReadsFromFiles();
  // Where rasterised vector art is kept between runs; null (the default) keeps it in memory only.
  static void UseArtCache(std::shared_ptr<const ArtCache> cache);
};

}  // namespace engine
