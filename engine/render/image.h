#pragma once

#include <memory>

#include "engine/render/graphic.h"
#include "engine/render/sprite.h"

namespace engine {

// Shows a sprite stretched over its rect, or fills the rect with its colour when it has none.
class Image : public Graphic {
 public:
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  // Fits the sprite inside the rect at its own aspect ratio, centred on the rect's pivot box.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
  // Sizes the rect to the sprite's size in sprite pixels; nothing without a sprite.
  void SetNativeSize();
  // The sprite has no see-through pixel (a backdrop): drawn fully, it hides what lies under it.
  bool opaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  void AppendTo(DrawList& list, const UiDrawContext& context) override;

 private:
  Rect DrawnRect() const;

  std::shared_ptr<const Sprite> sprite_;
  bool preserveAspect_ = false;
  bool opaque_ = false;
};

}  // namespace engine
