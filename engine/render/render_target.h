#pragma once

namespace engine {

class DrawList;

// Where the frames of the render system go: a window or an offscreen surface.
class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  // Whether this frame should be drawn at all.
  virtual bool WantsFrame() const = 0;
  // Whether a frame like the last one presented must be presented again (its pixels were lost,
  // or every frame is being timed); otherwise it is skipped.
  virtual bool WantsUnchangedFrame() const = 0;
  virtual void Present(const DrawList& list) = 0;
};

}  // namespace engine
