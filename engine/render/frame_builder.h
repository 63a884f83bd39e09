#pragma once

namespace engine {

class DrawList;

// Collects one frame in the global order: the world's sprites through the main camera (by
// sorting layer, order, depth and scene order), then the screen layers bottom to top.
class FrameBuilder {
 public:
  static void Build(DrawList& list);
};

}  // namespace engine
