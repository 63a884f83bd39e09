#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace engine {
namespace {

bool EnsureTtf(std::string* error) {
  if (TTF_WasInit() > 0 || TTF_Init() == 0) return true;
  if (error) *error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
  return false;
}

}  // namespace

Font::Font(std::vector<char> bytes, int faceIndex, std::string name)
    : bytes_(std::move(bytes)), faceIndex_(faceIndex), name_(std::move(name)) {}

Font::~Font() {
  for (auto& [size, face] : faces_) TTF_CloseFont(face);
}

std::shared_ptr<Font> Font::Open(const std::string& path, int faceIndex, std::string name,
                                 std::string* error) {
  if (!EnsureTtf(error)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad() || bytes.empty()) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font(std::move(bytes), faceIndex, std::move(name)));
  if (!font->AtSize(16)) {
    if (error) *error = path + " is not a usable font: " + TTF_GetError();
    return nullptr;
  }
  return font;
}

TTF_Font* Font::AtSize(int pixelSize) const {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (auto it = faces_.find(pixelSize); it != faces_.end()) return it->second;
  SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  TTF_Font* face = TTF_OpenFontIndexRW(source, 1, pixelSize, faceIndex_);
  if (face) faces_.emplace(pixelSize, face);
  return face;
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
