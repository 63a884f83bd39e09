#pragma once

#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/uitk/element.h"

namespace engine::uitk {

// Where an element draws: the frame's quads, in panel units turned into screen pixels.
struct PaintContext {
  std::vector<DrawQuad>& quads;
  float scale;         // screen pixels per panel unit
  float screenHeight;  // to turn the panel's downward y into the screen's upward one
  std::optional<Rect> clip;
  float opacity = 1.0f;

  Rect ToScreen(const Box& box) const {
    return {box.x * scale, screenHeight - (box.y + box.height) * scale, box.width * scale,
            box.height * scale};
  }
  Vec2 ToScreen(Vec2 point) const { return {point.x * scale, screenHeight - point.y * scale}; }
  // The same context, drawing only inside `box` (and inside what it was clipped to already).
  PaintContext ClippedTo(const Box& box) const;
  void Fill(const Box& box, Color color) const;
  void Picture(const Box& box, std::shared_ptr<const Texture> texture, Color tint) const;
  // A picture made at the box's size in pixels, drawn at exactly its own size from the whole
  // pixel nearest the box's corner, so that it is copied, never stretched by a fraction.
  void PixelPicture(const Box& box, std::shared_ptr<const Texture> texture, Color tint) const;
  // A segment as a quad `width` panel units thick.
  void Segment(Vec2 from, Vec2 to, float width, Color color) const;
  // Whether a screen rectangle lies wholly outside the clip.
  bool ClippedAway(const Rect& screen) const;
};

}  // namespace engine::uitk
