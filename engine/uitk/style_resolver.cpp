#include "engine/uitk/style_resolver.h"

#include <algorithm>
#include <tuple>

namespace engine::uitk {

void StyleResolver::Resolve(Element& root, const Theme& theme) {
  ResolveSubtree(root, nullptr, theme, false);
}

void StyleResolver::ResolveSubtree(Element& element, const ComputedStyle* parent,
                                   const Theme& theme, bool force) {
  if (!force && !element.subtreeStyleDirty_) return;
  bool restyle = force || element.styleDirty_;
  if (restyle) {
    ComputedStyle style = Compute(element, parent, theme);
    element.computed_ = std::move(style);
  }
  element.styleDirty_ = false;
  element.subtreeStyleDirty_ = false;
  // Descendant selectors and inheritance make a restyled element restyle its subtree.
  for (const auto& child : element.children_)
    ResolveSubtree(*child, &element.computed_, theme, restyle);
}

ComputedStyle StyleResolver::Compute(const Element& element, const ComputedStyle* parent,
                                     const Theme& theme) {
  struct Match {
    int specificity;
    int sheet;
    int order;
    const Style* style;
  };
  std::vector<Match> matches;
  const auto& sheets = theme.sheets();
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    for (const StyleRule& rule : sheets[s].rules()) {
      int best = -1;
      for (const Selector& selector : rule.selectors)
        if (selector.specificity() > best && selector.Matches(element)) best = selector.specificity();
      if (best >= 0) matches.push_back({best, static_cast<int>(s), rule.order, &rule.style});
    }
  }
  std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    return std::tie(a.specificity, a.sheet, a.order) < std::tie(b.specificity, b.sheet, b.order);
  });
  Style cascaded;
  for (const Match& match : matches) match.style->MergeInto(cascaded);
  element.inlineStyleRead().MergeInto(cascaded);
  ComputedStyle computed = parent ? ComputedStyle::InheritedFrom(*parent) : ComputedStyle{};
  // A panel's root covers the screen, so by default it lets taps through to what lies below;
  // a modal backdrop's style sets "picking-mode: position" to stop them.
  if (!parent) computed.picking = Picking::Ignore;
  computed.Apply(cascaded);
  return computed;
}

}  // namespace engine::uitk
