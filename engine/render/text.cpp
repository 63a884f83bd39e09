#include "engine/render/text.h"

#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/fonts.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_raster.h"

namespace engine {

float Text::PixelScale(const Canvas* canvas) const {
  if (!canvas) return 1.0f;
  Vec2 origin = canvas->WorldToScreen(transform().TransformPoint({0, 0, 0}));
  Vec2 up = canvas->WorldToScreen(transform().TransformPoint({0, 1, 0}));
  // Rounded so that a moving camera's float noise does not set the text again every frame.
  return std::round((up - origin).Length() * 1000.0f) / 1000.0f;
}

Text::Key Text::CurrentKey(float pixelScale) {
  Rect rect = transform().rect();
  return {text_,
          usedFont_.get(),
          fontSize_,
          alignment_,
          supportRichText_,
          bestFit_,
          minSize_,
          maxSize_,
          horizontalOverflow_,
          verticalOverflow_,
          lineSpacing_,
          color().r,
          color().g,
          color().b,
          pixelScale,
          {rect.width, rect.height}};
}

void Text::Refresh(float pixelScale) {
  usedFont_ = font_ ? font_ : Fonts::Default();
  Key key = CurrentKey(pixelScale);
  if (key_ == key) return;
  key_ = key;
  layoutScale_ = pixelScale;
  glyphsStale_ = true;
  shadowStale_ = true;
  glyphs_.reset();
  shadowGlyphs_.reset();
  std::vector<StyledSpan> spans =
      supportRichText_ ? RichText::Parse(text_) : std::vector<StyledSpan>{{text_, {}, {}}};
  TextLayoutSettings settings;
  settings.font = usedFont_.get();
  settings.fontSize = fontSize_;
  settings.pixelScale = pixelScale;
  settings.size = key.size;
  settings.alignment = alignment_;
  settings.horizontalOverflow = horizontalOverflow_;
  settings.verticalOverflow = verticalOverflow_;
  settings.lineSpacing = lineSpacing_;
  settings.bestFit = bestFit_;
  settings.minSize = minSize_;
  settings.maxSize = maxSize_;
  settings.color = color();
  layout_ = TextLayouter::Layout(spans, settings);
}

const TextLayout& Text::layout() {
  Refresh(PixelScale(canvas()));
  return layout_;
}

void Text::AppendLayer(DrawList& list, const UiDrawContext& context,
                       const std::shared_ptr<Texture>& texture, Vec2 offset, Color tint) const {
  if (!texture) return;
  Rect rect = transform().rect();
  const Rect& box = layout_.inkBox;
  float width = texture->width() / layoutScale_;
  float height = texture->height() / layoutScale_;
  Rect local{rect.x + box.x / layoutScale_ + offset.x,
             rect.y + rect.height - box.y / layoutScale_ - height + offset.y, width, height};
  AppendLocalQuad(list, context, Corners(local), texture, kWholeTexture, tint);
}

void Text::AppendTo(DrawList& list, const UiDrawContext& context) {
  float pixelScale = PixelScale(&context.canvas);
  if (pixelScale <= 0.0f || text_.empty()) return;
  Refresh(pixelScale);
  if (!usedFont_ || layout_.inkBox.width <= 0.0f) return;
  if (glyphsStale_) {
    glyphs_ = TextRaster::Render(layout_, *usedFont_, false);
    glyphsStale_ = false;
    ++renderCount_;
  }
  Color tint = stateTint();
  float alpha = color().a * tint.a;
  if (shadow_) {
    if (shadowStale_) {
      shadowGlyphs_ = TextRaster::Render(layout_, *usedFont_, true);
      shadowStale_ = false;
    }
    Color shade = shadow_->color;
    AppendLayer(list, context, shadowGlyphs_, shadow_->distance,
                {shade.r, shade.g, shade.b, shade.a * alpha});
  }
  AppendLayer(list, context, glyphs_, {0, 0}, {tint.r, tint.g, tint.b, alpha});
}

}  // namespace engine
