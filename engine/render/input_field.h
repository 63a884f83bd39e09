#pragma once

#include <cstddef>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/pointer_handlers.h"
#include "engine/core/text_input_queue.h"

namespace engine {

class Text;

// A one-line text field: a tap focuses it, then typed UTF-8 text (composed CJK arrives whole)
// is appended up to the limit, backspace removes one code point (a whole emoji), Enter ends the edit, a paste
// appends the clipboard's text made one line (cut at the limit too). The caret
// blinks after the last character while focused; the placeholder shows while the text is empty.
class InputField : public Component, public IPointerClickHandler {
 public:
  static constexpr float kCaretBlinkSeconds = 0.53f;

  const std::string& text() const { return text_; }
  // Replaces the text, cleaned and cut to the limit, without ending an edit.
  void SetText(std::string text);
  // In code points; 0 means no limit.
  std::size_t characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(std::size_t limit);
  void SetTextComponent(Text* text);
  void SetPlaceholder(GameObject* placeholder);
  bool isFocused() const { return focused_; }

  void ActivateInputField();
  void DeactivateInputField();

  // Raised when a tap focuses the field.
  Signal<>& onSelect() { return onSelect_; }
  Signal<const std::string&>& onValueChanged() { return onValueChanged_; }
  // Raised when an edit ends, by Enter or by the field losing focus.
  Signal<const std::string&>& onEndEdit() { return onEndEdit_; }

  void OnPointerClick(const PointerEventData& eventData) override;
  void Update() override;
  void OnDisable() override;

 private:
  void Apply(const TextInputEvent& event);
  void Append(const std::string& typed);
  void Show();

  std::string text_;
  std::size_t characterLimit_ = 0;
  Ref<Text> textComponent_;
  Ref<GameObject> placeholder_;
  bool focused_ = false;
  float focusedAt_ = 0.0f;
  Signal<> onSelect_;
  Signal<const std::string&> onValueChanged_;
  Signal<const std::string&> onEndEdit_;
};

}  // namespace engine
