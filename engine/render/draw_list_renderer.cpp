#include "engine/render/draw_list_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/render/pixel_blend.h"
#include "engine/render/texture_uploads.h"

namespace engine {
namespace {

Uint8 ToByte(float channel) {
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color color) {
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

SDL_Rect ToSdlClip(const Rect& clip, int outputHeight) {
  int left = static_cast<int>(std::floor(clip.x));
  int right = static_cast<int>(std::ceil(clip.x + clip.width));
  int top = static_cast<int>(std::floor(outputHeight - (clip.y + clip.height)));
  int bottom = static_cast<int>(std::ceil(outputHeight - clip.y));
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// A quad whose corners make a rectangle (any rotation) can be drawn as a plain texture copy.
bool IsRectangle(const DrawQuad& quad) {
  Vec2 side = quad.corners[3] - quad.corners[0];
  Vec2 up = quad.corners[1] - quad.corners[0];
  Vec2 far = quad.corners[0] + side + up - quad.corners[2];
  float scale = std::max(1.0f, side.Length() + up.Length());
  return std::abs(side.x * up.x + side.y * up.y) <= 1e-3f * scale * scale &&
         far.Length() <= 1e-3f * scale;
}

// An unturned rectangle (mirrored or not): a plain copy with no rotation to pay for.
bool IsUprightRectangle(const DrawQuad& quad) {
  if (!IsRectangle(quad)) return false;
  Vec2 side = quad.corners[3] - quad.corners[0];
  return std::abs(side.y) <= 1e-3f * std::max(1.0f, std::abs(side.x));
}

// Pixels [from, to) of a row, counted from the area's left edge, blended (none when empty).
void BlendSpan(const PixelRows& source, const PixelRows& target, int from, int to,
               std::uint8_t alpha) {
  if (to <= from) return;
  BlendPixels({source.pixels + 4 * from, source.pitch}, {target.pixels + 4 * from, target.pitch},
              to - from, 1, alpha);
}

// Row `y` of `area` of the copy onto the same row of the target.
void BlendCopyRow(const ScaledCopies::Copy& copy, const ScaledCopies::Area& area, int y,
                  const PixelRows& source, const PixelRows& target, std::uint8_t alpha) {
  const std::size_t row = static_cast<std::size_t>(area.y + y);
  const PixelRows from{source.pixels + std::ptrdiff_t(y) * source.pitch, source.pitch};
  const PixelRows to{target.pixels + std::ptrdiff_t(y) * target.pitch, target.pitch};
  auto inArea = [&](std::pair<int, int> span) {
    return std::pair{std::clamp(span.first - area.x, 0, area.width),
                     std::clamp(span.second - area.x, 0, area.width)};
  };
  const auto [left, right] = inArea(copy.shownSpans[row]);
  auto [opaqueLeft, opaqueRight] = inArea(copy.opaqueRuns[row]);
  // At a lowered alpha even opaque pixels are blended.
  if (alpha != 255 || opaqueRight <= opaqueLeft) opaqueLeft = opaqueRight = right;
  BlendSpan(from, to, left, opaqueLeft, alpha);
  std::memcpy(to.pixels + 4 * opaqueLeft, from.pixels + 4 * opaqueLeft,
              std::size_t(opaqueRight - opaqueLeft) * 4);
  BlendSpan(from, to, opaqueRight, right, alpha);
}

}  // namespace

// Consecutive quads that share a texture and a clip go to SDL in one call.
struct DrawListRenderer::Batch {
  SDL_Texture* texture = nullptr;
  std::optional<Rect> clip;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, Copies copies, Pixels pixels)
    : renderer_(renderer) {
  SDL_RendererInfo info;
  bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (copies == Copies::ForRenderer && software) {
    scaled_ = std::make_unique<ScaledCopies>(renderer);
    still_ = std::make_unique<StillLayers>(renderer);
  }
  letPixelsGo_ = pixels == Pixels::LetGoOnUpload || !software;
}

DrawListRenderer::~DrawListRenderer() {
  for (auto& [id, cached] : cache_) SDL_DestroyTexture(cached.texture);
}

void DrawListRenderer::DrawInto(SDL_Surface* screen) {
  const bool blendable = screen && scaled_ && screen->format->format == SDL_PIXELFORMAT_RGBA32;
  screen_ = blendable ? screen : nullptr;
}

SDL_Texture* DrawListRenderer::TextureFor(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return nullptr;
  if (auto it = cache_.find(texture->id()); it != cache_.end()) return it->second.texture;
  SDL_Surface* pixels = texture->surface();
  if (!pixels) return nullptr;
  SDL_Texture* uploaded = SDL_CreateTextureFromSurface(renderer_, pixels);
  if (!uploaded) return nullptr;
  if (letPixelsGo_) texture->LetPixelsGo();
  SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
  cache_.emplace(texture->id(), Cached{texture, uploaded});
  return uploaded;
}

bool DrawListRenderer::Flush(Batch& batch) {
  if (batch.vertices.empty()) return true;
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  bool ok = true;
  if (batch.clip) {
    SDL_Rect clip = ToSdlClip(*batch.clip, height);
    ok = SDL_RenderSetClipRect(renderer_, &clip) == 0;
  } else {
    ok = SDL_RenderSetClipRect(renderer_, nullptr) == 0;
  }
  ok = SDL_RenderGeometry(renderer_, batch.texture, batch.vertices.data(),
                          static_cast<int>(batch.vertices.size()), batch.indices.data(),
                          static_cast<int>(batch.indices.size())) == 0 &&
       ok;
  batch.vertices.clear();
  batch.indices.clear();
  return ok;
}

bool DrawListRenderer::Render(const DrawList& list, std::string* error) {
  // Before this frame's uploads, so that a scene's textures are gone before the next one's come.
  DropUnused();
  int width = 0;
  int height = 0;
  bool ok = SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
  // In software the still bottom of the frame comes back in one copy.
  std::size_t start = still_ ? still_->Restore(list, width, height) : 0;
  std::size_t keepAfter = still_ ? still_->keepAfter() : 0;
  if (start == 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color background = ToSdl(list.background());
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    ok = SDL_RenderClear(renderer_) == 0 && ok;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ok = DrawQuads(list.quads(), start, keepAfter, width, height) && ok;
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (!ok && error) *error = SDL_GetError();
  if (scaled_) scaled_->EndFrame();
  if (still_) still_->Remember(list, width, height);
  // Software draws from stretched copies of the pixels, not from uploads.
  if (!scaled_) UploadAhead();
  return ok;
}

bool DrawListRenderer::DrawOver(const DrawList& list, std::string* error) {
  int width = 0;
  int height = 0;
  bool ok = SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ok = DrawQuads(list.quads(), 0, 0, width, height) && ok;
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Run now rather than with the next frame, so that the driver does its work on this thread.
  ok = SDL_RenderFlush(renderer_) == 0 && ok;
  if (!ok && error) *error = SDL_GetError();
  return ok;
}

// From `start` on; in software the frame's still bottom is kept once the quads before `keepAfter`
// are drawn.
bool DrawListRenderer::DrawQuads(const std::vector<DrawQuad>& quads, std::size_t start,
                                 std::size_t keepAfter, int width, int height) {
  Batch batch;
  bool ok = true;
  for (std::size_t index = start; index <= quads.size(); ++index) {
    if (index == keepAfter && keepAfter > start) {
      ok = Flush(batch) && ok;
      still_->Keep(keepAfter, width, height);
    }
    if (index == quads.size()) break;
    const DrawQuad& quad = quads[index];
    // SDL's software renderer can fault on stretched textured triangles, so upright rectangles,
    // which are nearly every quad, go through the texture copy. In software turned ones do too,
    // from a copy of their own size; on a GPU they stay geometry.
    if (quad.texture && (IsUprightRectangle(quad) || (scaled_ && IsRectangle(quad)))) {
      ok = Flush(batch) && ok;
      ok = CopyRectangle(quad, width, height) && ok;
      continue;
    }
    SDL_Texture* texture = TextureFor(quad.texture);
    if (quad.texture && !texture) {
      ok = false;
      continue;
    }
    if (texture != batch.texture || quad.clip != batch.clip) {
      ok = Flush(batch) && ok;
      batch.texture = texture;
      batch.clip = quad.clip;
    }
    int first = static_cast<int>(batch.vertices.size());
    SDL_Color color = ToSdl(quad.tint);
    for (int i = 0; i < 4; ++i) {
      SDL_FPoint position{quad.corners[i].x, static_cast<float>(height) - quad.corners[i].y};
      batch.vertices.push_back({position, color, {quad.uv[i].x, quad.uv[i].y}});
    }
    for (int index : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(first + index);
  }
  return Flush(batch) && ok;
}

void DrawListRenderer::UploadAhead() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (int uploads = 0; uploads < kMostUploadsPerFrame && Clock::now() - start < kUploadTime;
       ++uploads) {
    std::shared_ptr<const Texture> texture = TextureUploads::Next();
    if (!texture) return;
    // Not shown since it was asked for: uploading it would only make it again.
    if (!texture->resting()) TextureFor(texture);
  }
}

bool DrawListRenderer::CopyRectangle(const DrawQuad& quad, int outputWidth, int outputHeight) {
  // What of the screen the copy may change.
  SDL_Rect bounds{0, 0, outputWidth, outputHeight};
  if (quad.clip) {
    SDL_Rect clip = ToSdlClip(*quad.clip, outputHeight);
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_IntersectRect(&bounds, &clip, &bounds);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  int textureWidth = quad.texture->width();
  int textureHeight = quad.texture->height();
  // The source is the uv box; uv running backwards along a side means a mirrored copy.
  float uLeft = quad.uv[0].x;
  float uRight = quad.uv[3].x;
  float vBottom = quad.uv[0].y;
  float vTop = quad.uv[1].y;
  SDL_Rect source{static_cast<int>(std::lround(std::min(uLeft, uRight) * textureWidth)),
                  static_cast<int>(std::lround(std::min(vTop, vBottom) * textureHeight)),
                  static_cast<int>(std::lround(std::abs(uRight - uLeft) * textureWidth)),
                  static_cast<int>(std::lround(std::abs(vBottom - vTop) * textureHeight))};
  int flip = SDL_FLIP_NONE;
  if (uLeft > uRight) flip |= SDL_FLIP_HORIZONTAL;
  if (vTop > vBottom) flip |= SDL_FLIP_VERTICAL;

  Vec2 side = quad.corners[3] - quad.corners[0];
  Vec2 up = quad.corners[1] - quad.corners[0];
  // Corners that turn the other way round (a negative scale) are a mirror image, not a half turn.
  if (side.x * up.y - side.y * up.x < 0.0f) {
    flip ^= SDL_FLIP_HORIZONTAL;
    side = side * -1.0f;
  }
  Vec2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
  float width = side.Length();
  float height = up.Length();
  SDL_FRect target{centre.x - width * 0.5f, (outputHeight - centre.y) - height * 0.5f, width,
                   height};
  // Counter-clockwise in our y-up space is clockwise on SDL's y-down screen.
  double degrees = -std::atan2(side.y, side.x) * 180.0 / 3.14159265358979323846;

  if (scaled_) {
    // SDL copies to whole pixels, dropping the fraction of the size.
    int drawnWidth = static_cast<int>(width);
    int drawnHeight = static_cast<int>(height);
    if (drawnWidth > 0 && drawnHeight > 0 && (source.w != drawnWidth || source.h != drawnHeight)) {
      if (const ScaledCopies::Copy* copy = scaled_->Get(
              quad.texture, {source.x, source.y, source.w, source.h}, drawnWidth, drawnHeight))
        return CopyScaled(*copy, quad.tint, target, degrees, flip, bounds);
    }
  }
  SDL_Texture* texture = TextureFor(quad.texture);
  if (!texture) return false;
  SDL_Color color = ToSdl(quad.tint);
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  bool ok = SDL_RenderCopyExF(renderer_, texture, &source, &target, degrees, nullptr,
                              static_cast<SDL_RendererFlip>(flip)) == 0;
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return ok;
}

// Only the copy's visible box is blended (and turned): its transparent margins change no pixel.
bool DrawListRenderer::CopyScaled(const ScaledCopies::Copy& copy, Color tint,
                                  const SDL_FRect& target, double degrees, int flip,
                                  const SDL_Rect& bounds) {
  const ScaledCopies::Area& content = copy.content;
  if (content.width <= 0 || content.height <= 0) return true;
  int width = static_cast<int>(target.w);
  int height = static_cast<int>(target.h);
  // Where the box lands in the target once mirrored.
  float offsetX = static_cast<float>(
      (flip & SDL_FLIP_HORIZONTAL) ? width - content.x - content.width : content.x);
  float offsetY = static_cast<float>(
      (flip & SDL_FLIP_VERTICAL) ? height - content.y - content.height : content.y);
  SDL_Rect source{content.x, content.y, content.width, content.height};
  SDL_FRect box{target.x + offsetX, target.y + offsetY, static_cast<float>(content.width),
                static_cast<float>(content.height)};
  bool upright = degrees == 0.0;
  if (upright) {
    // SDL places a copy at the whole pixel its corner truncates to; the box keeps that place.
    box.x = static_cast<float>(static_cast<int>(target.x)) + offsetX;
    box.y = static_cast<float>(static_cast<int>(target.y)) + offsetY;
  }
  // Turned about the centre of the whole target, wherever the box sits in it.
  SDL_FPoint centre{target.w * 0.5f - offsetX, target.h * 0.5f - offsetY};

  SDL_Color color = ToSdl(tint);
  // Where all that shows is opaque, the copy replaces what is under it: no need to blend.
  bool replaces = false;
  if (upright && flip == SDL_FLIP_NONE) {
    SDL_Rect placed{static_cast<int>(box.x), static_cast<int>(box.y), content.width,
                    content.height};
    SDL_Rect shown;
    if (!SDL_IntersectRect(&placed, &bounds, &shown)) return true;
    const ScaledCopies::Area from{shown.x - placed.x + content.x, shown.y - placed.y + content.y,
                                  shown.w, shown.h};
    replaces = color.a == 255 && copy.IsOpaque(from);
    if (!replaces && screen_ && color.r == 255 && color.g == 255 && color.b == 255)
      return BlendOntoScreen(copy, from, shown, color.a);
  }
  SDL_SetTextureColorMod(copy.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(copy.texture, color.a);
  if (replaces) SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_NONE);
  bool ok =
      SDL_RenderCopyExF(renderer_, copy.texture, &source, &box, degrees,
                        upright ? nullptr : &centre, static_cast<SDL_RendererFlip>(flip)) == 0;
  if (replaces) SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(copy.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(copy.texture, 255);
  return ok;
}

// SDL's software renderer blends one pixel at a time; the same blend runs here straight into the
// screen's pixels, several at a time, row by row: what a row shows of the copy, its opaque run
// copied as it is (as SDL's blend of an opaque pixel does), the rest blended.
bool DrawListRenderer::BlendOntoScreen(const ScaledCopies::Copy& copy, ScaledCopies::Area from,
                                       const SDL_Rect& to, std::uint8_t alpha) {
  void* pixels = nullptr;
  int pitch = 0;
  SDL_Rect area{from.x, from.y, from.width, from.height};
  if (SDL_LockTexture(copy.texture, &area, &pixels, &pitch) != 0) return false;
  // What SDL still has to draw lands before these pixels.
  SDL_RenderFlush(renderer_);
  auto* screen = static_cast<std::uint8_t*>(screen_->pixels) +
                 std::ptrdiff_t(to.y) * screen_->pitch + std::ptrdiff_t(to.x) * 4;
  const PixelRows source{static_cast<std::uint8_t*>(pixels), pitch};
  const PixelRows target{screen, screen_->pitch};
  // A layer of one colour a row needs only the screen's pixels read.
  if (copy.oneColourRows) {
    BlendRowColours(source, target, to.w, to.h, alpha);
  } else {
    for (int y = 0; y < to.h; ++y) BlendCopyRow(copy, from, y, source, target, alpha);
  }
  SDL_UnlockTexture(copy.texture);
  return true;
}

void DrawListRenderer::DropUnused() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    std::shared_ptr<const Texture> source = it->second.source.lock();
    // A resting picture's copy goes too: shown again, it is uploaded anew.
    if (!source || source->resting()) {
      SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
