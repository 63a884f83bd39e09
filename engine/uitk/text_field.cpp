#include "engine/uitk/text_field.h"

#include "engine/core/text_input_queue.h"
#include "engine/platform/clipboard.h"

#include <algorithm>
#include <cmath>

#include "engine/render/text_clusters.h"
#include "engine/uitk/paint_context.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/utf_text.h"

namespace engine::uitk {

// The box showing the value (or its mask) and, while the field has focus, the caret. The text
// stays on one line inside the box and slides sideways to keep the caret in view; without the
// focus it shows from its start.
class TextField::Input : public Label {
 public:
  explicit Input(TextField& field) : Label("", "text-input"), field_(field) {
    inlineStyle().whiteSpace = WhiteSpace::NoWrap;
    SetRichText(RichText::Off);  // what is typed is shown as typed
  }
  std::string_view typeName() const override { return "TextInput"; }

  void PaintContent(PaintContext& context) override {
    const ComputedStyle& s = computed();
    std::shared_ptr<Font> font = FontFor(s, Shown());
    if (!font) return;
    // The size the layouter sets the glyphs at, so the caret meets them.
    int pixelSize = std::max(1, static_cast<int>(std::lround(std::lround(s.fontSize) * context.scale)));
    auto width = [&](std::string_view text) { return font->MeasureWidth(text, pixelSize) / context.scale; };
    const Panel* owner = panel();
    bool focused = owner && owner->focused() == &field_;
    float caretWidth = std::max(1.0f, 1.5f / context.scale);
    float caretX = focused ? width(Prefix(field_.caret())) : 0.0f;
    float textWidth = width(Shown());
    Box content = contentBox();
    KeepInView(caretX, caretWidth, textWidth + caretWidth, content.width);
    // Cut at the sides of the content box only: a tall line's descenders may reach into the padding.
    Box border = worldBox();
    float top = border.y + s.borderWidth[kTop];
    PaintContext clipped = context.ClippedTo(
        {content.x, top, content.width, border.height - s.borderWidth[kTop] - s.borderWidth[kBottom]});
    Box line{content.x - scroll_, content.y, std::max(content.width, textWidth), content.height};
    PaintTextIn(clipped, line);
    if (focused)
      clipped.Fill({line.x + caretX, content.y, caretWidth, font->LineHeight(pixelSize) / context.scale}, s.color);
  }

 protected:
  std::string Shown() const override { return Prefix(field_.value().size()); }

 private:
  // Slides the least that shows [x, x + width), within the line's `extent`.
  void KeepInView(float x, float width, float extent, float visible) {
    scroll_ = std::max(std::min(scroll_, x), x + width - visible);
    scroll_ = std::max(0.0f, std::min(scroll_, extent - visible));
  }

  // What shows of the value up to byte `end`: the text itself, or one dot per code point.
  std::string Prefix(std::size_t end) const {
    std::string_view value = std::string_view(field_.value()).substr(0, end);
    if (!field_.isPassword()) return std::string(value);
    std::string dots;
    for (int i = UtfText::CodePoints(value); i > 0; --i) dots += kMask;
    return dots;
  }

  TextField& field_;
  float scroll_ = 0;
};

TextField::TextField(std::string label, std::string name) : Element(std::move(name)) {
  SetFocusable(true);
  labelElement_ = Add<Label>(std::move(label), "label");
  input_ = Add<Input>(*this);
  inlineStyle().flexDirection = FlexDirection::Column;
}

void TextField::SetValue(std::string value) {
  std::string before = value_;
  value_ = maxLength_ < 0 ? std::move(value) : std::string(UtfText::PrefixWithin(value, maxLength_));
  caret_ = anchor_ = value_.size();
  Changed(std::move(before));
}

void TextField::SetMaxLength(int units) {
  maxLength_ = units;
  if (maxLength_ >= 0 && UtfText::Utf16Length(value_) > maxLength_) SetValue(value_);
}

void TextField::SetPassword(bool password) {
  password_ = password;
  ShowValue();
}

void TextField::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = std::min(anchor, value_.size());
  caret_ = std::min(caret, value_.size());
  input_->MarkDirtyRepaint();
}

std::string TextField::selectedText() const {
  auto [from, to] = std::minmax(anchor_, caret_);
  return value_.substr(from, to - from);
}

void TextField::DefaultAction(UiEvent& event) {
  if (!enabledInHierarchy()) return;
  if (event.type == EventType::TextInput) Insert(event.text);
  if (event.type == EventType::KeyDown) Key(event);
  if (event.type == EventType::FocusIn || event.type == EventType::FocusOut) {
    // The window turns the system's text input (and its composition window) on while a field
    // has the focus.
    TextInputQueue::SetWanted(event.type == EventType::FocusIn);
    input_->MarkDirtyRepaint();
  }
}

void TextField::Insert(std::string_view text) {
  std::string before = value_;
  auto [from, to] = std::minmax(anchor_, caret_);
  std::string rest = value_.substr(0, from) + value_.substr(to);
  std::string_view fitting = text;
  if (maxLength_ >= 0)
    fitting = UtfText::PrefixWithin(text, std::max(0, maxLength_ - UtfText::Utf16Length(rest)));
  value_ = rest.substr(0, from) + std::string(fitting) + rest.substr(from);
  caret_ = anchor_ = from + fitting.size();
  Changed(std::move(before));
}

void TextField::Erase(std::size_t from, std::size_t to) {
  std::string before = value_;
  value_.erase(from, to - from);
  caret_ = anchor_ = from;
  Changed(std::move(before));
}

void TextField::Key(UiEvent& event) {
  // The keys a field edits with are its own: they do not also scroll a view around it.
  static constexpr engine::uitk::Key kOwn[] = {Key::Backspace, Key::Delete, Key::Left, Key::Right,
                                               Key::Home, Key::End, Key::Space, Key::Paste};
  if (std::find(std::begin(kOwn), std::end(kOwn), event.key) != std::end(kOwn)) event.StopPropagation();
  bool selection = anchor_ != caret_;
  auto [from, to] = std::minmax(anchor_, caret_);
  switch (event.key) {
    case Key::Paste:
      Insert(Clipboard::PasteText());
      break;
    case Key::Backspace:
      if (selection) Erase(from, to);
      else if (caret_ > 0) Erase(TextClusters::PreviousStop(value_, caret_), caret_);
      break;
    case Key::Delete:
      if (selection) Erase(from, to);
      else if (caret_ < value_.size()) Erase(caret_, TextClusters::NextStop(value_, caret_));
      break;
    case Key::Left:
    case Key::Right:
    case Key::Home:
    case Key::End: {
      std::size_t moved = event.key == Key::Left    ? TextClusters::PreviousStop(value_, caret_)
                          : event.key == Key::Right ? TextClusters::NextStop(value_, caret_)
                          : event.key == Key::Home  ? 0
                                                    : value_.size();
      if (!event.shift && selection && (event.key == Key::Left || event.key == Key::Right))
        moved = event.key == Key::Left ? from : to;
      Select(event.shift ? anchor_ : moved, moved);
      break;
    }
    default:
      break;
  }
}

void TextField::Changed(std::string before) {
  ShowValue();
  if (before != value_) ValueChanged.Emit(value_);
}

void TextField::ShowValue() {
  input_->MarkDirtyLayout();
}

}  // namespace engine::uitk
