#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/text_layouter.h"
#include "engine/render/texture.h"
#include "engine/uitk/element.h"
#include "engine/uitk/text_run.h"

namespace engine::uitk {

// Whether a label reads "<u>...</u>" in its text as an underline or shows it as typed.
enum class RichText : bool { Off, On };

// A text in the element's font, size, colour, wrapping and alignment. With rich text on (the
// default) "<u>...</u>" underlines; a text a person typed (a name) is shown with it off. A label
// on one line ("white-space: nowrap") with "text-overflow: ellipsis" ends in "…" when it does
// not fit.
class Label : public Element {
 public:
  explicit Label(std::string text = "", std::string name = "");
  std::string_view typeName() const override { return "Label"; }

  const std::string& text() const { return text_; }
  void SetText(std::string text);

  RichText richText() const { return richText_; }
  void SetRichText(RichText richText);

  // The text's stretches, with whether each is underlined.
  using Run = TextRun;
  static std::vector<Run> ParseUnderline(std::string_view text);

  // The style's font, or a fallback face when that one lacks some of the text's characters.
  static std::shared_ptr<Font> FontFor(const ComputedStyle& style, std::string_view text);

  std::optional<Vec2> MeasureContent(std::optional<float> width) const override;
  void PaintContent(PaintContext& context) override;

 protected:
  // What is shown, which a text field masks.
  virtual std::string Shown() const { return text_; }
  // Draws the text laid out in `box` (panel units), which may be larger than the content box.
  void PaintTextIn(PaintContext& context, const Box& box);

 private:
  // The stretches of `shown` as this label reads them.
  std::vector<Run> Runs(std::string_view shown) const;
  TextLayout LayoutAt(std::optional<float> width, std::optional<float> height, float pixelScale) const;
  TextLayout LayoutRuns(const std::vector<Run>& runs, std::optional<float> width,
                        std::optional<float> height, float pixelScale) const;
  float PixelScale() const;
  Vec2 MeasureAt(std::optional<float> width, float pixelScale) const;
  Vec2 MeasureUncached(std::optional<float> width, float pixelScale) const;

  std::string text_;
  RichText richText_ = RichText::On;
  // The text's size on one line, which every width at least as wide gives again.
  struct Unwrapped {
    std::string shown;
    RichText richText{};
    const Font* font = nullptr;
    float fontSize = 0;
    WhiteSpace whiteSpace{};
    float scale = 0;
    Vec2 size;
  };
  mutable std::optional<Unwrapped> unwrapped_;
  struct Cache {
    std::string shown;
    RichText richText{};
    TextOverflow overflow{};
    Box box;
    float scale = 0;
    Color color;
    const Font* font = nullptr;
    float fontSize = 0;
    TextAnchor align{};
    WhiteSpace whiteSpace{};
    std::vector<Run> runs;  // as drawn: read for markup, cut to fit
    std::shared_ptr<Texture> glyphs;
    TextLayout layout;
  } cache_;
};

}  // namespace engine::uitk
