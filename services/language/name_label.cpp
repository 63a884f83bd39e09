#include "services/language/name_label.h"

#include "engine/core/game_object.h"
#include "engine/render/text.h"
#include "engine/render/text_layouter.h"
#include "engine/render/text_clusters.h"
#include "services/language/language_fonts.h"

NameLabel* NameLabel::On(engine::Text* text, int minSize) {
  if (!text) return nullptr;
  auto* label = text->gameObject().GetComponent<NameLabel>();
  if (!label) label = text->gameObject().AddComponent<NameLabel>();
  label->text_ = text;
  const int size = text->resizeTextForBestFit() ? text->resizeTextMaxSize() : text->fontSize();
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMaxSize(size);
  text->SetResizeTextMinSize(minSize);
  // One line, so that best fit shrinks a long name instead of breaking it.
  text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  LanguageFonts::UseForName(text);
  return label;
}

void NameLabel::SetName(std::string name) {
  name_ = std::move(name);
  if (text_) text_->SetText(name_);
  fittedWidth_ = -1.0f;
  Fit();
}

void NameLabel::Fit() {
  engine::Text* text = text_.get();
  if (!text) return;
  const float width = text->transform().rect().width;
  if (width == fittedWidth_ && fittedName_ == name_) return;
  fittedWidth_ = width;
  fittedName_ = name_;
  text->SetText(name_);
  // Each cut is laid out as it will be drawn; a name is at most a few dozen characters.
  std::string shown = name_;
  while (!text->layout().fits && !shown.empty()) {
    shown.resize(engine::TextClusters::PreviousStop(shown, shown.size()));
    text->SetText(shown + kEllipsis);
  }
}
