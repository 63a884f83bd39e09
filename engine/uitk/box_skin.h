#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine::uitk {

// A rounded box with its border, set into a texture pixel by pixel with smoothed edges.
struct BoxSkin {
  int width = 0, height = 0;               // pixels
  std::array<float, 4> radius{};           // top-left, top-right, bottom-right, bottom-left
  std::array<float, 4> border{};           // top, right, bottom, left
  Color background = Color::Clear();
  Color borderColor = Color::Clear();

  // Equal for equal skins, so that a cached texture is made again only when the skin changes.
  std::uint64_t Key() const;
  // Null when the size is not positive or too large to keep in memory.
  std::shared_ptr<Texture> Render() const;
};

}  // namespace engine::uitk
