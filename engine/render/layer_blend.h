#pragma once

#include <memory>
#include <span>

#include "engine/render/texture.h"

namespace engine {

struct BlendLayer {
  const Texture* texture = nullptr;
  float alpha = 1.0f;
};

// One picture that shows what drawing `layers` in order over `base` (clear when null), each at its
// alpha, would show: layers that stay still are blended once here instead of every frame. Null
// when a layer's size differs from the first picture's or the memory is not there.
std::shared_ptr<Texture> BlendLayers(const Texture* base, std::span<const BlendLayer> layers);

}  // namespace engine
