#include "engine/render/pixel_blend.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// SDL's two blends of RGBA32 over RGBA32 (RGBA byte order, alpha in the fourth byte). At full
// alpha a pixel is mixed by shifts, with clear and opaque pixels taken as they are; at a lowered
// alpha by exact divisions by 255, with the colour scaled by its alpha first.
std::uint8_t Mixed(unsigned source, unsigned target, unsigned alpha) {
  return static_cast<std::uint8_t>(((source * alpha) >> 8) + ((target * (255u - alpha)) >> 8));
}

void BlendPixel(const std::uint8_t* source, std::uint8_t* target) {
  const unsigned alpha = source[3];
  if (alpha == 0) return;
  if (alpha == 255) {
    std::memcpy(target, source, 4);
    return;
  }
  for (int c = 0; c < 3; ++c) target[c] = Mixed(source[c], target[c], alpha);
  target[3] = Mixed(255u, target[3], alpha);
}

void BlendPixelAt(const std::uint8_t* source, std::uint8_t* target, unsigned modulation) {
  const unsigned alpha = source[3] * modulation / 255u;
  const unsigned keep = 255u - alpha;
  for (int c = 0; c < 3; ++c)
    target[c] = static_cast<std::uint8_t>(source[c] * alpha / 255u + keep * target[c] / 255u);
  target[3] = static_cast<std::uint8_t>(alpha + keep * target[3] / 255u);
}

#if defined(__SSE2__)

// x / 255 for every 16-bit lane up to 255 * 255, exactly.
__m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                        8);
}

// Each pixel's alpha (lane 3 of its four 16-bit lanes) in all four lanes.
__m128i SpreadAlpha(__m128i pixels) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)),
                             _MM_SHUFFLE(3, 3, 3, 3));
}

const __m128i kColourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
const __m128i kAlphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);

// Two pixels in 16-bit lanes, at full alpha.
__m128i MixedPair(__m128i source, __m128i target) {
  const __m128i alpha = SpreadAlpha(source);
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  // The alpha lane mixes 255 with the target's alpha.
  const __m128i shown = _mm_or_si128(_mm_and_si128(source, kColourLanes), kAlphaLanes);
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(shown, alpha), 8),
                       _mm_srli_epi16(_mm_mullo_epi16(target, keep), 8));
}

// Two pixels in 16-bit lanes, at `modulation` (all lanes).
__m128i MixedPairAt(__m128i source, __m128i target, __m128i modulation) {
  const __m128i alpha = Div255(_mm_mullo_epi16(SpreadAlpha(source), modulation));
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  const __m128i colour = Div255(_mm_mullo_epi16(source, alpha));
  const __m128i own =
      _mm_or_si128(_mm_and_si128(colour, kColourLanes), _mm_andnot_si128(kColourLanes, alpha));
  return _mm_add_epi16(own, Div255(_mm_mullo_epi16(target, keep)));
}

// Four pixels.
__m128i Blend4(__m128i source, __m128i target) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mixed =
      _mm_packus_epi16(MixedPair(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero)),
                       MixedPair(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero)));
  const __m128i alpha = _mm_srli_epi32(source, 24);
  const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
  const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
  const __m128i mixedShown = _mm_andnot_si128(_mm_or_si128(clear, opaque), mixed);
  return _mm_or_si128(mixedShown,
                      _mm_or_si128(_mm_and_si128(clear, target), _mm_and_si128(opaque, source)));
}

__m128i Blend4At(__m128i source, __m128i target, __m128i modulation) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(
      MixedPairAt(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero), modulation),
      MixedPairAt(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero), modulation));
}

// Four pixels at a time under one colour at full alpha: what the colour adds is the same for all.
int BlendColourFour(std::uint32_t colour, std::uint8_t* target, int width) {
  const unsigned alpha = colour >> 24;
  int x = 0;
  if (alpha == 0) return width;
  if (alpha == 255) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(colour));
    for (; x + 4 <= width; x += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 4 * x), opaque);
    return x;
  }
  const __m128i zero = _mm_setzero_si128();
  // The alpha lane mixes 255 with the target's alpha.
  const __m128i shown = _mm_set1_epi32(static_cast<int>((colour & 0x00ffffffu) | 0xff000000u));
  const __m128i added = _mm_srli_epi16(
      _mm_mullo_epi16(_mm_unpacklo_epi8(shown, zero), _mm_set1_epi16(static_cast<short>(alpha))),
      8);
  const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - alpha));
  for (; x + 4 <= width; x += 4) {
    __m128i* t = reinterpret_cast<__m128i*>(target + 4 * x);
    const __m128i d = _mm_loadu_si128(t);
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), 8);
    _mm_storeu_si128(t, _mm_packus_epi16(_mm_add_epi16(added, low), _mm_add_epi16(added, high)));
  }
  return x;
}

// Four source pixels at a time: the next four, or one colour four times over. Returns how many
// pixels were blended; those a row leaves over are blended one by one.
int BlendRowFour(const std::uint8_t* source, bool oneColour, std::uint8_t* target, int width,
                 std::uint8_t alpha) {
  const __m128i modulation = _mm_set1_epi16(alpha);
  std::uint32_t colour = 0;
  std::memcpy(&colour, source, 4);
  if (oneColour && alpha == 255) return BlendColourFour(colour, target, width);
  const __m128i repeated = _mm_set1_epi32(static_cast<int>(colour));
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i s =
        oneColour ? repeated : _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * x));
    __m128i* t = reinterpret_cast<__m128i*>(target + 4 * x);
    const __m128i d = _mm_loadu_si128(t);
    _mm_storeu_si128(t, alpha == 255 ? Blend4(s, d) : Blend4At(s, d, modulation));
  }
  return x;
}

#else

int BlendRowFour(const std::uint8_t*, bool, std::uint8_t*, int, std::uint8_t) {
  return 0;
}

#endif

void BlendRow(const std::uint8_t* source, bool oneColour, std::uint8_t* target, int width,
              std::uint8_t alpha) {
  for (int x = BlendRowFour(source, oneColour, target, width, alpha); x < width; ++x) {
    const std::uint8_t* pixel = oneColour ? source : source + 4 * x;
    if (alpha == 255)
      BlendPixel(pixel, target + 4 * x);
    else
      BlendPixelAt(pixel, target + 4 * x, alpha);
  }
}

void BlendRows(const PixelRows& source, bool oneColour, const PixelRows& target, int width,
               int height, std::uint8_t alpha) {
  if (alpha == 0 || width <= 0) return;
  for (int y = 0; y < height; ++y)
    BlendRow(source.pixels + std::ptrdiff_t(y) * source.pitch, oneColour,
             target.pixels + std::ptrdiff_t(y) * target.pitch, width, alpha);
}

}  // namespace

void BlendPixels(const PixelRows& source, const PixelRows& target, int width, int height,
                 std::uint8_t alpha) {
  BlendRows(source, false, target, width, height, alpha);
}

void BlendRowColours(const PixelRows& colours, const PixelRows& target, int width, int height,
                     std::uint8_t alpha) {
  BlendRows(colours, true, target, width, height, alpha);
}

}  // namespace engine
