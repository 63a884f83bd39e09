#include "engine/render/raw_image.h"

namespace engine {

void RawImage::AppendTo(DrawList& list, const UiDrawContext& context) {
  // Draw lists count texture rows from the top.
  float left = uvRect_.x;
  float right = uvRect_.x + uvRect_.width;
  float bottom = 1.0f - uvRect_.y;
  float top = 1.0f - (uvRect_.y + uvRect_.height);
  std::array<Vec2, 4> uv{Vec2{left, bottom}, Vec2{left, top}, Vec2{right, top},
                         Vec2{right, bottom}};
  AppendLocalQuad(list, context, Corners(transform().rect()), texture_, uv, DrawColor());
}

}  // namespace engine
