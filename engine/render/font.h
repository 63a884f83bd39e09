#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One font face, usable at any pixel size. The file's bytes stay in memory and each size opens
// its own face from them on first use.
class Font {
 public:
  // Null with `error` set when the file cannot be read or is not a font.
  static std::shared_ptr<Font> Open(const std::string& path, int faceIndex, std::string name,
                                    std::string* error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // The face at `pixelSize` (clamped to 1..kMaxPixelSize); null when SDL_ttf refuses it.
  TTF_Font* AtSize(int pixelSize) const;
  // Width in pixels of `utf8` set at `pixelSize`.
  int MeasureWidth(std::string_view utf8, int pixelSize) const;
  int LineHeight(int pixelSize) const;
  int Ascent(int pixelSize) const;

  static constexpr int kMaxPixelSize = 512;

 private:
  Font(std::vector<char> bytes, int faceIndex, std::string name);

  std::vector<char> bytes_;
  int faceIndex_;
  std::string name_;
  mutable std::map<int, TTF_Font*> faces_;
};

}  // namespace engine
