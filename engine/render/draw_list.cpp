#include "engine/render/draw_list.h"

#include <utility>

namespace engine {

void DrawList::Clear(Color background) {
  background_ = background;
  quads_.clear();
}

void DrawList::Add(DrawQuad quad) {
  if (quad.tint.a <= 0.0f) return;
  quads_.push_back(std::move(quad));
}

}  // namespace engine
