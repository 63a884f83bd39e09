#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Color;
struct SDL_Surface;

namespace engine {

class MappedFile;

struct FaceRun;

// One font face, usable at any pixel size. The file stays mapped (a system font can be 20 MB, of
// which a face reads little) and a face is opened from it per pixel size, which keeps that size's
// glyphs ready. Text fitting tries many sizes and each open face costs about 200 KB, so only the
// most recently used few stay open; no face ever leaves this class. A font of very many glyphs
// (the CJK one) costs 2.6 MB and 3 ms a face, as each parses the whole font again, while setting
// a face to another size costs it well under 1 ms: such a font keeps one face and sets it to each
// size in turn. A face of bitmap strikes only (the colour emoji font) has one size of its own;
// its glyphs are scaled so that its height is the pixel size asked for.
//
// Text is set with fallbacks (Fonts::Fallbacks): what this face lacks, and every emoji, comes
// from the face that has it, on this face's baseline, so measuring and drawing always agree.
class Font {
 public:
  // Null with `error` set when the file cannot be read or is not a font.
  static std::shared_ptr<Font> Open(const std::string& path, int faceIndex, std::string name,
                                    std::string* error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // `utf8` set at `pixelSize` in `ink` (emoji keep their own colours), blended over
  // transparency, as tall as this face's line and as wide as MeasureWidth says; the caller frees
  // it. Null when SDL_ttf refuses the size or the text, or nothing of it can be drawn.
  SDL_Surface* Render(std::string_view utf8, int pixelSize, const SDL_Color& ink) const;
  // Whether the face has a glyph of its own for `codepoint` (remembered once asked).
  bool HasGlyph(std::uint32_t codepoint) const;
  // Width in pixels of `utf8` set at `pixelSize`.
  int MeasureWidth(std::string_view utf8, int pixelSize) const;
  int LineHeight(int pixelSize) const;
  int Ascent(int pixelSize) const;
  bool hasOnlyBitmapStrikes() const { return strikeHeight_ > 0; }
  // Faces open now, at most openFacesAtMost().
  int openFaces() const { return static_cast<int>(faces_.size()); }
  int openFacesAtMost() const { return openFacesAtMost_; }
  bool IsOpenAt(int pixelSize) const;

  // Pixel sizes are clamped to 1..kMaxPixelSize.
  static constexpr int kMaxPixelSize = 512;
  // The busiest frame we have, the lobby's first, fits its titles through 16 sizes; the splash's
  // growing title takes 8 a frame and a game frame 2. A text fitted through more sizes than
  // this resizes a face for every size each time it is laid out (about 0.1 ms a size).
  static constexpr int kOpenFaces = 16;
  // From this many glyphs on, a font keeps one face open.
  static constexpr int kManyGlyphs = 20000;

 private:
  struct OpenFace {
    int pixelSize;
    TTF_Font* face;
  };

  Font(std::unique_ptr<MappedFile> file, int faceIndex, std::string name);
  // Valid only until the next call, which may close it or set it to another size.
  TTF_Font* AtSize(int pixelSize) const;
  TTF_Font* OpenAt(int pixelSize) const;
  // Notes whether the face keeps one height whatever size it is set to.
  void NoteStrikes();
  // This face's pixels for `pixelSize` pixels: 1 for a scalable face.
  float StrikeScale(int pixelSize) const;
  int Scaled(int strikePixels, int pixelSize) const;

  // `utf8` in this face alone.
  int OwnWidth(std::string_view utf8, int pixelSize) const;
  int OwnHeight(int pixelSize) const;
  SDL_Surface* RenderOwn(std::string_view utf8, int pixelSize, const SDL_Color& ink) const;
  // Runs of several faces, one after another on this face's baseline.
  SDL_Surface* RenderRuns(const std::vector<FaceRun>& runs, int pixelSize,
                          const SDL_Color& ink) const;

  std::unique_ptr<MappedFile> file_;
  int faceIndex_;
  std::string name_;
  int strikeHeight_ = 0;  // of the one strike of a bitmap face; 0 for a scalable one
  int openFacesAtMost_ = kOpenFaces;
  mutable std::vector<OpenFace> faces_;  // the most recently used first
  mutable std::array<std::int8_t, 128> asciiGlyphs_;  // -1 not asked yet
  mutable std::unordered_map<std::uint32_t, bool> otherGlyphs_;
};

}  // namespace engine
