#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/uitk/style.h"
#include "engine/uitk/ui_event.h"

namespace engine::uitk {

class ElementTimers;
class Painter2D;
class Panel;
struct PaintContext;

// A rectangle in panel units with the origin at its top-left and y downwards.
struct Box {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Box&) const = default;
};

// A named node of a document, styled by classes and inline style, laid out by flexbox.
class Element {
 public:
  using Callback = std::function<void(UiEvent&)>;

  explicit Element(std::string name = "");
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // The type name that sheets select by ("Button", "Label", ...).
  virtual std::string_view typeName() const { return "VisualElement"; }

  const std::string& name() const { return name_; }
  void SetName(std::string name);

  bool HasClass(std::string_view styleClass) const;
  void AddClass(std::string styleClass);
  void RemoveClass(std::string_view styleClass);
  void EnableClass(std::string styleClass, bool enable);
  const std::vector<std::string>& classes() const { return classes_; }
  // "hover", "active", "focus", "disabled" and "checked" as the element is now.
  virtual bool InState(std::string_view state) const;

  // The tree. Adding an element that has a parent moves it. While events are being delivered,
  // removals and moves wait until the delivery ends (see TreeChanges); adding is immediate.
  Element* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
  template <class T, class... Args>
  T* Add(Args&&... args) {
    return static_cast<T*>(Insert(static_cast<int>(children_.size()),
                                  std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Element* Add(std::unique_ptr<Element> child);
  // At `index`, clamped to 0..child count.
  Element* Insert(int index, std::unique_ptr<Element> child);
  // Moves this element under `newParent` at `index` (appended when out of range).
  void MoveTo(Element& newParent, int index = -1);
  // The element, detached; null while a delivery runs, after which it is detached and freed.
  std::unique_ptr<Element> RemoveFromParent();
  int IndexInParent() const;
  // Removes and frees every child (the ones it has now, once a running delivery ends).
  void Clear();

  // The first element of the subtree (this one included) with `name`, in tree order.
  Element* Q(std::string_view name);
  template <class T>
  T* Q(std::string_view name) {
    return dynamic_cast<T*>(Q(name));
  }
  // Every element of the subtree carrying `styleClass` (any when empty), in tree order.
  std::vector<Element*> QueryClass(std::string_view styleClass);
  template <class T>
  std::vector<T*> QueryType() {
    std::vector<T*> found;
    Visit([&](Element& e) {
      if (auto* t = dynamic_cast<T*>(&e)) found.push_back(t);
    });
    return found;
  }
  void Visit(const std::function<void(Element&)>& visit);

  // Writing the inline style restyles the element at the next layout.
  Style& inlineStyle();
  const Style& inlineStyleRead() const { return inline_; }
  const ComputedStyle& computed() const { return computed_; }

  // Border box relative to the parent's border box, as last laid out.
  const Box& layoutBox() const { return box_; }
  // Border box in panel units, moved by the translations of the element and its ancestors.
  Box worldBox() const;
  // Moves the element and its subtree where they are drawn and hit, leaving the layout as it is:
  // a strip that slides redraws, and lays nothing out again.
  void SetTranslate(Vec2 translate);
  Vec2 translate() const { return translate_; }
  // The content box (inside borders and paddings) in panel units.
  Box contentBox() const;

  bool enabledSelf() const { return enabled_; }
  bool enabledInHierarchy() const;
  // A disabled element ignores input; with `dim` off it keeps its enabled look.
  void SetEnabled(bool enabled, bool dim = true);
  bool displayed() const { return computed_.display != Display::None; }
  // Whether what lies outside the box is cut off, from drawing and from hits alike.
  bool clips() const { return computed_.overflow == Overflow::Hidden; }

  // Shown beside the element when the pointer rests on it; none when empty.
  const std::string& tooltip() const { return tooltip_; }
  void SetTooltip(std::string text) { tooltip_ = std::move(text); }

  bool focusable() const { return focusable_; }
  void SetFocusable(bool focusable) { focusable_ = focusable; }

  void RegisterCallback(EventType type, Callback callback, bool trickleDown = false);
  // Runs the callbacks of this element for the phase the event is in.
  void HandleEvent(UiEvent& event);

  // Timed calls bound to this element on the unscaled clock, run from its panel's frame update
  // while the element is in a panel (one made before it is added starts counting then), never in
  // the frame they were made in. They stop for good when the element leaves its panel. Each
  // gives an id for StopTimer.
  int Repeat(float seconds, std::function<void()> call);  // every `seconds`, the first after one
  int Once(float seconds, std::function<void()> call);
  int NextTick(std::function<void()> call);
  void StopTimer(int id);
  bool TimerPending(int id) const;

  // A repaint callback for drawing of its own over the background, in content box units.
  void SetGenerateVisualContent(std::function<void(Painter2D&)> paint);
  const std::function<void(Painter2D&)>& generateVisualContent() const { return paint_; }

  void MarkDirtyRepaint();
  void MarkDirtyLayout();
  void MarkDirtyStyle();

  Panel* panel() const;
  // Whether this element is `ancestor` or lies somewhere inside it.
  bool IsWithin(const Element& ancestor) const;
  Element* root();

  // The size of what the element shows itself (a text, a picture); none for a plain box.
  virtual std::optional<Vec2> MeasureContent(std::optional<float> width) const;
  // Drawing of what the element shows itself, over its background.
  virtual void PaintContent(PaintContext& context);

 protected:
  // Called for every event that reaches this element at its target, after the callbacks.
  virtual void DefaultAction(UiEvent& /*event*/) {}
  // Brings `descendant` into view, for an element that scrolls; focus moved there by key.
  virtual void KeepInView(const Element& /*descendant*/) {}

 private:
  friend class Panel;
  friend class FlexLayout;
  friend class StyleResolver;
  friend class TreeChanges;

  struct Registered {
    EventType type;
    Callback callback;
    bool trickleDown;
  };
  struct Measured {
    std::optional<float> width, height;
    Vec2 size;
  };

  void SetPanel(Panel* panel);
  std::unique_ptr<Element> DetachNow();
  void MoveNow(Element& newParent, int index);
  bool CanMoveUnder(const Element& newParent) const;
  // Into and out of the children list, telling no one.
  Element* Link(int index, std::unique_ptr<Element> child);
  std::unique_ptr<Element> Unlink();
  // The subtree has joined `owner` / is about to leave its panel.
  void Attached(Panel& owner);
  void Detaching();
  int AddTimer(float delay, std::optional<float> every, std::function<void()> call);

  std::string name_;
  std::vector<std::string> classes_;
  Element* parent_ = nullptr;
  Panel* panel_ = nullptr;  // set on the root only
  std::vector<std::unique_ptr<Element>> children_;
  Style inline_;
  ComputedStyle computed_;
  std::vector<Registered> callbacks_;
  std::function<void(Painter2D&)> paint_;
  bool enabled_ = true;
  bool dimWhenDisabled_ = true;
  bool focusable_ = false;
  std::string tooltip_;
  std::unique_ptr<ElementTimers> timers_;

  // Layout state, owned by FlexLayout and StyleResolver.
  Box box_;
  Box lastWorld_;
  Vec2 translate_{};
  bool styleDirty_ = true;
  bool subtreeStyleDirty_ = true;
  bool layoutDirty_ = true;
  std::vector<Measured> measured_;
  std::optional<Vec2> committedFor_;  // the definite size the subtree was laid out at
};

}  // namespace engine::uitk
