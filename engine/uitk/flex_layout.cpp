/*
 * Computes the box of each displayed element in a subtree from its computed style, by flexbox.
 * Node does the work in two modes: called by Measure it only works out a size, called by Commit it
 * also places the children and commits them in turn, so the pass runs from the root downwards. A
 * parent writes a child's x and y, and Commit writes the child's width and height. Sizes found
 * while measuring are kept on the element in measured_, which is read without looking at
 * layoutDirty_, so an entry must be dropped elsewhere once style or content changes. Computed
 * styles must be up to date before a pass starts.
 */
#include "engine/uitk/flex_layout.h"

#include <algorithm>
#include <vector>

namespace engine::uitk {
namespace {

using Size = std::optional<float>;

// The minimum is applied last and so wins over a smaller maximum: 5 with min 10 and max 8 gives
// 10. A bound that is none does not limit.
float Clamp(float value, Size min, Size max) {
  if (max) value = std::min(value, *max);
  if (min) value = std::max(value, *min);
  return value;
}

struct Spacing {
  float top = 0, right = 0, bottom = 0, left = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// An edge that has no value for this base counts as 0. All four edges share the one base, so
// vertical percentages follow the width that the callers pass.
Spacing Resolve(const Edges& edges, Size base) {
  return {edges[kTop].Resolve(base).value_or(0), edges[kRight].Resolve(base).value_or(0),
          edges[kBottom].Resolve(base).value_or(0), edges[kLeft].Resolve(base).value_or(0)};
}

// Paddings and borders together.
Spacing Insets(const ComputedStyle& s, Size containingWidth) {
  Spacing insets = Resolve(s.padding, containingWidth);
  insets.top += s.borderWidth[kTop];
  insets.right += s.borderWidth[kRight];
  insets.bottom += s.borderWidth[kBottom];
  insets.left += s.borderWidth[kLeft];
  return insets;
}

// Absolute children take no part in lines or in the parent's size; they are placed once that size
// is known.
bool InFlow(const Element& e) {
  return e.displayed() && e.computed().position != Position::Absolute;
}

Align SelfAlign(const ComputedStyle& child, const ComputedStyle& parent) {
  return child.alignSelf == Align::Auto ? parent.alignItems : child.alignSelf;
}

}  // namespace

// Working state of one child during one Node call. Sizes are border box sizes without margins:
// `base` is the size before flexing, `hypothetical` the same within min and max, `target` the
// result of flexing.
struct FlexLayout::Item {
  Element* element;
  Spacing margin{};
  float base = 0;
  float hypothetical = 0;
  Size minMain{}, maxMain{}, minCross{}, maxCross{};
  Size definiteCross{};  // from the item's own cross size
  float target = 0;
  float cross = 0;
  bool frozen = false;
  float outerMain(bool row) const { return target + (row ? margin.horizontal() : margin.vertical()); }
  float outerCross(bool row) const { return cross + (row ? margin.vertical() : margin.horizontal()); }
};

// Points into Node's vector of items, which must not grow once lines are being built. `cross`
// includes the margins of the items.
struct FlexLayout::Line {
  std::vector<Item*> items;
  float cross = 0;
};

// The root has no parent to give a containing width, so its own width serves as the base for its
// percentages.
void FlexLayout::Layout(Element& root, Vec2 size) {
  root.box_.x = 0;
  root.box_.y = 0;
  Commit(root, size, size.x);
}

Vec2 FlexLayout::FitContent(Element& element, Size width) {
  return Measure(element, width, std::nullopt, width);
}

// Returns a border box size and writes no boxes. With both sides given there is nothing to work
// out; otherwise the pair of constraints, compared exactly, is the key into the kept results.
Vec2 FlexLayout::Measure(Element& element, Size width, Size height, Size containingWidth) {
  if (width && height) return {*width, *height};
  for (const Element::Measured& m : element.measured_)
    if (m.width == width && m.height == height) return m.size;
  Vec2 size = Node(element, width, height, containingWidth, false);
  // One pass may ask for the same element under different constraints, such as free width for its
  // base size and then its final width for its height. Six results are kept, and the oldest goes
  // first.
  if (element.measured_.size() >= 6) element.measured_.erase(element.measured_.begin());
  element.measured_.push_back({width, height, size});
  return size;
}

void FlexLayout::Commit(Element& element, Vec2 size, Size containingWidth) {
  element.box_.width = size.x;
  element.box_.height = size.y;
  // Child boxes are relative to this element, so when only its position changed the whole subtree
  // stays valid and is skipped. The box size is written before this test because a hidden element
  // had its box reset.
  if (!element.layoutDirty_ && element.committedFor_ == size) return;
  Node(element, size.x, size.y, containingWidth, true);
  element.committedFor_ = size;
  element.layoutDirty_ = false;
}

// `width` and `height` are border box sizes imposed by the caller, none where the content decides.
// Commit passes both, so the returned size then equals the one given.
Vec2 FlexLayout::Node(Element& element, Size width, Size height, Size containingWidth,
                      bool commit) {
  const ComputedStyle& s = element.computed_;
  const Spacing insets = Insets(s, containingWidth);
  const bool row = s.IsRow();
  // Insets larger than the box leave an inner size of 0, not a negative one. None stays none,
  // which later means that there is no limit to wrap or flex against.
  Size innerW = width ? Size(std::max(0.0f, *width - insets.horizontal())) : std::nullopt;
  Size innerH = height ? Size(std::max(0.0f, *height - insets.vertical())) : std::nullopt;
  // Turns a content size into a border box size. An imposed side is returned as it is, since its
  // limits were the caller's concern; a content width of 80 with insets of 20 and a maximum of 90
  // gives 90.
  auto finish = [&](float contentW, float contentH) {
    float w = width.value_or(Clamp(contentW + insets.horizontal(), s.minWidth.Resolve(containingWidth),
                                   s.maxWidth.Resolve(containingWidth)));
    float h = height.value_or(Clamp(contentH + insets.vertical(), std::nullopt, std::nullopt));
    if (!height) h = Clamp(h, s.minHeight.Resolve(std::nullopt), s.maxHeight.Resolve(std::nullopt));
    return Vec2{w, h};
  };

  std::vector<Item> items;
  for (const auto& child : element.children_)
    if (InFlow(*child)) items.push_back({.element = child.get()});

  // MeasureContent is asked only here, so what an element shows itself does not count towards its
  // size once it has a child in flow.
  if (items.empty()) {
    // A box whose size is given needs no measuring of what it shows.
    std::optional<Vec2> content =
        width && height ? std::optional<Vec2>(Vec2{0, 0}) : element.MeasureContent(innerW);
    Vec2 size = finish(content ? content->x : 0, content ? content->y : 0);
    if (commit) {
      // With no child in flow, a displayed child can only be an absolute one.
      for (const auto& child : element.children_)
        if (child->displayed()) PlaceAbsolute(*child, element, size);
    }
    return size;
  }

  const Size innerMain = row ? innerW : innerH;
  const Size innerCross = row ? innerH : innerW;
  for (Item& item : items) {
    const ComputedStyle& c = item.element->computed_;
    item.margin = Resolve(c.margin, innerW);
    const Length& mainLength = row ? c.width : c.height;
    const Length& crossLength = row ? c.height : c.width;
    item.minMain = (row ? c.minWidth : c.minHeight).Resolve(innerMain);
    item.maxMain = (row ? c.maxWidth : c.maxHeight).Resolve(innerMain);
    item.minCross = (row ? c.minHeight : c.minWidth).Resolve(innerCross);
    item.maxCross = (row ? c.maxHeight : c.maxWidth).Resolve(innerCross);
    item.definiteCross = crossLength.Resolve(innerCross);
    if (item.definiteCross) item.definiteCross = Clamp(*item.definiteCross, item.minCross, item.maxCross);
    Size crossForMeasure = item.definiteCross;
    float crossMargins = row ? item.margin.vertical() : item.margin.horizontal();
    // A stretched item's cross size is known before its main size, and a text's height depends on
    // it: in a column 200 wide inside, an item with side margins of 10 is measured at 180.
    if (!crossForMeasure && innerCross && SelfAlign(c, s) == Align::Stretch)
      crossForMeasure = Clamp(std::max(0.0f, *innerCross - crossMargins), item.minCross, item.maxCross);
    // The base size comes from the flex basis, else from the item's own main length, else from
    // measuring its content.
    Size basis = c.flexBasis.Resolve(innerMain);
    if (!basis) basis = mainLength.Resolve(innerMain);
    if (!basis) {
      Vec2 measured = row ? Measure(*item.element, std::nullopt, crossForMeasure, innerW)
                          : Measure(*item.element, crossForMeasure, std::nullopt, innerW);
      basis = row ? measured.x : measured.y;
    }
    item.base = *basis;
    item.hypothetical = Clamp(item.base, item.minMain, item.maxMain);
  }

  // Lines.
  std::vector<Line> lines;
  {
    Line line;
    float used = 0;
    for (Item& item : items) {
      float outer = item.hypothetical + (row ? item.margin.horizontal() : item.margin.vertical());
      if (s.flexWrap == FlexWrap::Wrap && innerMain && !line.items.empty() && used + outer > *innerMain) {
        lines.push_back(std::move(line));
        line = {};
        used = 0;
      }
      line.items.push_back(&item);
      used += outer;
    }
    lines.push_back(std::move(line));
  }

  // Flexible lengths, line by line.
  for (Line& line : lines) {
    float hypotheticalSum = 0;
    for (Item* item : line.items) hypotheticalSum += item->hypothetical + (row ? item->margin.horizontal() : item->margin.vertical());
    float available = innerMain.value_or(hypotheticalSum);
    // Growing or shrinking is settled once per line, from the clamped sizes, and holds for all
    // rounds below.
    bool growing = hypotheticalSum < available;
    for (Item* item : line.items) {
      const ComputedStyle& c = item->element->computed_;
      float factor = growing ? c.flexGrow : c.flexShrink;
      item->target = item->hypothetical;
      // An item stays at its clamped size when it has no factor or when its limit already works
      // against the direction: with base 300 and max 200 it cannot grow. With no main size, all
      // items stay.
      item->frozen = factor == 0 || (growing && item->base > item->hypothetical) ||
                     (!growing && item->base < item->hypothetical) || !innerMain;
    }
    auto spaceLeft = [&] {
      float used = 0;
      for (Item* item : line.items)
        used += (item->frozen ? item->target : item->base) + (row ? item->margin.horizontal() : item->margin.vertical());
      return available - used;
    };
    const float initialFree = spaceLeft();
    // Each round shares out the space and freezes at least one item, so the loop ends.
    while (std::any_of(line.items.begin(), line.items.end(), [](Item* i) { return !i->frozen; })) {
      float remaining = spaceLeft();
      float factors = 0;
      for (Item* item : line.items)
        if (!item->frozen) factors += growing ? item->element->computed_.flexGrow : item->element->computed_.flexShrink;
      // Factors that sum to less than 1 take only that part of the space: a lone item with
      // flexGrow 0.5 and 100 free gets 50.
      if (factors < 1 && std::abs(initialFree * factors) < std::abs(remaining)) remaining = initialFree * factors;
      float scaledSum = 0;
      for (Item* item : line.items)
        if (!item->frozen) scaledSum += item->element->computed_.flexShrink * item->base;
      float violation = 0;
      for (Item* item : line.items) {
        if (item->frozen) continue;
        const ComputedStyle& c = item->element->computed_;
        float unclamped = item->base;
        if (growing && factors > 0) unclamped += remaining * c.flexGrow / factors;
        // Shrinking is weighted by base size: bases 200 and 100 with equal factors, 60 too long,
        // lose 40 and 20.
        if (!growing && scaledSum > 0) unclamped += remaining * (c.flexShrink * item->base) / scaledSum;
        float clamped = std::max(0.0f, Clamp(unclamped, item->minMain, item->maxMain));
        item->target = clamped;
        violation += clamped - unclamped;
      }
      // Needs the total violation, hence a second pass that works out the same unclamped sizes
      // again. With 300 shared by three equal items of base 0, one capped at 50, the total is -50;
      // only the capped item freezes, and the next round gives the others 125 each.
      for (Item* item : line.items) {
        if (item->frozen) continue;
        float unclampedSign = 0;
        const ComputedStyle& c = item->element->computed_;
        float unclamped = item->base;
        if (growing && factors > 0) unclamped += remaining * c.flexGrow / factors;
        if (!growing && scaledSum > 0) unclamped += remaining * (c.flexShrink * item->base) / scaledSum;
        unclampedSign = item->target - unclamped;
        if (violation == 0 || (violation > 0 && unclampedSign > 0) || (violation < 0 && unclampedSign < 0))
          item->frozen = true;
      }
    }
  }

  // Cross sizes.
  for (Line& line : lines) {
    for (Item* item : line.items) {
      if (item->definiteCross) {
        item->cross = *item->definiteCross;
      } else {
        // Measured at the flexed main size, because a text squeezed narrower may need more height.
        Vec2 measured = row ? Measure(*item->element, item->target, std::nullopt, innerW)
                            : Measure(*item->element, std::nullopt, item->target, innerW);
        item->cross = Clamp(row ? measured.y : measured.x, item->minCross, item->maxCross);
      }
      line.cross = std::max(line.cross, item->outerCross(row));
    }
  }
  // A single line takes the whole inner cross size, which gives its items room to stretch or be
  // centred.
  if (lines.size() == 1 && innerCross) lines[0].cross = *innerCross;
  float crossSum = 0;
  for (const Line& line : lines) crossSum += line.cross;
  float extraCross = innerCross ? *innerCross - crossSum : 0;
  if (lines.size() > 1 && s.alignContent == Align::Stretch && extraCross > 0) {
    // Lines of 30 and 50 in a cross size of 100 become 40 and 60.
    for (Line& line : lines) line.cross += extraCross / lines.size();
    extraCross = 0;
  }
  for (Line& line : lines) {
    for (Item* item : line.items) {
      const ComputedStyle& c = item->element->computed_;
      if (!item->definiteCross && SelfAlign(c, s) == Align::Stretch) {
        float margins = row ? item->margin.vertical() : item->margin.horizontal();
        // Stretching has to wait until the line's cross size is final; an item with its own cross
        // size keeps it.
        item->cross = Clamp(std::max(0.0f, line.cross - margins), item->minCross, item->maxCross);
      }
    }
  }

  float mainContent = 0;
  for (const Line& line : lines) {
    float sum = 0;
    for (Item* item : line.items) sum += item->outerMain(row);
    mainContent = std::max(mainContent, sum);
  }
  Vec2 size = row ? finish(mainContent, crossSum) : finish(crossSum, mainContent);
  if (!commit) return size;

  // Placing.
  const float mainExtent = row ? size.x - insets.horizontal() : size.y - insets.vertical();
  const float crossExtent = row ? size.y - insets.vertical() : size.x - insets.horizontal();
  // crossSum is from before any stretching of lines, but the result is used only for Center and
  // FlexEnd, where lines are not stretched.
  extraCross = crossExtent - crossSum;
  float crossAt = 0;
  if (lines.size() > 1 || !innerCross) {
    if (s.alignContent == Align::Center) crossAt = extraCross / 2;
    if (s.alignContent == Align::FlexEnd) crossAt = extraCross;
  }
  for (Line& line : lines) {
    float used = 0;
    for (Item* item : line.items) used += item->outerMain(row);
    float free = mainExtent - used;
    float at = 0, gap = 0;
    int n = static_cast<int>(line.items.size());
    // Center and FlexEnd accept negative free space, so items that are too long stick out at the
    // start; the spacing modes then fall back to no gap. With 60 free and three items, the gap is
    // 30 for SpaceBetween, 20 with 10 at the start for SpaceAround, and 15 for SpaceEvenly.
    switch (s.justifyContent) {
      case Justify::FlexStart: break;
      case Justify::Center: at = free / 2; break;
      case Justify::FlexEnd: at = free; break;
      case Justify::SpaceBetween: gap = n > 1 && free > 0 ? free / (n - 1) : 0; break;
      case Justify::SpaceAround: gap = free > 0 ? free / n : 0; at = gap / 2; break;
      case Justify::SpaceEvenly: gap = free > 0 ? free / (n + 1) : 0; at = gap; break;
    }
    for (Item* item : line.items) {
      const ComputedStyle& c = item->element->computed_;
      float leadMain = row ? item->margin.left : item->margin.top;
      float leadCross = row ? item->margin.top : item->margin.left;
      float mainPos = at + leadMain;
      // Mirrors the position from the far end: in an extent of 100, a first item of outer size 30
      // begins at 70.
      if (s.IsReverse()) mainPos = mainExtent - at - item->outerMain(row) + leadMain;
      float crossFree = line.cross - item->outerCross(row);
      float crossPos = crossAt + leadCross;
      Align align = SelfAlign(c, s);
      if (align == Align::Center) crossPos += crossFree / 2;
      if (align == Align::FlexEnd) crossPos += crossFree;
      Element& child = *item->element;
      child.box_.x = insets.left + (row ? mainPos : crossPos);
      child.box_.y = insets.top + (row ? crossPos : mainPos);
      Vec2 childSize = row ? Vec2{item->target, item->cross} : Vec2{item->cross, item->target};
      Commit(child, childSize, innerW);
      at += item->outerMain(row) + gap;
    }
    crossAt += line.cross;
  }
  // Absolute children need the final size of this element, as their insets may count from its
  // right or bottom edge.
  for (const auto& child : element.children_)
    if (child->displayed() && child->computed_.position == Position::Absolute)
      PlaceAbsolute(*child, element, size);
  for (const auto& child : element.children_)
    if (!child->displayed()) child->box_ = {};
  return size;
}

void FlexLayout::PlaceAbsolute(Element& child, const Element& parent, Vec2 size) {
  const ComputedStyle& p = parent.computed_;
  const ComputedStyle& c = child.computed_;
  // The containing block is the parent's padding box.
  float paddingW = size.x - p.borderWidth[kLeft] - p.borderWidth[kRight];
  float paddingH = size.y - p.borderWidth[kTop] - p.borderWidth[kBottom];
  Spacing margin = Resolve(c.margin, paddingW);
  Size left = c.inset[kLeft].Resolve(paddingW), right = c.inset[kRight].Resolve(paddingW);
  Size top = c.inset[kTop].Resolve(paddingH), bottom = c.inset[kBottom].Resolve(paddingH);
  Size width = c.width.Resolve(paddingW);
  Size height = c.height.Resolve(paddingH);
  // Opposite insets fix a size that the style leaves open: left 10 and right 30 in a padding box
  // of 200 give 160 without margins. A width of its own takes precedence.
  if (!width && left && right) width = std::max(0.0f, paddingW - *left - *right - margin.horizontal());
  if (!height && top && bottom) height = std::max(0.0f, paddingH - *top - *bottom - margin.vertical());
  if (width) width = Clamp(*width, c.minWidth.Resolve(paddingW), c.maxWidth.Resolve(paddingW));
  if (height) height = Clamp(*height, c.minHeight.Resolve(paddingH), c.maxHeight.Resolve(paddingH));
  Vec2 measured = Measure(child, width, height, paddingW);
  float w = width.value_or(measured.x);
  float h = height.value_or(measured.y);
  Spacing insets = Insets(p, std::nullopt);
  // Left wins when both insets are set. With neither, the child starts at its margin past the
  // parent's fixed left padding.
  float x = left ? *left + margin.left : right ? paddingW - *right - margin.right - w
                                               : insets.left - p.borderWidth[kLeft] + margin.left;
  float y = top ? *top + margin.top : bottom ? paddingH - *bottom - margin.bottom - h
                                             : insets.top - p.borderWidth[kTop] + margin.top;
  // From the padding box to the border box, which is what child boxes are relative to.
  child.box_.x = p.borderWidth[kLeft] + x;
  child.box_.y = p.borderWidth[kTop] + y;
  Commit(child, {w, h}, paddingW);
}

}  // namespace engine::uitk
