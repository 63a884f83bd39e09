#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/font.h"
#include "engine/render/graphic.h"
#include "engine/render/text_layouter.h"

namespace engine {

// A copy of the text's glyphs drawn under it, offset in the text's local units.
struct TextShadow {
  Color color{0, 0, 0, 0.5f};
  Vec2 distance{1, -1};
  bool operator==(const TextShadow&) const = default;
};

// A UI text set with SDL_ttf into a cached texture; it is set again only when what it shows
// changes (text, font, sizes, colour, wrapping, alignment or the rect's size on the screen).
class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Null means the game's default font.
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = std::max(1, size); }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool support) { supportRichText_ = support; }
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool bestFit) { bestFit_ = bestFit; }
  int resizeTextMinSize() const { return minSize_; }
  void SetResizeTextMinSize(int size) { minSize_ = std::max(1, size); }
  int resizeTextMaxSize() const { return maxSize_; }
  void SetResizeTextMaxSize(int size) { maxSize_ = std::max(1, size); }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { horizontalOverflow_ = mode; }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode) { verticalOverflow_ = mode; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
  const std::optional<TextShadow>& shadow() const { return shadow_; }
  void SetShadow(std::optional<TextShadow> shadow) { shadow_ = shadow; }

  // The lines as the text is set now, at the pixel scale of its canvas.
  const TextLayout& layout();
  // How many times the glyphs were set into a texture; lets callers see the cache at work.
  int renderCount() const { return renderCount_; }

  void AppendTo(DrawList& list, const UiDrawContext& context) override;

 private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    int fontSize = 0;
    TextAnchor alignment{};
    bool richText = false;
    bool bestFit = false;
    int minSize = 0;
    int maxSize = 0;
    HorizontalWrapMode horizontal{};
    VerticalWrapMode vertical{};
    float lineSpacing = 0.0f;
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    float pixelScale = 0.0f;
    Vec2 size;
    bool operator==(const Key&) const = default;
  };

  float PixelScale(const Canvas* canvas) const;
  Key CurrentKey(float pixelScale);
  void Refresh(float pixelScale);
  void AppendLayer(DrawList& list, const UiDrawContext& context,
                   const std::shared_ptr<Texture>& texture, Vec2 offset, Color tint) const;

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool supportRichText_ = true;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 40;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  float lineSpacing_ = 1.0f;
  std::optional<TextShadow> shadow_;

  std::optional<Key> key_;
  std::shared_ptr<Font> usedFont_;
  TextLayout layout_;
  float layoutScale_ = 1.0f;
  std::shared_ptr<Texture> glyphs_;
  std::shared_ptr<Texture> shadowGlyphs_;
  bool glyphsStale_ = true;
  bool shadowStale_ = true;
  int renderCount_ = 0;
};

}  // namespace engine
