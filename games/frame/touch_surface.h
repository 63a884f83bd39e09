#pragma once

#include "engine/render/graphic.h"

// A UI rect that catches the pointer over its whole area and draws nothing, so the drag relay on
// it costs no drawing.
class TouchSurface : public engine::Graphic {
 public:
  void AppendTo(engine::DrawList& /*list*/, const engine::UiDrawContext& /*context*/) override {}
};
