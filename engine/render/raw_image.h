#pragma once

#include <memory>

#include "engine/render/graphic.h"
#include "engine/render/texture.h"

namespace engine {

// Shows a part of a texture over its rect, or fills the rect with its colour without one.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }
  // The part of the texture shown, 0..1 with the origin at its lower-left corner.
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect uv) { uvRect_ = uv; }

  void AppendTo(DrawList& list, const UiDrawContext& context) override;

 private:
  std::shared_ptr<const Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
