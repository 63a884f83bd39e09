#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct SvgPixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const SvgPixelSize&) const = default;
};

// The size SDL_image gives an SVG drawn at its natural size, read from the root element's width
// and height (else its viewBox) without rasterising. Nullopt when the file says it in a way this
// does not follow (percentages, font units, no size at all): the caller rasterises to find out.
std::optional<SvgPixelSize> ReadSvgSize(std::string_view svg);

}  // namespace engine
