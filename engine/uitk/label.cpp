#include "engine/uitk/label.h"

#include <cmath>
#include <map>

#include "engine/core/process_state.h"
#include "engine/render/face_runs.h"
#include "engine/render/fonts.h"
#include "engine/render/text_clusters.h"
#include "engine/render/text_raster.h"
#include "engine/render/utf8_text.h"
#include "engine/uitk/paint_context.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/text_ellipsis.h"
#include "engine/uitk/utf_text.h"

namespace engine::uitk {
namespace {

constexpr float kUnbounded = 1e6f;

// Whether `font` has a glyph for every character of `text` but its emoji, which come from the
// emoji face whatever font sets the rest.
bool Covers(const Font& font, std::string_view text) {
  if (FaceRuns::SetsAlone(font, text)) return true;
  for (const TextCluster& cluster : TextClusters::Split(text)) {
    if (cluster.emoji) continue;
    for (std::size_t at = cluster.begin; at < cluster.end;) {
      char32_t point = utf8::NextCodePoint(text, at);
      if (point >= 0x20 && !TextClusters::IsInvisible(point) && !font.HasGlyph(point)) return false;
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<Font> Label::FontFor(const ComputedStyle& style, std::string_view text) {
  std::shared_ptr<Font> font = style.font ? style.font : Fonts::Default();
  if (!font || Covers(*font, text)) return font;
  // A text the chosen face cannot draw whole is set in the first fallback face that can.
  for (const char* family : {Fonts::kFallbackFamily, Fonts::kWideFamily}) {
    std::shared_ptr<Font> fallback = Fonts::Get(family);
    if (fallback && Covers(*fallback, text)) return fallback;
  }
  return font;
}

Label::Label(std::string text, std::string name) : Element(std::move(name)), text_(std::move(text)) {}

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  MarkDirtyLayout();
}

std::vector<Label::Run> Label::ParseUnderline(std::string_view text) {
  std::vector<Run> runs;
  bool underline = false;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::string_view tag = underline ? "</u>" : "<u>";
    std::size_t next = text.find(tag, at);
    std::string_view part = text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
    if (!part.empty()) runs.push_back({std::string(part), underline});
    if (next == std::string_view::npos) break;
    underline = !underline;
    at = next + tag.size();
  }
  return runs;
}

void Label::SetRichText(RichText richText) {
  if (richText == richText_) return;
  richText_ = richText;
  MarkDirtyLayout();
}

std::vector<Label::Run> Label::Runs(std::string_view shown) const {
  if (richText_ == RichText::On) return ParseUnderline(shown);
  if (shown.empty()) return {};
  return {{std::string(shown), false}};
}

float Label::PixelScale() const {
  const Panel* owner = panel();
  return owner ? owner->scale() : 1.0f;
}

TextLayout Label::LayoutAt(std::optional<float> width, std::optional<float> height,
                           float pixelScale) const {
  return LayoutRuns(Runs(Shown()), width, height, pixelScale);
}

TextLayout Label::LayoutRuns(const std::vector<Run>& runs, std::optional<float> width,
                             std::optional<float> height, float pixelScale) const {
  const ComputedStyle& s = computed();
  std::string shown;
  for (const Run& run : runs) shown += run.text;
  std::shared_ptr<Font> font = FontFor(s, shown);
  std::vector<StyledSpan> spans;
  for (const Run& run : runs) spans.push_back({run.text, std::nullopt, std::nullopt});
  TextLayoutSettings settings;
  settings.font = font.get();
  settings.fontSize = std::max(1, static_cast<int>(std::lround(s.fontSize)));
  settings.pixelScale = pixelScale;
  bool wraps = s.whiteSpace == WhiteSpace::Normal && width;
  settings.size = {width.value_or(kUnbounded), height.value_or(kUnbounded)};
  settings.alignment = width ? s.textAlign : TextAnchor::UpperLeft;
  if (!height) {
    // Vertical alignment needs the real height; measuring only wants the lines.
    int column = static_cast<int>(settings.alignment) % 3;
    settings.alignment = static_cast<TextAnchor>(column);
  }
  settings.horizontalOverflow = wraps ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
  settings.wideBreaks = WideBreaks::Yes;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  settings.color = s.color;
  if (!font) return {};
  return TextLayouter::Layout(spans, settings);
}

std::optional<Vec2> Label::MeasureContent(std::optional<float> width) const {
  float pixelScale = PixelScale();
  const ComputedStyle& style = computed();
  std::string shown = Shown();
  const Font* font = FontFor(style, shown).get();
  bool known = unwrapped_ && unwrapped_->shown == shown && unwrapped_->richText == richText_ &&
               unwrapped_->font == font &&
               unwrapped_->fontSize == style.fontSize && unwrapped_->whiteSpace == style.whiteSpace &&
               unwrapped_->scale == pixelScale;
  if (known && (!width || *width >= unwrapped_->size.x || style.whiteSpace == WhiteSpace::NoWrap))
    return unwrapped_->size;
  Vec2 size = MeasureAt(width, pixelScale);
  if (!width) unwrapped_ = Unwrapped{shown, richText_, font, style.fontSize, style.whiteSpace, pixelScale, size};
  return size;
}

namespace {

// Text sizes measured lately, shared by all labels: screens repeat their texts ("On", "Edit").
struct MeasureKey {
  std::string text;
  bool rich;
  const Font* font;
  float fontSize;
  int whiteSpace;
  float scale;
  float width;  // -1 for none
  auto operator<=>(const MeasureKey&) const = default;
};

std::map<MeasureKey, Vec2>& TextSizes() {
  static std::map<MeasureKey, Vec2> measured;
  return measured;
}

const bool kResetRegistered = (ProcessState::AddResetHook([] { TextSizes().clear(); }), true);

}  // namespace

Vec2 Label::MeasureAt(std::optional<float> width, float pixelScale) const {
  static_cast<void>(kResetRegistered);
  const ComputedStyle& style = computed();
  std::string shown = Shown();
  MeasureKey key{shown, richText_ == RichText::On, FontFor(style, shown).get(), style.fontSize,
                 static_cast<int>(style.whiteSpace), pixelScale, width.value_or(-1.0f)};
  auto& measured = TextSizes();
  if (auto found = measured.find(key); found != measured.end()) return found->second;
  Vec2 size = MeasureUncached(width, pixelScale);
  // Bounded: a screen's texts fit many times over; a long run of changing texts starts afresh.
  if (measured.size() >= 2048) measured.clear();
  measured.emplace(std::move(key), size);
  return size;
}

Vec2 Label::MeasureUncached(std::optional<float> width, float pixelScale) const {
  TextLayout layout = LayoutAt(width, std::nullopt, pixelScale);
  float w = 0, h = 0;
  for (const LaidOutLine& line : layout.lines) {
    w = std::max(w, line.width);
    h = std::max(h, line.y + line.height);
  }
  if (layout.lines.empty()) {
    std::shared_ptr<Font> font = FontFor(computed(), "");
    if (font) h = static_cast<float>(font->LineHeight(static_cast<int>(std::lround(computed().fontSize * pixelScale))));
  }
  return {std::ceil(w) / pixelScale, std::ceil(h) / pixelScale};
}

void Label::PaintContent(PaintContext& context) {
  PaintTextIn(context, contentBox());
}

void Label::PaintTextIn(PaintContext& context, const Box& content) {
  const ComputedStyle& s = computed();
  std::string shown = Shown();
  std::shared_ptr<Font> font = FontFor(s, shown);
  if (!font) return;
  bool same = cache_.shown == shown && cache_.richText == richText_ && cache_.overflow == s.textOverflow &&
              cache_.box.width == content.width && cache_.box.height == content.height &&
              cache_.scale == context.scale && cache_.color == s.color && cache_.font == font.get() &&
              cache_.fontSize == s.fontSize && cache_.align == s.textAlign && cache_.whiteSpace == s.whiteSpace;
  if (!same) {
    cache_ = {shown, richText_, s.textOverflow, content, context.scale, s.color, font.get(), s.fontSize,
              s.textAlign, s.whiteSpace, Runs(shown), nullptr, {}};
    if (s.textOverflow == TextOverflow::Ellipsis && s.whiteSpace == WhiteSpace::NoWrap) {
      int pixelSize = std::max(1, static_cast<int>(std::lround(std::lround(s.fontSize) * context.scale)));
      cache_.runs = TextEllipsis::Fit(cache_.runs, *font, pixelSize, content.width * context.scale);
    }
    cache_.layout = LayoutRuns(cache_.runs, content.width, content.height, context.scale);
    cache_.glyphs = TextRaster::Render(cache_.layout, *font, false);
  }
  if (!cache_.glyphs) return;
  const Rect& ink = cache_.layout.inkBox;
  Box at{content.x + ink.x / context.scale, content.y + ink.y / context.scale,
         cache_.glyphs->width() / context.scale, cache_.glyphs->height() / context.scale};
  context.Picture(at, cache_.glyphs, Color::White());
  // Underlines: the layouter's pieces (a word, or one character of a script without spaces)
  // come in reading order, each from one run, so each is found in the text after the last.
  std::string text;
  std::vector<bool> underlined;
  for (const Run& run : cache_.runs) {
    text += run.text;
    underlined.insert(underlined.end(), run.text.size(), run.underline);
  }
  std::size_t from = 0;
  float thickness = std::max(1.0f, s.fontSize / 14.0f);
  for (const LaidOutLine& line : cache_.layout.lines) {
    for (const LaidOutPiece& p : line.pieces) {
      std::size_t at = text.find(p.text, from);
      if (at == std::string::npos || p.text.empty()) continue;
      from = at + p.text.size();
      if (!underlined[at]) continue;
      float y = content.y + (p.y + line.height * 0.92f) / context.scale;
      context.Fill({content.x + p.x / context.scale, y, p.width / context.scale, thickness}, s.color);
    }
  }
}

}  // namespace engine::uitk
