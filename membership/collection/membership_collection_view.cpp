/*
 * Draws the app strip and moves it when it does not fit. Attaching subscribes to collection and
 * language changes and makes sure the collection runtime exists; those events and size changes all
 * lead to Render. Render compares a key of what would be shown with the last one drawn, and
 * rebuilds the tiles on a single track element only when they differ. A strip that is too long
 * gets two copies of its tiles, and a timer slides the track by an offset that wraps after one
 * copy. The offset survives rebuilding and detaching, so movement carries on from where it was.
 */
#include "membership/collection/membership_collection_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/uitk/button.h"
#include "engine/uitk/image_element.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/utf_text.h"
#include "membership/accounts/membership_text.h"
#include "membership/collection/membership_collection_policy.h"
#include "membership/collection/membership_collection_runtime.h"
#include "membership/membership_runtime.h"

namespace {

namespace ui = engine::uitk;
using ui::Length;

constexpr engine::Color kNameInk{0.1f, 0.27f, 0.34f, 1};
constexpr engine::Color kTaglineInk{0.36f, 0.47f, 0.54f, 1};
constexpr engine::Color kTileBorder{0.84f, 0.89f, 0.93f, 1};
constexpr engine::Color kLetterBackground{0.88f, 0.83f, 0.97f, 1};
constexpr float kListRowMin = 44;
constexpr float kListRowMax = 64;

// The sizes of a row's tiles for its height.
struct RowSizes {
  float icon;
  float tileWidth;
  float gap;
  bool labelled;
};

// Names need both the shown setting and the regular size. The 34 and 6 taken from the height are
// the label height and top margin DrawRow uses, so they must change together. A height of 100
// gives a 60-point icon in a 92-point tile; a height of 140 gives 100 for both.
RowSizes RowSizesFor(const MembershipCollectionLook& look, float height) {
  using Look = MembershipCollectionLook;
  if (look.names == Look::Names::Shown && look.size == Look::Size::Regular) {
    const float icon = std::clamp(height - 34 - 6, 20.0f, 120.0f);
    return {.icon = icon, .tileWidth = std::max(icon, 92.0f), .gap = 18, .labelled = true};
  }
  const float icon = std::clamp(height, 20.0f, 160.0f);
  return {.icon = icon,
          .tileWidth = icon,
          .gap = look.size == Look::Size::Compact ? 12.0f : 22.0f,
          .labelled = false};
}

// Under the default floating-point rounding mode halves go to the even neighbour: 2.5 becomes 2
// and 3.5 becomes 4.
float RoundHalfEven(float value) {
  return std::nearbyint(value);
}

void Place(ui::Element& element, float left, float top, float width, float height) {
  ui::Style& style = element.inlineStyle();
  style.position = ui::Position::Absolute;
  style.inset[ui::kLeft] = Length::Px(left);
  style.inset[ui::kTop] = Length::Px(top);
  style.width = Length::Px(width);
  style.height = Length::Px(height);
}

// Removes the spacing and border a button may bring with it, so button tiles and plain tiles fill
// the same computed box.
void Bare(ui::Element& element) {
  ui::Style& style = element.inlineStyle();
  for (int edge = 0; edge < 4; ++edge) {
    style.margin[edge] = Length::Px(0);
    style.padding[edge] = Length::Px(0);
    style.borderWidth[edge] = 0;
  }
  style.backgroundColor = engine::Color::Clear();
}

void Rounded(ui::Style& style, float radius) {
  style.borderRadius = {radius, radius, radius, radius};
}

ui::Label* AddText(ui::Element& parent, const std::string& text, std::string name, float size,
                   engine::Color color) {
  auto* label = parent.Add<ui::Label>(text, std::move(name));
  // Names and taglines can come from a downloaded document, so any markup in them is shown as
  // plain characters.
  label->SetRichText(ui::RichText::Off);
  ui::Style& style = label->inlineStyle();
  // Lets a tap on the text reach the tile beneath it.
  style.picking = ui::Picking::Ignore;
  style.fontSize = size;
  style.color = color;
  style.overflow = ui::Overflow::Hidden;
  MembershipText::Apply(label, false);
  return label;
}

// Cuts at a character boundary, since a first letter such as "É" takes more than one byte in
// UTF-8.
std::string FirstCharacter(const std::string& text) {
  return text.substr(0, ui::UtfText::Next(text, 0));
}

std::string CurrentAppId() {
  return MembershipRuntime::AppId().value_or("");
}

}  // namespace

MembershipCollectionView::MembershipCollectionView(MembershipCollectionLook look, OpenApp openApp)
    : Element("membership-app-collection"), look_(look), openApp_(std::move(openApp)) {
  // Clips the track, which reaches past the strip's edge while looping.
  inlineStyle().overflow = ui::Overflow::Hidden;
  inlineStyle().flexShrink = 0;
  RegisterCallback(ui::EventType::AttachToPanel, [this](ui::UiEvent&) { OnAttached(); });
  RegisterCallback(ui::EventType::DetachFromPanel, [this](ui::UiEvent&) { OnDetached(); });
  RegisterCallback(ui::EventType::GeometryChanged, [this](ui::UiEvent& event) {
    // The moving track reports its own changes; only the strip's size matters here.
    if (event.target == this) Render();
  });
  Render();
}

// The subscribed handler captures this view, so it must not remain registered after the view is
// gone.
MembershipCollectionView::~MembershipCollectionView() {
  if (changedSubscription_ != 0)
    MembershipCollectionRuntime::UnsubscribeChanged(changedSubscription_);
}

// Subscribes before Ensure, so a change raised while a refresh starts is not missed. Zero means no
// subscription, which keeps a repeated attach from registering twice.
void MembershipCollectionView::OnAttached() {
  if (changedSubscription_ == 0) {
    changedSubscription_ = MembershipCollectionRuntime::SubscribeChanged([this] { Render(); });
  }
  languageChanged_ = MembershipText::Changed().ConnectScoped([this] { Render(); });
  MembershipCollectionRuntime::Ensure();
  Render();
}

void MembershipCollectionView::OnDetached() {
  if (changedSubscription_ != 0)
    MembershipCollectionRuntime::UnsubscribeChanged(changedSubscription_);
  changedSubscription_ = 0;
  languageChanged_.Disconnect();
  // The element's timers stop with its panel, so the next attach draws again and scrolls on
  // from the same offset.
  scroll_ = 0;
  // Key never returns an empty string, so the next Render cannot mistake the old drawing for a
  // current one and skip restarting the timer.
  drawn_.clear();
}

// Before the first layout the inline pixel sizes stand in for the box. Other units count as 0,
// which makes Render wait for a real size.
engine::Vec2 MembershipCollectionView::SizeHint() const {
  const ui::Box& box = layoutBox();
  if (box.width > 0 && box.height > 0) return {box.width, box.height};
  const auto pixels = [](const std::optional<Length>& length) {
    return length && length->unit == Length::Unit::Px ? length->value : 0.0f;
  };
  return {pixels(inlineStyleRead().width), pixels(inlineStyleRead().height)};
}

std::string MembershipCollectionView::Key(const std::vector<MembershipCollectionApp>& apps,
                                          engine::Vec2 size) const {
  // Rounded sizes keep tiny layout changes from rebuilding the tiles: widths of 319.8 and 320.3
  // both give 320.
  std::string key = std::to_string(static_cast<long>(RoundHalfEven(size.x))) + "x" +
                    std::to_string(static_cast<long>(RoundHalfEven(size.y))) + ":" +
                    MembershipText::Language() + ":";
  for (std::size_t i = 0; i < apps.size(); ++i) {
    // Whether the icon is there is part of the key, so an icon that arrives shows at once.
    const bool loaded = MembershipCollectionRuntime::Icon(apps[i]) != nullptr;
    key += (i > 0 ? "," : "") + apps[i].id + "/" + apps[i].iconSha256 + (loaded ? "/i" : "");
  }
  return key;
}

void MembershipCollectionView::Render() {
  const std::vector<MembershipCollectionApp> apps = MembershipCollectionPolicy::WithCurrentApp(
      MembershipCollectionRuntime::Current().apps, CurrentAppId());
  const engine::Vec2 size = SizeHint();
  std::string key = Key(apps, size);
  // A strip without children is never skipped, so one that had no room or no apps tries again even
  // with the same key.
  if (key == drawn_ && !children().empty()) return;
  drawn_ = std::move(key);
  // The timer stops before its track is destroyed, and the pointer is reset after Clear because
  // the element tree owned the track. Ticks must not find the old one.
  StopScroll();
  Clear();
  track_ = nullptr;
  if (size.x <= 0 || size.y <= 0 || apps.empty()) return;
  if (look_.form == MembershipCollectionLook::Form::List) {
    DrawList(apps, size);
  } else {
    DrawRow(apps, size);
  }
}

// The tile is a button only if all conditions below hold; otherwise it is a plain element that
// ignores the pointer. Tiles of the second copy get "-loop" in their names so that they can be
// told apart.
ui::Element* MembershipCollectionView::AddTile(const MembershipCollectionApp& app, int copy,
                                               std::string tooltip, std::string_view styleClass) {
  std::string name = "collection-app-" + app.id + (copy > 0 ? "-loop" : "");
  const std::optional<std::string> link = app.StoreUrl();
  ui::Element* tile = nullptr;
  if (openApp_ && !app.CurrentAppStandIn && link) {
    auto* button = track_->Add<ui::Button>("", std::move(name));
    // The link is copied into the handler because the local value ends with this call.
    button->Clicked.Connect([this, url = *link] { openApp_(url); });
    tile = button;
  } else {
    tile = track_->Add<ui::Element>(std::move(name));
    tile->inlineStyle().picking = ui::Picking::Ignore;
  }
  if (!styleClass.empty()) tile->AddClass(std::string(styleClass));
  tile->SetTooltip(std::move(tooltip));
  Bare(*tile);
  return tile;
}

// With eight apps, a height of 64 and no names, icons are 64, the gap 22, the pitch 86 and the
// content 8 * 86 - 22 = 666 points. A width of 700 centres the row at 17; a width of 400 makes it
// loop with 16 tiles.
void MembershipCollectionView::DrawRow(const std::vector<MembershipCollectionApp>& apps,
                                       engine::Vec2 size) {
  const RowSizes sizes = RowSizesFor(look_, size.y);
  const int count = static_cast<int>(apps.size());
  const float pitch = sizes.tileWidth + sizes.gap;
  const float content = pitch * count - sizes.gap;
  // The half point absorbs layout rounding, so a row that misses by a fraction stays still.
  const bool loops = size.x + 0.5f < content;
  // When the first copy has moved out by its full length, the second stands exactly where the
  // first began, so the wrap cannot be seen. One copy is longer than the strip, so two cover it at
  // any offset.
  const int tiles = loops ? 2 * count : count;

  track_ = Add<ui::Element>("collection-track");
  track_->inlineStyle().picking = ui::Picking::Ignore;
  const float trackLeft = loops || AlignStart() ? 0.0f : (size.x - content) / 2;
  Place(*track_, trackLeft, 0, pitch * tiles, size.y);
  for (int i = 0; i < tiles; ++i) {
    const MembershipCollectionApp& app = apps[i % count];
    ui::Element* tile = AddTile(app, i / count, MembershipText::T(app.name), "");
    Place(*tile, pitch * i, 0, sizes.tileWidth, size.y);
    tile->inlineStyle().alignItems = ui::Align::Center;
    tile->inlineStyle().justifyContent =
        sizes.labelled ? ui::Justify::FlexStart : ui::Justify::Center;
    tile->Add(CreateIconTile(app, sizes.icon));
    if (!sizes.labelled) continue;
    ui::Label* label =
        AddText(*tile, MembershipText::T(app.name), "collection-app-name", 13, kNameInk);
    ui::Style& style = label->inlineStyle();
    style.width = Length::Px(sizes.tileWidth);
    style.height = Length::Px(34);
    style.margin[ui::kTop] = Length::Px(6);
    style.textAlign = engine::TextAnchor::UpperCenter;
    style.whiteSpace = ui::WhiteSpace::Normal;
  }
  // The loop length includes the gap after the last tile, unlike the content width; without it the
  // tiles would jump by one gap at each wrap.
  if (loops) StartScroll({.length = pitch * count, .horizontal = true, .speed = kRowSpeed});
}

void MembershipCollectionView::DrawList(const std::vector<MembershipCollectionApp>& apps,
                                        engine::Vec2 size) {
  const int count = static_cast<int>(apps.size());
  // Loops only when rows of the smallest height do not fit. Five apps in 300 points need 220 and
  // stay still with 60-point rows; ten need 440 and loop.
  const bool loops = count * kListRowMin > size.y + 0.5f;
  float row = ListRowFor(size.y, count);
  if (loops) {
    const int capacity = ListCapacity(size.y, count);
    // For ten apps in 300 points the capacity is 4, and 300 / 4 = 75 is limited to 64. In a strip
    // 50 points high the capacity is 1 and the row takes the full 50.
    row = std::clamp(capacity < 2 ? size.y : size.y / capacity, kListRowMin, kListRowMax);
  }
  const int rows = loops ? 2 * count : count;
  // Grows the name from 15 to 17 points with the row height: a row of 44 gives 15, one of 54 gives
  // 16 and one of 64 gives 17.
  const float nameSize =
      RoundHalfEven(15 + 2 * std::clamp((row / kListRowMax - 0.69f) / 0.31f, 0.0f, 1.0f));
  // Rows below 54.4 points use the smaller tagline and drop the gap above it so that both lines
  // fit.
  const bool tight = row / kListRowMax < 0.85f;
  const float taglineSize = tight ? 12.0f : 13.0f;
  const float taglineGap = tight ? 0.0f : 2.0f;

  track_ = Add<ui::Element>("collection-track");
  track_->inlineStyle().picking = ui::Picking::Ignore;
  Place(*track_, 0, 0, size.x, row * rows);
  for (int i = 0; i < rows; ++i) {
    const MembershipCollectionApp& app = apps[i % count];
    ui::Element* line = AddTile(app, i / count, app.name, "collection-row");
    Place(*line, 0, row * i, size.x, row);
    ui::Style& lineStyle = line->inlineStyle();
    lineStyle.flexDirection = ui::FlexDirection::Row;
    lineStyle.alignItems = ui::Align::Center;
    lineStyle.justifyContent = ui::Justify::FlexStart;

    ui::Element* icon = line->Add(CreateIconTile(app, row - 12));
    icon->inlineStyle().margin[ui::kRight] = Length::Px(12);
    icon->inlineStyle().flexShrink = 0;

    auto* text = line->Add<ui::Element>("collection-row-text");
    ui::Style& textStyle = text->inlineStyle();
    textStyle.picking = ui::Picking::Ignore;
    textStyle.flexGrow = 1;
    textStyle.flexShrink = 1;
    // What remains after the icon and its margin: 320 - 52 - 12 = 256 for a 64-point row. The
    // fixed width is what lets long text end in an ellipsis.
    textStyle.width = Length::Px(size.x - (row - 12) - 12);
    textStyle.justifyContent = ui::Justify::Center;
    for (auto [shown, name, fontSize, color, gap] :
         {std::tuple{app.name, "collection-row-name", nameSize, kNameInk, 0.0f},
          std::tuple{app.tagline, "collection-row-tagline", taglineSize, kTaglineInk,
                     taglineGap}}) {
      // An empty tagline adds no label, which leaves the name centred alone.
      if (shown.empty()) continue;
      ui::Label* label = AddText(*text, MembershipText::T(shown), name, fontSize, color);
      label->inlineStyle().textAlign = engine::TextAnchor::MiddleLeft;
      label->inlineStyle().whiteSpace = ui::WhiteSpace::NoWrap;
      label->inlineStyle().textOverflow = ui::TextOverflow::Ellipsis;
      label->inlineStyle().margin[ui::kTop] = Length::Px(gap);
    }
  }
  if (loops) StartScroll({.length = row * count, .horizontal = false, .speed = kListSpeed});
}

// The tile is returned without a parent and the caller takes ownership. Radii and letter size
// scale with the tile, while border and inset are fixed, so the size must be well above 8; the
// callers here pass at least 20.
std::unique_ptr<ui::Element> MembershipCollectionView::CreateIconTile(
    const MembershipCollectionApp& app, float size) {
  auto tile = std::make_unique<ui::Element>("collection-icon-tile");
  ui::Style& style = tile->inlineStyle();
  style.picking = ui::Picking::Ignore;
  style.width = Length::Px(size);
  style.height = Length::Px(size);
  style.backgroundColor = engine::Color::White();
  Rounded(style, 0.24f * size);
  style.borderWidth = {1, 1, 1, 1};
  style.borderColor = kTileBorder;
  style.alignItems = ui::Align::Center;
  style.justifyContent = ui::Justify::Center;

  auto* clip = tile->Add<ui::Element>("collection-icon-clip");
  ui::Style& clipStyle = clip->inlineStyle();
  clipStyle.picking = ui::Picking::Ignore;
  clipStyle.width = Length::Px(size - 8);
  clipStyle.height = Length::Px(size - 8);
  // Cuts the picture to the rounded corners, which are tighter than the tile's: 9 against 12
  // points for a tile of 50.
  clipStyle.overflow = ui::Overflow::Hidden;
  Rounded(clipStyle, 0.18f * size);
  if (std::shared_ptr<const engine::Texture> texture = MembershipCollectionRuntime::Icon(app)) {
    auto* image = clip->Add<ui::ImageElement>("collection-icon-image");
    image->SetTexture(std::move(texture));
    image->inlineStyle().picking = ui::Picking::Ignore;
    image->inlineStyle().width = Length::Percent(100);
    image->inlineStyle().height = Length::Percent(100);
    return tile;
  }
  clipStyle.backgroundColor = kLetterBackground;
  clipStyle.alignItems = ui::Align::Stretch;
  ui::Label* letter =
      AddText(*clip, FirstCharacter(app.name), "collection-icon-letter", 0.5f * size, kNameInk);
  letter->inlineStyle().textAlign = engine::TextAnchor::MiddleCenter;
  letter->inlineStyle().flexGrow = 1;
  return tile;
}

// An empty list gets the largest row, which avoids dividing by zero. Ten rows in 300 points come
// to 30 each and are raised to 44, so the result alone does not mean they fit.
float MembershipCollectionView::ListRowFor(float height, int count) {
  if (count <= 0) return kListRowMax;
  return std::clamp(height / count, kListRowMin, kListRowMax);
}

// Returns the count itself when all rows fit at their smallest height. Otherwise it counts
// full-height rows: ten apps in 280 points would allow 4, but the space kept free reduces that to
// 3.
int MembershipCollectionView::ListCapacity(float height, int count) {
  if (count > 0 && count * kListRowMin <= height + 0.5f) return count;
  const int fits = std::max(1, static_cast<int>(std::floor(height / kListRowMax)));
  if (fits >= count) return fits;
  // A looping list keeps 32 points free for the next row sliding in.
  return std::max(1, static_cast<int>(std::floor((height - 32) / kListRowMax)));
}

void MembershipCollectionView::StartScroll(Span span) {
  span_ = span;
  // Restarting the clock keeps the time since the previous scroll out of the first step. The
  // offset is then applied at once, so a rebuilt track does not show its start until the first
  // tick.
  scrollClock_ = engine::Time::realtimeSinceStartup();
  ApplyOffset();
  scroll_ = Repeat(kTickSeconds, [this] { Tick(); });
}

void MembershipCollectionView::StopScroll() {
  if (scroll_ != 0) StopTimer(scroll_);
  scroll_ = 0;
  // A zero length also turns Tick and ApplyOffset into no-ops and keeps them from taking a
  // remainder by zero.
  span_ = {};
}

void MembershipCollectionView::Tick() {
  if (!panel() || span_.length <= 0) return;
  const double now = engine::Time::realtimeSinceStartup();
  // A pause or a stall never makes the strip jump.
  const float dt = static_cast<float>(std::clamp(now - scrollClock_, 0.0, 0.1));
  scrollClock_ = now;
  // The stored offset stays unrounded because a list moves only 12 * 0.016 = 0.192 points per
  // tick, and rounding here could hold it still. For a length of 688, 687.8 + 0.448 wraps to
  // 0.248.
  scrollOffset_ = std::fmod(scrollOffset_ + dt * span_.speed, span_.length);
  ApplyOffset();
}

void MembershipCollectionView::ApplyOffset() {
  if (!track_ || span_.length <= 0) return;
  // Wrapped again because a rebuild may have shortened the loop: an offset of 900 in a length of
  // 688 becomes 212.
  float offset = std::fmod(scrollOffset_, span_.length);
  // Whole device pixels, so the tiles never shimmer.
  if (const ui::Panel* owner = panel(); owner && owner->scale() > 0) {
    // At a scale of 2, an offset of 10.3 is 20.6 pixels, rounded to 21 and drawn at 10.5.
    offset = RoundHalfEven(offset * owner->scale()) / owner->scale();
  }
  // Slid, not laid out again: a moving strip only redraws.
  track_->SetTranslate(span_.horizontal ? engine::Vec2{-offset, 0} : engine::Vec2{0, -offset});
}
