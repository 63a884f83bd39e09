/*
 * Opens, measures and draws text in one font face, handing what the face lacks to others. Each
 * size goes through AtSize, which finds, resizes or opens an SDL_ttf face and keeps the list in
 * order of use, even from const methods. Measuring and drawing make the same choice between one
 * piece and runs, so their widths match. Open must probe a face before NoteStrikes can tell a
 * bitmap face from a scalable one, and from then on bitmap sizes are reached by scaling.
 */
#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/platform/mapped_file.h"
#include "engine/render/face_runs.h"
#include "engine/render/font_tables.h"
#include "engine/render/fonts.h"
#include "engine/render/rgba_pixels.h"

namespace engine {
namespace {

// TTF_Init counts its calls, so it is made only when the library is not running yet.
bool EnsureTtf(std::string* error) {
  if (TTF_WasInit() > 0 || TTF_Init() == 0) return true;
  if (error) *error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
  return false;
}

// The size a face is first opened at; a bitmap face keeps only that one open.
constexpr int kProbeSize = 16;

}  // namespace

Font::Font(std::unique_ptr<MappedFile> file, int faceIndex, std::string name)
    : file_(std::move(file)), faceIndex_(faceIndex), name_(std::move(name)) {
  asciiGlyphs_.fill(-1);
  // Read through file_, as the parameter has been moved from by now. A font whose count cannot be
  // read keeps the usual limit of open faces.
  std::optional<int> glyphs =
      font_tables::GlyphCount(std::string_view(file_->data(), file_->size()), faceIndex_);
  if (glyphs && *glyphs >= kManyGlyphs) openFacesAtMost_ = 1;
}

Font::~Font() {
  // The open faces read from the mapped bytes, so they are closed here, before the members and
  // with them the mapping are destroyed.
  for (const OpenFace& open : faces_) TTF_CloseFont(open.face);
}

std::shared_ptr<Font> Font::Open(const std::string& path, int faceIndex, std::string name,
                                 std::string* error) {
  if (!EnsureTtf(error)) return nullptr;
  std::unique_ptr<MappedFile> file = MappedFile::Open(path, error);
  if (!file) return nullptr;
  std::shared_ptr<Font> font(new Font(std::move(file), faceIndex, std::move(name)));
  // This leaves the probe face at the front of faces_, where NoteStrikes expects it.
  if (!font->AtSize(kProbeSize)) {
    if (error) *error = path + " is not a usable font: " + TTF_GetError();
    return nullptr;
  }
  font->NoteStrikes();
  return font;
}

void Font::NoteStrikes() {
  TTF_Font* face = faces_.front().face;
  int height = TTF_FontHeight(face);
  // SDL_ttf takes the size of a bitmap-only face as the index of a strike, so every size
  // keeps the strike's height.
  if (TTF_SetFontSize(face, kProbeSize * 4) == 0 && TTF_FontHeight(face) == height && height > 0)
    strikeHeight_ = height;
  // Sets the face back to the size its entry in faces_ is filed under.
  TTF_SetFontSize(face, kProbeSize);
}

float Font::StrikeScale(int pixelSize) const {
  if (strikeHeight_ <= 0) return 1.0f;
  // With a strike 128 high, a size of 32 gives 0.25, and Scaled turns a strike width of 136 into
  // 34.
  return static_cast<float>(std::clamp(pixelSize, 1, kMaxPixelSize)) / strikeHeight_;
}

int Font::Scaled(int strikePixels, int pixelSize) const {
  if (strikeHeight_ <= 0) return strikePixels;
  return static_cast<int>(std::lround(strikePixels * StrikeScale(pixelSize)));
}

TTF_Font* Font::OpenAt(int pixelSize) const {
  SDL_RWops* source = SDL_RWFromConstMem(file_->data(), static_cast<int>(file_->size()));
  // The 1 makes SDL_ttf close the stream along with the face. The stream only points at the mapped
  // bytes, so file_ must stay for as long as the face is open.
  return TTF_OpenFontIndexRW(source, 1, pixelSize, faceIndex_);
}

TTF_Font* Font::AtSize(int pixelSize) const {
  // A bitmap face is filed under the probe size for every request, so all sizes share its one
  // entry.
  pixelSize = strikeHeight_ > 0 ? kProbeSize : std::clamp(pixelSize, 1, kMaxPixelSize);
  auto it = std::find_if(faces_.begin(), faces_.end(),
                         [pixelSize](const OpenFace& open) { return open.pixelSize == pixelSize; });
  if (it != faces_.end()) {
    // Moves the hit to the front and keeps the order of the rest: a, b, c with a hit on c becomes
    // c, a, b.
    std::rotate(faces_.begin(), it, it + 1);
    return faces_.front().face;
  }
  if (faces_.size() >= std::size_t(openFacesAtMost_)) {
    // Resizing the least recently used face skips parsing the font again, which a fit through
    // more sizes than stay open would otherwise pay at every size.
    OpenFace reused = faces_.back();
    // Taken off the list before resizing, so a failed resize leaves no entry behind and a new face
    // is opened instead.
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
  if (FaceRuns::SetsAlone(*this, utf8)) return RenderOwn(utf8, pixelSize, ink);
  std::vector<FaceRun> runs = FaceRuns::Split(*this, utf8, Fonts::Fallbacks());
  // Even a single run in this face may be shorter than the text, as Split drops what cannot be
  // drawn, so the run's own text is set.
  if (runs.size() == 1 && runs.front().face == this)
    return RenderOwn(runs.front().text, pixelSize, ink);
  return RenderRuns(runs, pixelSize, ink);
}

SDL_Surface* Font::RenderOwn(std::string_view utf8, int pixelSize, const SDL_Color& ink) const {
  TTF_Font* face = AtSize(pixelSize);
  if (!face) return nullptr;
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, std::string(utf8).c_str(), ink);
  // A scalable face is already at the asked size; only a strike needs resizing.
  if (!glyphs || strikeHeight_ <= 0) return glyphs;
  SDL_Surface* strike = RgbaPixels::AsRgba(glyphs);
  if (!strike) return nullptr;
  SDL_Surface* scaled =
      RgbaPixels::Resized(strike, Scaled(strike->w, pixelSize), Scaled(strike->h, pixelSize));
  SDL_FreeSurface(strike);
  return scaled;
}

SDL_Surface* Font::RenderRuns(const std::vector<FaceRun>& runs, int pixelSize,
                              const SDL_Color& ink) const {
  int width = 0;
  for (const FaceRun& run : runs) width += run.face->OwnWidth(run.text, pixelSize);
  // No runs, or only runs without width, leave nothing to draw.
  if (width <= 0) return nullptr;
  SDL_Surface* line =
      SDL_CreateRGBSurfaceWithFormat(0, width, OwnHeight(pixelSize), 32, SDL_PIXELFORMAT_RGBA32);
  if (!line) return nullptr;
  SDL_FillRect(line, nullptr, 0);
  int x = 0;
  int baseline = Ascent(pixelSize);
  for (const FaceRun& run : runs) {
    SDL_Surface* glyphs = RgbaPixels::AsRgba(run.face->RenderOwn(run.text, pixelSize, ink));
    if (!glyphs) {
      SDL_FreeSurface(line);
      return nullptr;
    }
    // Lines the baselines up: with ascents of 20 here and 15 in the run's face, the run is drawn 5
    // pixels down.
    RgbaPixels::Over(glyphs, line, x, baseline - run.face->Ascent(pixelSize));
    SDL_FreeSurface(glyphs);
    // Steps by the same measure that was summed for the surface's width, so the last run ends at
    // its edge.
    x += run.face->OwnWidth(run.text, pixelSize);
  }
  return line;
}

// Answers for ASCII are kept in a flat array as 1 or 0, others in a map. Misses are remembered
// too, since every text is checked character by character before it is measured or drawn.
bool Font::HasGlyph(std::uint32_t codepoint) const {
  std::int8_t* ascii = codepoint < asciiGlyphs_.size() ? &asciiGlyphs_[codepoint] : nullptr;
  if (ascii && *ascii >= 0) return *ascii == 1;
  if (!ascii) {
    if (auto known = otherGlyphs_.find(codepoint); known != otherGlyphs_.end()) return known->second;
  }
  // Every size has the same glyphs, so whichever face is open answers.
  TTF_Font* face = faces_.empty() ? AtSize(kProbeSize) : faces_.front().face;
  bool has = face && TTF_GlyphIsProvided32(face, codepoint) != 0;
  if (ascii) *ascii = has ? 1 : 0;
  else otherGlyphs_.emplace(codepoint, has);
  return has;
}

int Font::MeasureWidth(std::string_view utf8, int pixelSize) const {
  if (FaceRuns::SetsAlone(*this, utf8)) return OwnWidth(utf8, pixelSize);
  int width = 0;
  for (const FaceRun& run : FaceRuns::Split(*this, utf8, Fonts::Fallbacks()))
    width += run.face->OwnWidth(run.text, pixelSize);
  return width;
}

int Font::OwnWidth(std::string_view utf8, int pixelSize) const {
  TTF_Font* face = AtSize(pixelSize);
  if (!face || utf8.empty()) return 0;
  std::string text(utf8);
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(face, text.c_str(), &width, &height) != 0) return 0;
  return Scaled(width, pixelSize);
}

int Font::OwnHeight(int pixelSize) const {
  TTF_Font* face = AtSize(pixelSize);
  // When no face can be had, the pixel size itself stands in, so layout still gets a plausible
  // height.
  return face ? Scaled(TTF_FontHeight(face), pixelSize) : pixelSize;
}

int Font::LineHeight(int pixelSize) const {
  TTF_Font* face = AtSize(pixelSize);
  return face ? Scaled(TTF_FontLineSkip(face), pixelSize) : pixelSize;
}

int Font::Ascent(int pixelSize) const {
  TTF_Font* face = AtSize(pixelSize);
  return face ? Scaled(TTF_FontAscent(face), pixelSize) : pixelSize;
}

}  // namespace engine
