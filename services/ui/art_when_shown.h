#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

// The pictures of a part of the screen that starts hidden (a pop-up, a reward panel): its images
// are given their sprites when it is first shown, so that nothing of it is read at start.
class ArtWhenShown : public engine::Component {
 public:
  struct Art {
    engine::Ref<engine::Image> image;
    std::string sprite;
  };

  // `image`, under this object, shows `sprite` from the first time the object is shown.
  void Add(engine::Image* image, std::string sprite);
  const std::vector<Art>& art() const { return art_; }

  void OnEnable() override;

 private:
  std::vector<Art> art_;
};
