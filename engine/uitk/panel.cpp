#include "engine/uitk/panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/key_input.h"
#include "engine/render/screen_layers.h"
#include "engine/uitk/element_timers.h"
#include "engine/uitk/flex_layout.h"
#include "engine/uitk/paint_context.h"
#include "engine/uitk/style_resolver.h"
#include "engine/uitk/tree_changes.h"

namespace engine::uitk {

namespace {

// How a tooltip looks where no sheet of the panel says otherwise.
const char* const kTooltipLook =
    "Tooltip { background-color: rgba(40, 36, 52, 0.92); color: #ffffff; font-size: 14px;"
    " padding: 4px 8px; border-radius: 6px; white-space: nowrap; }";

}  // namespace

Panel::Panel()
    : root_(std::make_unique<Element>("root")),
      layer_(std::make_unique<Element>("tooltip-layer")),
      hoverTooltip_(*layer_) {
  root_->SetPanel(this);
  layer_->SetPanel(this);
}

Panel::~Panel() {
  ScreenLayers::Remove(this);
  // The tree goes first, and tells a dying panel nothing.
  timed_.clear();
  layer_->SetPanel(nullptr);
  std::unique_ptr<Element> root = std::move(root_);
  root->SetPanel(nullptr);
}

void Panel::SetRoot(std::unique_ptr<Element> root) {
  if (!root) root = std::make_unique<Element>("root");
  TreeChanges::Hold hold;
  root_->Detaching();
  hoverTooltip_.Forget(*root_);
  root_->SetPanel(nullptr);
  focused_ = hovered_ = pressed_ = nullptr;
  std::erase_if(timed_, [this](Element* element) { return element->root() != layer_.get(); });
  painter_.Clear();
  // A delivery may still be walking the old tree.
  TreeChanges::Keep(std::exchange(root_, std::move(root)));
  root_->SetPanel(this);
  root_->MarkDirtyStyle();
  laidOutSize_ = {-1, -1};
  ++rootGeneration_;
  root_->Attached(*this);
  RootReplaced.Emit();
}

void Panel::SetSortingOrder(int order) {
  sortingOrder_ = order;
  ScreenLayers::Raise(this);
}

void Panel::SetConstantPixelSize(float scale) {
  scaleMode_ = ScaleMode::ConstantPixelSize;
  constantScale_ = std::max(0.01f, scale);
}

void Panel::SetScaleWithScreenSize(Vec2 referenceResolution, float match) {
  scaleMode_ = ScaleMode::ScaleWithScreenSize;
  referenceResolution_ = referenceResolution;
  match_ = std::clamp(match, 0.0f, 1.0f);
}

float Panel::scale() const {
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  float w = std::max(1, Screen::width()) / std::max(1.0f, referenceResolution_.x);
  float h = std::max(1, Screen::height()) / std::max(1.0f, referenceResolution_.y);
  return std::exp(std::log(w) * (1 - match_) + std::log(h) * match_);
}

Vec2 Panel::size() const {
  float s = scale();
  return {Screen::width() / s, Screen::height() / s};
}

void Panel::SetTheme(Theme theme) {
  theme_ = std::move(theme);
  root_->MarkDirtyStyle();
  layer_->MarkDirtyStyle();
}

void Panel::Refresh() {
  TreeChanges::Hold hold;  // geometry callbacks may rebuild what is being walked
  StyleResolver::Resolve(*root_, theme_);
  Vec2 panelSize = size();
  bool resized = !(laidOutSize_ == panelSize);
  if (root_->layoutDirty_ || resized) {
    FlexLayout::Layout(*root_, panelSize);
    laidOutSize_ = panelSize;
    repaintDirty_ = true;
    SendGeometryChanges(*root_, 0, 0);
  }
  RefreshLayer(panelSize, resized);
}

void Panel::RefreshLayer(Vec2 panelSize, bool resized) {
  if (layer_->subtreeStyleDirty_) {
    Theme layerTheme;
    layerTheme.Add(StyleSheet::Parse(kTooltipLook, "tooltip look"));
    for (const StyleSheet& sheet : theme_.sheets()) layerTheme.Add(sheet);
    StyleResolver::Resolve(*layer_, layerTheme);
  }
  if (layer_->layoutDirty_ || resized) {
    FlexLayout::Layout(*layer_, panelSize);
    repaintDirty_ = true;
  }
}

void Panel::SendGeometryChanges(Element& element, float parentX, float parentY) {
  Box world = element.box_;
  world.x += parentX;
  world.y += parentY;
  bool changed = !(world == element.lastWorld_);
  element.lastWorld_ = world;
  if (changed) {
    UiEvent event;
    event.type = EventType::GeometryChanged;
    event.target = &element;
    event.phase = Phase::AtTarget;
    element.HandleEvent(event);
  }
  // By index: a callback may add children meanwhile.
  for (std::size_t i = 0; i < element.children_.size(); ++i)
    SendGeometryChanges(*element.children_[i], world.x, world.y);
}

namespace {

Element* PickIn(Element& element, Vec2 point) {
  if (!element.displayed()) return nullptr;
  Box world = element.worldBox();
  if (element.clips() && !world.Contains(point)) return nullptr;
  for (auto it = element.children().rbegin(); it != element.children().rend(); ++it)
    if (Element* hit = PickIn(**it, point)) return hit;
  if (element.computed().picking == Picking::Ignore) return nullptr;
  return world.Contains(point) ? &element : nullptr;
}

std::vector<Element*> PathTo(Element* target) {
  std::vector<Element*> path;
  for (Element* e = target; e; e = e->parent()) path.push_back(e);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

Element* Panel::Pick(Vec2 point) {
  Refresh();
  return PickIn(*root_, point);
}

Vec2 Panel::ScreenToPanel(Vec2 screen) const {
  float s = scale();
  return {screen.x / s, (Screen::height() - screen.y) / s};
}

void Panel::Dispatch(UiEvent& event) {
  TreeChanges::Hold hold;
  std::vector<Element*> path = PathTo(event.target);
  if (path.empty()) return;
  for (std::size_t i = 0; i + 1 < path.size() && !event.stopped; ++i) {
    event.phase = Phase::TrickleDown;
    path[i]->HandleEvent(event);
  }
  if (!event.stopped) {
    event.phase = Phase::AtTarget;
    path.back()->HandleEvent(event);
  }
  for (std::size_t i = path.size() - 1; i-- > 0 && !event.stopped;) {
    event.phase = Phase::BubbleUp;
    path[i]->HandleEvent(event);
  }
}

void Panel::PointerDown(Vec2 point, int pointerId) {
  TreeChanges::Hold hold;
  hoverTooltip_.Dismiss();
  Element* target = Pick(point);
  Element* old = pressed_;
  pressed_ = target;
  pressPoint_ = point;
  dragged_ = false;
  if (old) old->MarkDirtyStyle();
  if (!target) return;
  target->MarkDirtyStyle();
  Element* focusTarget = target;
  while (focusTarget && !focusTarget->focusable()) focusTarget = focusTarget->parent();
  Focus(focusTarget);
  UiEvent event{.type = EventType::PointerDown, .target = target};
  event.position = point;
  event.pointerId = pointerId;
  Dispatch(event);
}

void Panel::PointerUp(Vec2 point, int pointerId) {
  TreeChanges::Hold hold;
  Element* pressed = pressed_;
  pressed_ = nullptr;
  if (!pressed) return;
  pressed->MarkDirtyStyle();
  UiEvent up{.type = EventType::PointerUp, .target = pressed};
  up.position = point;
  up.pointerId = pointerId;
  Dispatch(up);
  // A click needs the pointer still over what it pressed, and no drag on the way.
  if (dragged_) return;
  Element* over = Pick(point);
  if (!over || !over->IsWithin(*pressed)) return;
  UiEvent click{.type = EventType::Click, .target = pressed};
  click.position = point;
  click.pointerId = pointerId;
  Dispatch(click);
}

void Panel::PointerMove(Vec2 point) {
  TreeChanges::Hold hold;
  SetHovered(Pick(point));
  if (pressed_ && (point - pressPoint_).Length() * scale() >= EventSystem::DragThreshold()) dragged_ = true;
  Element* target = pressed_ ? pressed_ : hovered_;
  if (!target) return;
  UiEvent move{.type = EventType::PointerMove, .target = target};
  move.position = point;
  Dispatch(move);
}

void Panel::Wheel(Vec2 point, Vec2 steps) {
  TreeChanges::Hold hold;
  Element* target = Pick(point);
  if (!target) return;
  UiEvent wheel{.type = EventType::Wheel, .target = target};
  wheel.position = point;
  wheel.wheelDelta = steps;
  Dispatch(wheel);
}

void Panel::SetHovered(Element* element) {
  if (element == hovered_) return;
  for (Element* e = hovered_; e; e = e->parent()) e->MarkDirtyStyle();
  hovered_ = element;
  for (Element* e = hovered_; e; e = e->parent()) e->MarkDirtyStyle();
  hoverTooltip_.Hover(hovered_);
}

bool Panel::IsHovered(const Element& element) const {
  return hovered_ && hovered_->IsWithin(element);
}

bool Panel::IsPressed(const Element& element) const {
  return pressed_ && pressed_->IsWithin(element);
}

std::vector<Element*> Panel::FocusOrder() {
  std::vector<Element*> order;
  std::function<void(Element&)> walk = [&](Element& e) {
    if (!e.displayed()) return;
    if (e.focusable() && e.enabledInHierarchy()) order.push_back(&e);
    for (const auto& child : e.children()) walk(*child);
  };
  walk(*root_);
  return order;
}

void Panel::Focus(Element* element) {
  TreeChanges::Hold hold;
  if (element == focused_) return;
  Element* old = focused_;
  focused_ = element;
  if (old) {
    old->MarkDirtyStyle();
    UiEvent out{.type = EventType::FocusOut, .target = old};
    old->HandleEvent(out);
  }
  if (element) {
    element->MarkDirtyStyle();
    UiEvent in{.type = EventType::FocusIn, .target = element};
    element->HandleEvent(in);
  }
}

void Panel::Reveal(const Element& element) {
  for (Element* up = element.parent(); up; up = up->parent()) {
    Refresh();
    up->KeepInView(element);
  }
}

void Panel::KeyDown(Key key, bool shift) {
  TreeChanges::Hold hold;
  Refresh();
  if (key == Key::Tab) {
    std::vector<Element*> order = FocusOrder();
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), focused_);
    int n = static_cast<int>(order.size());
    int index = at == order.end() ? (shift ? n - 1 : 0)
                                  : ((at - order.begin()) + (shift ? n - 1 : 1)) % n;
    Focus(order[index]);
    Reveal(*order[index]);
    return;
  }
  UiEvent event{.type = EventType::KeyDown, .target = focused_ ? focused_ : root_.get()};
  event.key = key;
  event.shift = shift;
  Dispatch(event);
}

void Panel::TextInput(std::string_view utf8) {
  TreeChanges::Hold hold;
  if (!focused_ || utf8.empty()) return;
  UiEvent event{.type = EventType::TextInput, .target = focused_};
  event.text = std::string(utf8);
  Dispatch(event);
}

void Panel::Forget(const Element& element) {
  auto within = [&](const Element* e) { return e && e->IsWithin(element); };
  if (within(focused_)) focused_ = nullptr;
  if (within(hovered_)) hovered_ = nullptr;
  if (within(pressed_)) pressed_ = nullptr;
  hoverTooltip_.Forget(element);
  std::erase_if(timed_, within);
  painter_.Forget(element);
  repaintDirty_ = true;
}

bool Panel::layerActive() const {
  return isActiveAndEnabled();
}

void Panel::UpdateLayout() {
  Refresh();
}

void Panel::Draw(DrawList& list) {
  Refresh();
  if (repaintDirty_) Repaint();
  for (const DrawQuad& quad : quads_) list.Add(quad);
}

void Panel::Repaint() {
  quads_.clear();
  PaintContext context{quads_, scale(), static_cast<float>(Screen::height()), std::nullopt, 1.0f};
  painter_.Paint(*root_, context);
  painter_.Paint(*layer_, context);
  repaintDirty_ = false;
  ++repaintCount_;
}

GameObject* Panel::Raycast(Vec2 screenPoint) {
  return Pick(ScreenToPanel(screenPoint)) ? &gameObject() : nullptr;
}

namespace {

Key KeyOf(KeyInput::Code code) {
  switch (code) {
    case KeyInput::Code::Tab: return Key::Tab;
    case KeyInput::Code::Escape: return Key::Escape;
    case KeyInput::Code::Enter: return Key::Enter;
    case KeyInput::Code::Backspace: return Key::Backspace;
    case KeyInput::Code::Delete: return Key::Delete;
    case KeyInput::Code::Left: return Key::Left;
    case KeyInput::Code::Right: return Key::Right;
    case KeyInput::Code::Home: return Key::Home;
    case KeyInput::Code::End: return Key::End;
    case KeyInput::Code::Up: return Key::Up;
    case KeyInput::Code::Down: return Key::Down;
    case KeyInput::Code::PageUp: return Key::PageUp;
    case KeyInput::Code::PageDown: return Key::PageDown;
    case KeyInput::Code::Space: return Key::Space;
    case KeyInput::Code::Paste: return Key::Paste;
    case KeyInput::Code::None: break;
  }
  return Key::None;
}

}  // namespace

void Panel::AddTimed(Element& element) {
  if (std::find(timed_.begin(), timed_.end(), &element) == timed_.end()) timed_.push_back(&element);
}

void Panel::RunTimers() {
  if (timed_.empty()) return;
  TreeChanges::Hold hold;
  float now = Time::unscaledTime();
  int frame = Time::frameCount();
  std::vector<Element*> timed = timed_;
  for (Element* element : timed) {
    // One that left meanwhile (a new root) has no timers to run.
    if (std::find(timed_.begin(), timed_.end(), element) == timed_.end()) continue;
    element->timers_->RunDue(now, frame);
  }
  std::erase_if(timed_, [](Element* element) { return element->timers_->empty(); });
}

void Panel::Update() {
  RunTimers();
  std::vector<ScreenLayer*> layers = ScreenLayers::BottomToTop();
  // A panel that shows nothing (a closed overlay keeps its hidden root) takes no keys.
  auto topmost = std::find_if(layers.rbegin(), layers.rend(), [](ScreenLayer* layer) {
    auto* panel = dynamic_cast<Panel*>(layer);
    return panel && panel->root().displayed();
  });
  if (topmost == layers.rend() || *topmost != this) return;
  for (const KeyInput& input : KeyInputQueue::TakeAll()) {
    if (!input.text.empty()) TextInput(input.text);
    else KeyDown(KeyOf(input.code), input.shift);
  }
}

void Panel::OnEnable() {
  ScreenLayers::Add(this);
  repaintDirty_ = true;
}

void Panel::OnDisable() {
  ScreenLayers::Remove(this);
}

void Panel::OnPointerDown(const PointerEventData& eventData) {
  PointerDown(ScreenToPanel(eventData.position), eventData.pointerId);
}

void Panel::OnPointerUp(const PointerEventData& eventData) {
  PointerUp(ScreenToPanel(eventData.position), eventData.pointerId);
}

void Panel::OnDrag(const PointerEventData& eventData) {
  PointerMove(ScreenToPanel(eventData.position));
}

void Panel::OnPointerMove(const PointerEventData& eventData) {
  PointerMove(ScreenToPanel(eventData.position));
}

void Panel::OnPointerExit(const PointerEventData& /*eventData*/) {
  SetHovered(nullptr);
}

void Panel::OnScroll(const PointerEventData& eventData) {
  Wheel(ScreenToPanel(eventData.position), eventData.scrollDelta);
}

void Panel::OnPointerClick(const PointerEventData& /*eventData*/) {
  // Clicks are decided in PointerUp, per element rather than per panel.
}

}  // namespace engine::uitk
