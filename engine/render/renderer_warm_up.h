#pragma once

#include <string>

#include "engine/render/draw_list.h"

namespace engine {

class DrawListRenderer;

// Every kind of draw a frame can ask of the renderer, once each, in a corner of the screen that
// the next frame clears before anything of it is shown. A GL
// driver builds its program for a draw state the first time the state is used; on a software GL
// driver that takes tens of milliseconds a state, which would otherwise fall inside a frame.
// The drawer gives every texture one blend mode and one scale mode and every picture, text
// included, is RGBA, so what tells the states apart is how a quad is drawn (a copy as it is,
// stretched, mirrored, turned as geometry, filled without a texture, clipped, tinted) and whether
// a texture's sides are powers of two.
class RendererWarmUp {
 public:
  // Makes the small textures the states are drawn with.
  RendererWarmUp();

  // The states, each one small quad over the screen's lower-left corner.
  const DrawList& states() const { return states_; }
  // Draws every state once over what the renderer holds, to be cleared by the next frame before
  // it is presented; false with `error` set when SDL refused one.
  bool DrawOnce(DrawListRenderer& drawer, std::string* error = nullptr) const;

 private:
  DrawList states_;
};

}  // namespace engine
