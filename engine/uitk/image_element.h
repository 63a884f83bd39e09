#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "engine/uitk/element.h"

namespace engine::uitk {

// A picture scaled to fit the content box, keeping its proportions, centred.
class ImageElement : public Element {
 public:
  explicit ImageElement(std::string name = "") : Element(std::move(name)) {}
  std::string_view typeName() const override { return "Image"; }

  void SetTexture(std::shared_ptr<const Texture> texture);
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  void SetTint(Color tint);
  // Where the picture lands inside `content`.
  static Box Fitted(const Box& content, float textureWidth, float textureHeight);

  std::optional<Vec2> MeasureContent(std::optional<float> width) const override;
  void PaintContent(PaintContext& context) override;

 private:
  std::shared_ptr<const Texture> texture_;
  Color tint_ = Color::White();
};

}  // namespace engine::uitk
