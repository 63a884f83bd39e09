#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Color;
struct SDL_Surface;

namespace engine {

class MappedFile;

// One font face, usable at any pixel size. The file stays mapped (a system font can be 20 MB, of
// which a face reads little) and a face is opened from it per pixel size. Text fitting tries many
// sizes and each open face costs about 200 KB, so only the most recently used few stay open; no
// face ever leaves this class.
class Font {
 public:
  // Null with `error` set when the file cannot be read or is not a font.
  static std::shared_ptr<Font> Open(const std::string& path, int faceIndex, std::string name,
                                    std::string* error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // `utf8` set at `pixelSize` in `ink`, blended over transparency; the caller frees it. Null when
  // SDL_ttf refuses the size or the text.
  SDL_Surface* Render(std::string_view utf8, int pixelSize, const SDL_Color& ink) const;
  // Whether the face has a glyph of its own for `codepoint`.
  bool HasGlyph(std::uint32_t codepoint) const;
  // Width in pixels of `utf8` set at `pixelSize`.
  int MeasureWidth(std::string_view utf8, int pixelSize) const;
  int LineHeight(int pixelSize) const;
  int Ascent(int pixelSize) const;
  // Faces open now, at most kOpenFaces.
  int openFaces() const { return static_cast<int>(faces_.size()); }
  bool IsOpenAt(int pixelSize) const;

  // Pixel sizes are clamped to 1..kMaxPixelSize.
  static constexpr int kMaxPixelSize = 512;
  // The busiest frame we have, the lobby's first, fits its titles through 16 sizes; the splash's
  // growing title takes 8 a frame and a game frame 2. A text fitted through more sizes than
  // this resizes a face for every size each time it is laid out (about 0.1 ms a size).
  static constexpr int kOpenFaces = 16;

 private:
  struct OpenFace {
    int pixelSize;
    TTF_Font* face;
  };

  Font(std::unique_ptr<MappedFile> file, int faceIndex, std::string name);
  // Valid only until the next call, which may close it or set it to another size.
  TTF_Font* AtSize(int pixelSize) const;
  TTF_Font* OpenAt(int pixelSize) const;

  std::unique_ptr<MappedFile> file_;
  int faceIndex_;
  std::string name_;
  mutable std::vector<OpenFace> faces_;  // the most recently used first
};

}  // namespace engine
