#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/texture.h"
#include "engine/uitk/element.h"

namespace engine::uitk {

struct PaintContext;

// Draws a tree of elements as quads: backgrounds, borders, the elements' own content and their
// strokes, children over parents and clipped where a parent clips. A rounded box, or a
// see-through one with a border, is drawn from a picture made at its size in pixels, kept per
// element until its look changes.
class PanelPainter {
 public:
  void Paint(Element& tree, const PaintContext& context);
  // Drops the picture kept for an element that leaves the tree.
  void Forget(const Element& element);
  // Drops every kept picture, for a tree that was replaced.
  void Clear();

 private:
  void PaintBox(const Element& element, const Box& world, const PaintContext& context);
  void PaintSkin(const Element& element, const Box& world, const PaintContext& context);

  struct Skin {
    std::uint64_t key = 0;
    std::shared_ptr<Texture> texture;
  };
  std::unordered_map<const Element*, Skin> skins_;
};

}  // namespace engine::uitk
