#include "engine/uitk/element.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/uitk/element_timers.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/tree_changes.h"

namespace engine::uitk {

Element::Element(std::string name) : name_(std::move(name)) {}

Element::~Element() {
  TreeChanges::Forget(*this);
  if (Panel* owner = panel()) owner->Forget(*this);
}

void Element::SetName(std::string name) {
  name_ = std::move(name);
  MarkDirtyStyle();
}

bool Element::HasClass(std::string_view styleClass) const {
  return std::find(classes_.begin(), classes_.end(), styleClass) != classes_.end();
}

void Element::AddClass(std::string styleClass) {
  if (HasClass(styleClass)) return;
  classes_.push_back(std::move(styleClass));
  MarkDirtyStyle();
}

void Element::RemoveClass(std::string_view styleClass) {
  auto found = std::find(classes_.begin(), classes_.end(), styleClass);
  if (found == classes_.end()) return;
  classes_.erase(found);
  MarkDirtyStyle();
}

void Element::EnableClass(std::string styleClass, bool enable) {
  if (enable) AddClass(std::move(styleClass));
  else RemoveClass(styleClass);
}

bool Element::InState(std::string_view state) const {
  if (state == "disabled") return dimWhenDisabled_ && !enabledInHierarchy();
  const Panel* owner = panel();
  if (!owner) return false;
  if (state == "focus") return owner->focused() == this;
  if (state == "hover") return owner->IsHovered(*this);
  if (state == "active") return owner->IsPressed(*this);
  return false;
}

Element* Element::Add(std::unique_ptr<Element> child) {
  return Insert(static_cast<int>(children_.size()), std::move(child));
}

Element* Element::Insert(int index, std::unique_ptr<Element> child) {
  if (child->parent_) child->parent_->children_.erase(child->parent_->children_.begin() + child->IndexInParent());
  TreeChanges::Hold hold;  // attach handlers run over a tree that holds still
  Element* added = Link(index, std::move(child));
  if (Panel* owner = panel()) added->Attached(*owner);
  return added;
}

Element* Element::Link(int index, std::unique_ptr<Element> child) {
  index = std::clamp(index, 0, static_cast<int>(children_.size()));
  Element* added = child.get();
  added->parent_ = this;
  children_.insert(children_.begin() + index, std::move(child));
  added->MarkDirtyStyle();
  MarkDirtyLayout();
  return added;
}

void Element::MoveTo(Element& newParent, int index) {
  if (!parent_ || !CanMoveUnder(newParent)) return;
  if (TreeChanges::held()) TreeChanges::DeferMove(*this, newParent, index);
  else MoveNow(newParent, index);
}

bool Element::CanMoveUnder(const Element& newParent) const {
  return !newParent.IsWithin(*this);  // never under its own subtree
}

void Element::MoveNow(Element& newParent, int index) {
  if (!parent_ || !CanMoveUnder(newParent)) return;
  TreeChanges::Hold hold;
  // Within one panel an element stays attached: its focus, timers and hover go with it.
  Panel* from = panel();
  bool withinPanel = from && from == newParent.panel();
  std::unique_ptr<Element> self = withinPanel ? Unlink() : DetachNow();
  if (index < 0) index = static_cast<int>(newParent.children_.size());
  if (withinPanel) newParent.Link(index, std::move(self));
  else newParent.Insert(index, std::move(self));
}

std::unique_ptr<Element> Element::RemoveFromParent() {
  if (!TreeChanges::held()) return DetachNow();
  if (parent_) TreeChanges::DeferRemoval(*this);
  return nullptr;
}

std::unique_ptr<Element> Element::DetachNow() {
  if (!parent_) return nullptr;
  TreeChanges::Hold hold;  // what detach handlers ask for waits until this removal is done
  if (Panel* owner = panel()) {
    Detaching();
    owner->Forget(*this);
  }
  return Unlink();
}

std::unique_ptr<Element> Element::Unlink() {
  Element* oldParent = parent_;
  auto at = oldParent->children_.begin() + IndexInParent();
  std::unique_ptr<Element> self = std::move(*at);
  oldParent->children_.erase(at);
  parent_ = nullptr;
  oldParent->MarkDirtyLayout();
  return self;
}

namespace {

std::vector<Element*> Subtree(Element& top) {
  std::vector<Element*> subtree;
  top.Visit([&](Element& e) { subtree.push_back(&e); });
  return subtree;
}

void Send(Element& element, EventType type) {
  UiEvent event{.type = type, .target = &element};
  element.HandleEvent(event);
}

}  // namespace

void Element::Attached(Panel& owner) {
  std::vector<Element*> subtree = Subtree(*this);
  for (Element* e : subtree) {
    if (!e->timers_ || e->timers_->empty()) continue;
    e->timers_->Start(Time::unscaledTime(), Time::frameCount());
    owner.AddTimed(*e);
  }
  for (Element* e : subtree) Send(*e, EventType::AttachToPanel);
}

void Element::Detaching() {
  std::vector<Element*> subtree = Subtree(*this);
  for (Element* e : subtree) Send(*e, EventType::DetachFromPanel);
  // After every handler, so that none starts a timer that would outlive the panel.
  for (Element* e : subtree)
    if (e->timers_) e->timers_->Clear();
}

int Element::Repeat(float seconds, std::function<void()> call) {
  return AddTimer(seconds, seconds, std::move(call));
}

int Element::Once(float seconds, std::function<void()> call) {
  return AddTimer(seconds, std::nullopt, std::move(call));
}

int Element::NextTick(std::function<void()> call) {
  return AddTimer(0, std::nullopt, std::move(call));
}

void Element::StopTimer(int id) {
  if (timers_) timers_->Stop(id);
}

bool Element::TimerPending(int id) const {
  return timers_ && timers_->Pending(id);
}

int Element::AddTimer(float delay, std::optional<float> every, std::function<void()> call) {
  if (!timers_) timers_ = std::make_unique<ElementTimers>();
  int id = timers_->Add(delay, every, std::move(call));
  if (Panel* owner = panel()) {
    timers_->Start(Time::unscaledTime(), Time::frameCount());
    owner->AddTimed(*this);
  }
  return id;
}

int Element::IndexInParent() const {
  if (!parent_) return -1;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Element::Clear() {
  if (TreeChanges::held()) {
    for (const auto& child : children_) TreeChanges::DeferRemoval(*child);
    return;
  }
  while (!children_.empty()) children_.back()->DetachNow();
}

Element* Element::Q(std::string_view name) {
  if (name_ == name) return this;
  for (const auto& child : children_)
    if (Element* found = child->Q(name)) return found;
  return nullptr;
}

std::vector<Element*> Element::QueryClass(std::string_view styleClass) {
  std::vector<Element*> found;
  Visit([&](Element& e) {
    if (styleClass.empty() || e.HasClass(styleClass)) found.push_back(&e);
  });
  return found;
}

void Element::Visit(const std::function<void(Element&)>& visit) {
  visit(*this);
  for (const auto& child : children_) child->Visit(visit);
}

Style& Element::inlineStyle() {
  MarkDirtyStyle();
  return inline_;
}

Box Element::worldBox() const {
  Box world = box_;
  world.x += translate_.x;
  world.y += translate_.y;
  for (const Element* up = parent_; up; up = up->parent_) {
    world.x += up->box_.x + up->translate_.x;
    world.y += up->box_.y + up->translate_.y;
  }
  return world;
}

void Element::SetTranslate(Vec2 translate) {
  if (translate == translate_) return;
  translate_ = translate;
  MarkDirtyRepaint();
}

bool Element::IsWithin(const Element& ancestor) const {
  for (const Element* e = this; e; e = e->parent_)
    if (e == &ancestor) return true;
  return false;
}

Box Element::contentBox() const {
  Box world = worldBox();
  const auto& s = computed_;
  float base = parent_ ? parent_->box_.width : box_.width;
  auto edge = [&](const Edges& edges, int i) { return edges[i].Resolve(base).value_or(0.0f); };
  float left = s.borderWidth[kLeft] + edge(s.padding, kLeft);
  float top = s.borderWidth[kTop] + edge(s.padding, kTop);
  float right = s.borderWidth[kRight] + edge(s.padding, kRight);
  float bottom = s.borderWidth[kBottom] + edge(s.padding, kBottom);
  return {world.x + left, world.y + top, std::max(0.0f, world.width - left - right),
          std::max(0.0f, world.height - top - bottom)};
}

bool Element::enabledInHierarchy() const {
  for (const Element* e = this; e; e = e->parent_)
    if (!e->enabled_) return false;
  return true;
}

void Element::SetEnabled(bool enabled, bool dim) {
  if (enabled_ == enabled && dimWhenDisabled_ == dim) return;
  enabled_ = enabled;
  dimWhenDisabled_ = dim;
  MarkDirtyStyle();
}

void Element::RegisterCallback(EventType type, Callback callback, bool trickleDown) {
  callbacks_.push_back({type, std::move(callback), trickleDown});
}

void Element::HandleEvent(UiEvent& event) {
  TreeChanges::Hold hold;
  event.currentTarget = this;
  // A copy, so a callback may register more without invalidating the walk.
  std::vector<Registered> callbacks = callbacks_;
  for (Registered& registered : callbacks) {
    if (registered.type != event.type) continue;
    bool runs = event.phase == Phase::AtTarget ||
                (event.phase == Phase::TrickleDown) == registered.trickleDown;
    if (runs) registered.callback(event);
  }
  if (event.phase == Phase::AtTarget) DefaultAction(event);
}

void Element::SetGenerateVisualContent(std::function<void(Painter2D&)> paint) {
  paint_ = std::move(paint);
  MarkDirtyRepaint();
}

void Element::MarkDirtyRepaint() {
  if (Panel* owner = panel()) owner->MarkDirtyRepaint();
}

// Both walk to the root every time: a hidden subtree is never laid out, so a dirty element does
// not mean its ancestors know.
void Element::MarkDirtyLayout() {
  for (Element* e = this; e; e = e->parent_) {
    e->layoutDirty_ = true;
    e->measured_.clear();
  }
  MarkDirtyRepaint();
}

void Element::MarkDirtyStyle() {
  styleDirty_ = true;
  for (Element* e = this; e; e = e->parent_) e->subtreeStyleDirty_ = true;
  MarkDirtyLayout();
}

Panel* Element::panel() const {
  const Element* top = this;
  while (top->parent_) top = top->parent_;
  return top->panel_;
}

Element* Element::root() {
  Element* top = this;
  while (top->parent_) top = top->parent_;
  return top;
}

void Element::SetPanel(Panel* panel) {
  panel_ = panel;
}

std::optional<Vec2> Element::MeasureContent(std::optional<float> /*width*/) const {
  return std::nullopt;
}

void Element::PaintContent(PaintContext& /*context*/) {}

}  // namespace engine::uitk
