#include "engine/render/input_field.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/text_input_queue.h"
#include "engine/platform/clipboard.h"
#include "engine/render/text.h"
#include "engine/render/text_clusters.h"
#include "engine/render/utf8_text.h"

namespace engine {

void InputField::SetText(std::string text) {
  std::string clean = utf8::Sanitised(text);
  if (characterLimit_ > 0) clean = utf8::FirstCodePoints(clean, characterLimit_);
  if (clean == text_) {
    Show();
    return;
  }
  text_ = std::move(clean);
  Show();
  onValueChanged_.Emit(text_);
}

void InputField::SetCharacterLimit(std::size_t limit) {
  characterLimit_ = limit;
  SetText(text_);
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  Show();
}

void InputField::SetPlaceholder(GameObject* placeholder) {
  placeholder_ = placeholder;
  Show();
}

void InputField::ActivateInputField() {
  if (focused_) return;
  focused_ = true;
  focusedAt_ = Time::unscaledTime();
  TextInputQueue::SetWanted(true);
  Show();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  TextInputQueue::SetWanted(false);
  Show();
  onEndEdit_.Emit(text_);
}

void InputField::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (focused_) return;
  ActivateInputField();
  onSelect_.Emit();
}

void InputField::Update() {
  if (!focused_) return;
  for (const TextInputEvent& event : TextInputQueue::TakeAll()) {
    Apply(event);
    if (!focused_) break;
  }
  Show();
}

void InputField::OnDisable() {
  DeactivateInputField();
}

void InputField::Apply(const TextInputEvent& event) {
  switch (event.kind) {
    case TextInputEvent::Kind::Text:
      Append(event.text);
      break;
    case TextInputEvent::Kind::Backspace:
      if (text_.empty()) break;
      text_.resize(TextClusters::PreviousStop(text_, text_.size()));
      onValueChanged_.Emit(text_);
      break;
    case TextInputEvent::Kind::Submit:
      DeactivateInputField();
      break;
    case TextInputEvent::Kind::Paste:
      Append(Clipboard::PasteText());
      break;
  }
}

void InputField::Append(const std::string& typed) {
  std::string clean = utf8::Sanitised(typed);
  if (characterLimit_ > 0) {
    const std::size_t used = utf8::CodePointCount(text_);
    if (used >= characterLimit_) return;
    clean = utf8::FirstCodePoints(clean, characterLimit_ - used);
  }
  if (clean.empty()) return;
  text_ += clean;
  onValueChanged_.Emit(text_);
}

void InputField::Show() {
  if (placeholder_) placeholder_->SetActive(text_.empty() && !focused_);
  if (!textComponent_) return;
  const float blink = std::fmod(Time::unscaledTime() - focusedAt_, 2 * kCaretBlinkSeconds);
  const bool caretShown = focused_ && blink < kCaretBlinkSeconds;
  // Rich-text marks typed by a child must show as typed, never as markup.
  textComponent_->SetSupportRichText(false);
  textComponent_->SetText(caretShown ? text_ + "|" : text_);
}

}  // namespace engine
