// How the account card fits the screen, its safe area and an on-screen keyboard: only inline
// styles change, and only when one of those changed.

#include <algorithm>
#include <cmath>

#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/screen_facts.h"
#include "engine/uitk/text_field.h"
#include "membership/shared_ui/membership_keyboard.h"
#include "membership/shared_ui/membership_safe_area.h"
#include "membership/transport/membership_text_measure.h"
#include "membership_ui/membership_account_elements.h"
#include "membership_ui/membership_account_view.h"

using engine::uitk::Element;
using engine::uitk::FlexDirection;
using engine::uitk::Length;
namespace el = account_elements;

namespace {

constexpr float kKeyboardJitter = 0.5f;

void FitField(engine::uitk::TextField& field, bool compact) {
  field.inlineStyle().fontSize = compact ? 12.0f : 15.0f;
  Element* input = field.Q(el::kInputPartName);
  // Without a separate input part only the outer font size changes. The height and padding below
  // would otherwise land on the whole field.
  if (!input || input == &field) return;
  const float height = compact ? 34.0f : 46.0f;
  input->inlineStyle().minHeight = input->inlineStyle().height = Length::Px(height);
  input->inlineStyle().fontSize = compact ? 16.0f : 17.0f;
  el::Pad(*input, compact ? 5.0f : 8.0f);
}

bool HasText(const engine::uitk::Label& label) {
  return !MembershipTextMeasure::IsBlank(label.text());
}

// The switch row is a plain box around a label and a link, so it is matched by name.
bool IsLinkRow(const Element& element) {
  return element.HasClass(el::kLinkClass) || element.name() == "account-switch-row";
}

// Walks the children from either end and skips hidden ones. With three children and fromEnd set, i
// = 0 looks at index 2. Null means the parent has no children or shows none of them.
const Element* FirstShown(const Element& parent, bool fromEnd) {
  const auto& children = parent.children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Element& child = *children[fromEnd ? children.size() - 1 - i : i];
    if (el::Shown(child)) return &child;
  }
  return nullptr;
}

// A link row at that end of the card, or the manage block whose own end is one.
bool EndsWithLinkRow(const Element& card, bool fromEnd) {
  const Element* edge = FirstShown(card, fromEnd);
  if (!edge) return false;
  if (IsLinkRow(*edge)) return true;
  if (edge->name() != "manage") return false;
  const Element* inner = FirstShown(*edge, fromEnd);
  return inner && IsLinkRow(*inner);
}

}  // namespace

// The width the layout is designed for, chosen by shape; a square counts as landscape. 1179 by
// 2556 has aspect 0.46 and gives 393, while 2732 by 2048 has 1.33 and gives 1180. The height must
// not be zero, which Fit checks first.
float MembershipAccountView::ReferenceWidth(float width, float height) {
  const float aspect = width / height;
  if (width < height) return aspect < 0.65f ? 393.0f : 820.0f;
  return aspect > 1.65f ? 852.0f : 1180.0f;
}

// Coordinates run from the bottom, so y is the lower edge. A safe area at y 34 with height 700
// ends at 734: a keyboard of 300 leaves 434 above it, one of 20 changes nothing, and one of 900
// leaves the minimum height of 1.
engine::Rect MembershipAccountView::AreaAboveKeyboard(engine::Rect safeArea, float keyboardHeight) {
  const float top = safeArea.y + safeArea.height;
  // The inner max keeps the clamp's upper bound from falling below its lower one, which std::clamp
  // requires.
  const float k = std::max(std::clamp(keyboardHeight, 0.0f, std::max(0.0f, top)), safeArea.y);
  return {safeArea.x, k, safeArea.width, std::max(1.0f, top - k)};
}

void MembershipAccountView::Update() {
  if (visible_ && panel_ && NeedsRefit()) Fit();
}

// Compares the screen with what the last completed Fit recorded. A Fit that returns early records
// nothing, so the difference stays and the next Update tries again.
bool MembershipAccountView::NeedsRefit() const {
  const auto keyboard = engine::uitk::ScreenFacts::KeyboardArea();
  return engine::uitk::ScreenFacts::Size() != lastSize_ ||
         engine::uitk::ScreenFacts::SafeArea() != lastSafe_ || keyboard != lastKeyboard_ ||
         keyboard.has_value() != lastKeyboardVisible_ ||
         std::fabs(MembershipKeyboard::Height() - lastKeyboardHeight_) > kKeyboardJitter;
}

void MembershipAccountView::Fit() {
  const engine::Vec2 size = engine::uitk::ScreenFacts::Size();
  // A zero size would divide by zero in ReferenceWidth, so it is refused before anything is
  // recorded.
  if (!safe_ || size.x <= 0 || size.y <= 0) return;
  lastSize_ = size;
  lastSafe_ = engine::uitk::ScreenFacts::SafeArea();
  lastKeyboard_ = engine::uitk::ScreenFacts::KeyboardArea();
  lastKeyboardVisible_ = lastKeyboard_.has_value();
  lastKeyboardHeight_ = MembershipKeyboard::Height();
  // The screen facts count from the top; the fitting, like the platform's safe area, from the
  // bottom.
  const engine::Rect fromBottom{lastSafe_.x, size.y - (lastSafe_.y + lastSafe_.height),
                                lastSafe_.width, lastSafe_.height};
  // With a screen 2000 high and a safe area from 120 down to 1920, the bottom-based rectangle
  // starts at 80 and keeps its height of 1800.
  FitLayout(size, fromBottom, lastKeyboardHeight_);
  ++fitCount_;
}

// Takes screen units with a bottom-based area. Dividing by the scale s turns them into panel
// units, in which the fixed inline lengths are written.
void MembershipAccountView::FitLayout(engine::Vec2 viewport, engine::Rect displaySafeArea,
                                      float keyboardHeight) {
  const float w = viewport.x, h = viewport.y;
  const bool portrait = w < h;
  const bool keyboardUp = keyboardHeight > 0;
  const float s = w / ReferenceWidth(w, h);
  panel_->SetConstantPixelSize(s);

  engine::Rect area = displaySafeArea;
  if (area.width <= 0 || area.height <= 0) area = {0, 0, w, h};
  // The keyboard is cut off after this step, so the raised lower edge is not part of what
  // Symmetric works on.
  area = MembershipSafeArea::Symmetric(area, w, h, s, MembershipSafeArea::OnAndroid());
  if (keyboardUp) area = AreaAboveKeyboard(area, keyboardHeight);
  engine::uitk::Style& safe = safe_->inlineStyle();
  safe.inset[engine::uitk::kLeft] = Length::Px(area.x / s + 20);
  // Turns the upper edge back into a distance from the top. With h 2000, an area from 80 to 1880
  // and s 2, the inset is 120 / 2 + 10 = 70.
  safe.inset[engine::uitk::kTop] = Length::Px((h - (area.y + area.height)) / s + 10);
  // The 40 and 20 are twice the side and top gaps above, so the gap is the same on opposite edges.
  // The floor of 1 keeps the size positive on tiny areas.
  safe.width = Length::Px(std::max(1.0f, area.width / s - 40));
  safe.height = Length::Px(std::max(1.0f, area.height / s - 20));

  // The same limit at which ReferenceWidth picks 852, so compact sizes go with that reference
  // width.
  const bool compact = !portrait && w / h > 1.65f;
  el::Visible(*header_, !keyboardUp);
  engine::uitk::Style& header = header_->inlineStyle();
  // In compact the header leaves the flow and becomes the last child, so it takes no height from
  // the body and can lie over it. It moves only when its index is wrong, which spares the tree a
  // reorder on every fit.
  header.position = compact ? engine::uitk::Position::Absolute : engine::uitk::Position::Relative;
  if (header_->IndexInParent() != (compact ? static_cast<int>(safe_->children().size()) - 1 : 0))
    header_->MoveTo(*safe_, compact ? -1 : 0);
  header.inset[engine::uitk::kTop] = header.inset[engine::uitk::kLeft] = Length::Px(0);
  header.width = Length::Percent(100);
  header.height = Length::Px(compact ? 36.0f : 48.0f);
  logo_->inlineStyle().width = Length::Px(compact ? 170.0f : 185.0f);
  logo_->inlineStyle().height = Length::Px(compact ? 36.0f : 43.0f);

  engine::uitk::Style& body = body_->inlineStyle();
  body.flexDirection = portrait ? FlexDirection::Column : FlexDirection::Row;
  el::Margins(*body_, compact ? 4.0f : 10.0f, compact ? 3.0f : 8.0f);
  body.justifyContent = engine::uitk::Justify::Center;

  engine::uitk::Style& welcome = welcome_->inlineStyle();
  el::Visible(*welcome_, !keyboardUp && !portrait);
  welcome.margin[engine::uitk::kRight] = Length::Px(portrait ? 0.0f : 24.0f);
  // Room for the 36-unit header, which reserves none itself in compact.
  welcome.padding[engine::uitk::kTop] = Length::Px(compact && !keyboardUp ? 44.0f : 0.0f);
  welcome.flexBasis = portrait ? Length::Auto() : Length::Px(0);
  welcome.margin[engine::uitk::kBottom] = Length::Px(portrait ? 20.0f : 0.0f);

  const float padding = keyboardUp ? 8.0f : compact ? 12.0f : 20.0f;
  engine::uitk::Style& card = card_->inlineStyle();
  // Side by side, a zero basis lets the flexGrow values alone divide the row; in portrait the
  // content sets the height.
  card.flexBasis = portrait ? Length::Auto() : Length::Px(0);
  // Keeps the card clear of the 44-unit close button, which overlies the body in compact, with 8
  // to spare.
  card.margin[engine::uitk::kRight] = Length::Px(compact && !keyboardUp && canClose_ ? 52.0f : 0.0f);
  card.width = portrait ? Length::Percent(100) : Length::Auto();
  // These three calls must keep their order. Pad resets all sides, FitCardChildren decides which
  // rows show, and FitEdgeTrim reads that visibility and then reduces the fresh padding.
  el::Pad(*card_, padding);
  FitCardChildren(compact, keyboardUp);
  FitEdgeTrim(padding, compact);
}

void MembershipAccountView::FitCardChildren(bool compact, bool keyboardUp) {
  title_->inlineStyle().fontSize = keyboardUp || compact ? 20.0f : 27.0f;
  subtitle_->inlineStyle().fontSize = compact ? 13.0f : 15.0f;
  el::Margins(*subtitle_, compact ? 3.0f : 6.0f, compact ? 6.0f : 12.0f);
  el::Visible(*subtitle_, !keyboardUp && HasText(*subtitle_));
  el::Visible(*footer_, !keyboardUp && HasText(*footer_));
  welcomeTitle_->inlineStyle().fontSize = compact ? 30.0f : 34.0f;
  el::Margins(*welcomeTitle_, compact ? 8.0f : 13.0f, compact ? 8.0f : 14.0f);
  description_->inlineStyle().fontSize = compact ? 15.0f : 17.0f;
  appIcons_->inlineStyle().margin[engine::uitk::kTop] = Length::Px(compact ? 12.0f : 22.0f);
  appIcons_->inlineStyle().height = Length::Px(compact ? 72.0f : 80.0f);

  // With the keyboard up, fields keep their full 46-unit height even in compact.
  FitField(*email_, compact && !keyboardUp);
  FitField(*password_, compact && !keyboardUp);
  // A short screen with the keyboard up puts the fields in one row to save height. Zero bases and
  // equal growth share it evenly: 612 units less the 12 gap give 300 each.
  const bool sideBySide = keyboardUp && compact && mode_ != "reset";
  credentials_->inlineStyle().flexDirection = sideBySide ? FlexDirection::Row : FlexDirection::Column;
  for (Element* part : {static_cast<Element*>(email_), passwordRow_}) {
    part->inlineStyle().flexGrow = sideBySide ? 1.0f : 0.0f;
    part->inlineStyle().flexBasis = sideBySide ? Length::Px(0) : Length::Auto();
  }
  const float emailTop = compact ? 2.0f : 5.0f;
  email_->inlineStyle().margin[engine::uitk::kRight] = Length::Px(sideBySide ? 12.0f : 0.0f);
  email_->inlineStyle().margin[engine::uitk::kTop] = Length::Px(emailTop);
  // Beside the email field the password needs the same top margin to line up; stacked, it needs a
  // gap.
  password_->inlineStyle().margin[engine::uitk::kTop] =
      Length::Px(sideBySide ? emailTop : compact ? 5.0f : 10.0f);

  engine::uitk::Style& submit = submit_->inlineStyle();
  submit.height = Length::Px(!compact ? 48.0f : keyboardUp ? 44.0f : 38.0f);
  submit.fontSize = compact ? 16.0f : 17.0f;
  submit.margin[engine::uitk::kTop] = Length::Px(compact ? 8.0f : 12.0f);
  switchRow_->inlineStyle().margin[engine::uitk::kTop] = Length::Px(compact ? 4.0f : 8.0f);
  message_->inlineStyle().fontSize = compact ? 12.0f : 13.0f;
  message_->inlineStyle().margin[engine::uitk::kTop] = Length::Px(compact ? 4.0f : 8.0f);

  for (Element* link : safe_->QueryClass(el::kLinkClass)) {
    engine::uitk::Style& style = link->inlineStyle();
    // A minimum larger than the height would win, so both are set.
    style.minHeight = style.height = Length::Px(compact ? 24.0f : 32.0f);
    style.fontSize = compact ? 12.0f : 13.0f;
    el::Margins(*link, 0, 0);
    style.padding[engine::uitk::kTop] = style.padding[engine::uitk::kBottom] = Length::Px(0);
  }

  if (keyboardUp) {
    for (Element* hidden : {static_cast<Element*>(forgot_), static_cast<Element*>(message_),
                            switchRow_, static_cast<Element*>(back_)})
      el::Visible(*hidden, false);
  } else {
    // Visibility is worked out afresh from the mode and texts, not restored, so a mode change made
    // while the keyboard was up still counts.
    el::Visible(*forgot_, mode_ == "email");
    el::Visible(*message_, HasText(*message_));
    el::Visible(*switchRow_,
                canCreate_ && mode_ != "manage" && mode_ != "add-email" && mode_ != "reset");
    el::Visible(*back_,
                mode_ == "add-email" || mode_ == "reset" || (mode_ == "email" && emailSetup_));
  }
}

// A link row is taller than its text and so brings its own empty space, which is taken off the
// card's padding: 20 - 7 = 13, or 12 - 4 = 8 in compact. The smallest result is 8 - 7 = 1, so
// padding stays positive.
void MembershipAccountView::FitEdgeTrim(float padding, bool compact) {
  const float trim = compact ? 4.0f : 7.0f;
  if (EndsWithLinkRow(*card_, false))
    card_->inlineStyle().padding[engine::uitk::kTop] = Length::Px(padding - trim);
  if (EndsWithLinkRow(*card_, true))
    card_->inlineStyle().padding[engine::uitk::kBottom] = Length::Px(padding - trim);
}
