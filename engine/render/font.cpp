#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <utility>

#include "engine/platform/mapped_file.h"

namespace engine {
namespace {

bool EnsureTtf(std::string* error) {
  if (TTF_WasInit() > 0 || TTF_Init() == 0) return true;
  if (error) *error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
  return false;
}

}  // namespace

Font::Font(std::unique_ptr<MappedFile> file, int faceIndex, std::string name)
    : file_(std::move(file)), faceIndex_(faceIndex), name_(std::move(name)) {}

Font::~Font() {
  for (const OpenFace& open : faces_) TTF_CloseFont(open.face);
}

std::shared_ptr<Font> Font::Open(const std::string& path, int faceIndex, std::string name,
                                 std::string* error) {
  if (!EnsureTtf(error)) return nullptr;
  std::unique_ptr<MappedFile> file = MappedFile::Open(path, error);
  if (!file) return nullptr;
  std::shared_ptr<Font> font(new Font(std::move(file), faceIndex, std::move(name)));
  if (!font->AtSize(16)) {
    if (error) *error = path + " is not a usable font: " + TTF_GetError();
    return nullptr;
  }
  return font;
}

TTF_Font* Font::OpenAt(int pixelSize) const {
  SDL_RWops* source = SDL_RWFromConstMem(file_->data(), static_cast<int>(file_->size()));
  return TTF_OpenFontIndexRW(source, 1, pixelSize, faceIndex_);
}

TTF_Font* Font::AtSize(int pixelSize) const {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto it = std::find_if(faces_.begin(), faces_.end(),
                         [pixelSize](const OpenFace& open) { return open.pixelSize == pixelSize; });
  if (it != faces_.end()) {
    std::rotate(faces_.begin(), it, it + 1);
    return faces_.front().face;
  }
  if (faces_.size() >= std::size_t(kOpenFaces)) {
    // Resizing the least recently used face skips parsing the font again, which a fit through
    // more sizes than stay open would otherwise pay at every size.
    OpenFace reused = faces_.back();
    faces_.pop_back();
    if (TTF_SetFontSize(reused.face, pixelSize) == 0) {
      faces_.insert(faces_.begin(), OpenFace{pixelSize, reused.face});
      return reused.face;
    }
    TTF_CloseFont(reused.face);
  }
  TTF_Font* face = OpenAt(pixelSize);
  if (!face) return nullptr;
  faces_.insert(faces_.begin(), OpenFace{pixelSize, face});
  return face;
}

bool Font::IsOpenAt(int pixelSize) const {
  return std::any_of(faces_.begin(), faces_.end(),
                     [pixelSize](const OpenFace& open) { return open.pixelSize == pixelSize; });
}

SDL_Surface* Font::Render(std::string_view utf8, int pixelSize, const SDL_Color& ink) const {
  TTF_Font* face = AtSize(pixelSize);
  return face ? TTF_RenderUTF8_Blended(face, std::string(utf8).c_str(), ink) : nullptr;
}

bool Font::HasGlyph(std::uint32_t codepoint) const {
  // Every size has the same glyphs, so whichever face is open answers.
  TTF_Font* face = faces_.empty() ? AtSize(16) : faces_.front().face;
  return face && TTF_GlyphIsProvided32(face, codepoint) != 0;
}

int Font::MeasureWidth(std::string_view utf8, int pixelSize) const {
  TTF_Font* face = AtSize(pixelSize);
  if (!face || utf8.empty()) return 0;
  std::string text(utf8);
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(face, text.c_str(), &width, &height) != 0) return 0;
  return width;
}

int Font::LineHeight(int pixelSize) const {
  TTF_Font* face = AtSize(pixelSize);
  return face ? TTF_FontLineSkip(face) : pixelSize;
}

int Font::Ascent(int pixelSize) const {
  TTF_Font* face = AtSize(pixelSize);
  return face ? TTF_FontAscent(face) : pixelSize;
}

}  // namespace engine
