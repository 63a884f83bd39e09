#include "engine/render/image.h"

#include "engine/core/game_object.h"

namespace engine {

void Image::SetNativeSize() {
  if (!sprite_) return;
  Transform& rect = transform();
  Rect size = sprite_->rect();
  rect.SetAnchors(rect.anchorMin(), rect.anchorMin());
  rect.SetSizeDelta({size.width, size.height});
}

Rect Image::DrawnRect() const {
  Rect area = transform().rect();
  if (!preserveAspect_ || !sprite_ || area.width <= 0.0f || area.height <= 0.0f) return area;
  Rect own = sprite_->rect();
  if (own.width <= 0.0f || own.height <= 0.0f) return area;
  float spriteAspect = own.width / own.height;
  float areaAspect = area.width / area.height;
  Rect fitted = area;
  if (spriteAspect > areaAspect) {
    fitted.height = area.width / spriteAspect;
    fitted.y = area.y + (area.height - fitted.height) * transform().pivot().y;
  } else {
    fitted.width = area.height * spriteAspect;
    fitted.x = area.x + (area.width - fitted.width) * transform().pivot().x;
  }
  return fitted;
}

void Image::AppendTo(DrawList& list, const UiDrawContext& context) {
  DrawQuad quad = LocalQuad(context, Corners(DrawnRect()), sprite_ ? sprite_->texture() : nullptr,
                            kWholeTexture, DrawColor());
  quad.opaque = opaque_;
  list.Add(std::move(quad));
}

}  // namespace engine
