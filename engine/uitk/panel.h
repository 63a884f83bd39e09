#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/pointer_handlers.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen_layer.h"
#include "engine/uitk/element.h"
#include "engine/uitk/hover_tooltip.h"
#include "engine/uitk/panel_painter.h"
#include "engine/uitk/theme.h"

namespace engine::uitk {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// A document of elements on the screen: one screen layer in the same order as the canvases
// (by sorting order, then who was raised last), drawing and taking pointer hits there. It
// styles and lays its tree out only when something changed, and draws the last frame's quads
// again while nothing did.
class Panel : public Component,
              public ScreenLayer,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IDragHandler,
              public IScrollHandler,
              public IPointerMoveHandler,
              public IPointerExitHandler {
 public:
  Panel();
  ~Panel() override;

  // The document's root; replacing it raises RootReplaced, so views can find their elements again.
  Element& root() { return *root_; }
  void SetRoot(std::unique_ptr<Element> root);
  std::uint64_t rootGeneration() const { return rootGeneration_; }
  Signal<> RootReplaced;

  int sortingOrder() const override { return sortingOrder_; }
  void SetSortingOrder(int order);
  ScaleMode scaleMode() const { return scaleMode_; }
  void SetConstantPixelSize(float scale);
  void SetScaleWithScreenSize(Vec2 referenceResolution, float match);
  // Screen pixels per panel unit at the screen's current size.
  float scale() const;
  // The panel's size in its own units.
  Vec2 size() const;

  Theme& theme() { return theme_; }
  void SetTheme(Theme theme);

  // Styles and lays out now when something changed; sends geometry changes.
  void Refresh();
  // The topmost pickable element at a point in panel units, skipping hidden, ignored and
  // clipped-away elements; null when none. The root is ignored unless its style sets
  // "picking-mode: position".
  Element* Pick(Vec2 point);
  Vec2 ScreenToPanel(Vec2 screen) const;

  // Input in panel units, as the event system or a test delivers it. A pressed pointer's moves go
  // to what it pressed; once it has moved as far as a drag, its release clicks nothing.
  void PointerDown(Vec2 point, int pointerId = -1);
  void PointerUp(Vec2 point, int pointerId = -1);
  void PointerMove(Vec2 point);
  // A wheel's steps (y positive away from the user) to what lies under `point`, bubbling up.
  void Wheel(Vec2 point, Vec2 steps);
  // The shown hover tooltip (an element's tooltip text, after the pointer rested on it).
  const Tooltip& hoverTooltip() const { return hoverTooltip_.tooltip(); }
  // Tab and Shift+Tab move focus in document order (scrolling it into view); other keys go to
  // the focused element, else the root.
  void KeyDown(Key key, bool shift = false);
  void TextInput(std::string_view utf8);

  Element* focused() const { return focused_; }
  void Focus(Element* element);
  bool IsHovered(const Element& element) const;
  bool IsPressed(const Element& element) const;

  // Sends `event` from the root down to its target and back up.
  static void Dispatch(UiEvent& event);

  void MarkDirtyRepaint() { repaintDirty_ = true; }
  // How many times the quads were built again; lets tests see the cache at work.
  int repaintCount() const { return repaintCount_; }
  const std::vector<DrawQuad>& quads() const { return quads_; }

  // ScreenLayer
  bool screenOverlay() const override { return true; }
  bool layerActive() const override;
  void UpdateLayout() override;
  void Draw(DrawList& list) override;
  GameObject* Raycast(Vec2 screenPoint) override;

  // Component
  // Runs the elements' due timers; the topmost panel showing its root also takes the frame's
  // key presses and typed text.
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnScroll(const PointerEventData& eventData) override;
  void OnPointerMove(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;

 private:
  friend class Element;
  void Forget(const Element& element);
  void AddTimed(Element& element);
  void RunTimers();
  void SendGeometryChanges(Element& element, float parentX, float parentY);
  void RefreshLayer(Vec2 panelSize, bool resized);
  void Repaint();
  void SetHovered(Element* element);
  std::vector<Element*> FocusOrder();
  // Lets every ancestor of `element` scroll it into view.
  void Reveal(const Element& element);

  std::unique_ptr<Element> root_;
  std::unique_ptr<Element> layer_;  // drawn over the document, never hit: the hover tooltip
  HoverTooltip hoverTooltip_;
  std::uint64_t rootGeneration_ = 1;
  int sortingOrder_ = 0;
  ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
  float constantScale_ = 1.0f;
  Vec2 referenceResolution_{1600, 900};
  float match_ = 0.5f;
  Theme theme_;
  Element* focused_ = nullptr;
  Element* hovered_ = nullptr;
  Element* pressed_ = nullptr;
  std::vector<Element*> timed_;  // the attached elements that have timers
  Vec2 pressPoint_;
  bool dragged_ = false;
  Vec2 laidOutSize_{-1, -1};
  bool repaintDirty_ = true;
  int repaintCount_ = 0;
  std::vector<DrawQuad> quads_;
  PanelPainter painter_;
};

}  // namespace engine::uitk
