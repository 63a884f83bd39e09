#include "engine/uitk/image_element.h"

#include <algorithm>

#include "engine/uitk/paint_context.h"

namespace engine::uitk {

void ImageElement::SetTexture(std::shared_ptr<const Texture> texture) {
  texture_ = std::move(texture);
  MarkDirtyLayout();
}

void ImageElement::SetTint(Color tint) {
  tint_ = tint;
  MarkDirtyRepaint();
}

Box ImageElement::Fitted(const Box& content, float textureWidth, float textureHeight) {
  if (textureWidth <= 0 || textureHeight <= 0) return {content.x, content.y, 0, 0};
  float scale = std::min(content.width / textureWidth, content.height / textureHeight);
  float w = textureWidth * scale, h = textureHeight * scale;
  return {content.x + (content.width - w) / 2, content.y + (content.height - h) / 2, w, h};
}

std::optional<Vec2> ImageElement::MeasureContent(std::optional<float> width) const {
  if (!texture_) return Vec2{0, 0};
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  if (width && w > 0) return Vec2{*width, h * *width / w};
  return Vec2{w, h};
}

void ImageElement::PaintContent(PaintContext& context) {
  if (!texture_) return;
  context.Picture(Fitted(contentBox(), static_cast<float>(texture_->width()),
                         static_cast<float>(texture_->height())),
                  texture_, tint_);
}

}  // namespace engine::uitk
