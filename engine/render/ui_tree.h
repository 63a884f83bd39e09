#pragma once

#include <functional>
#include <optional>

#include "engine/core/math.h"

namespace engine {

class Canvas;
class Graphic;

// Walks a canvas's tree in drawing order (parents before children, siblings in order) through
// the active objects, with the clip of the masks met on the way.
class UiTree {
 public:
  using Visitor = std::function<void(Graphic& graphic, const std::optional<Rect>& clip)>;
  static void Visit(const Canvas& canvas, const Visitor& visitor);
};

}  // namespace engine
