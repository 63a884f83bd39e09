#include "engine/uitk/tree_changes.h"

#include <vector>

#include "engine/uitk/element.h"

namespace engine::uitk {
namespace {

struct Change {
  Element* element;
  Element* newParent;  // null for a removal
  int index;
};

struct State {
  int depth = 0;
  std::vector<Change> pending;
  std::vector<Change> applying;
  std::vector<std::unique_ptr<Element>> kept;
};

// Main thread only, and empty whenever no delivery runs.
State& Shared() {
  static State state;
  return state;
}

}  // namespace

TreeChanges::Hold::Hold() {
  ++Shared().depth;
}

TreeChanges::Hold::~Hold() {
  if (--Shared().depth == 0) ApplyPending();
}

bool TreeChanges::held() {
  return Shared().depth > 0;
}

void TreeChanges::DeferRemoval(Element& element) {
  Shared().pending.push_back({&element, nullptr, -1});
}

void TreeChanges::DeferMove(Element& element, Element& newParent, int index) {
  Shared().pending.push_back({&element, &newParent, index});
}

void TreeChanges::Keep(std::unique_ptr<Element> subtree) {
  if (held()) Shared().kept.push_back(std::move(subtree));
}

void TreeChanges::Forget(const Element& element) {
  State& state = Shared();
  for (auto* changes : {&state.pending, &state.applying})
    for (Change& change : *changes)
      if (change.element == &element || change.newParent == &element) change.element = nullptr;
}

void TreeChanges::ApplyPending() {
  State& state = Shared();
  // What detach handlers ask for meanwhile waits for the next round of this loop.
  ++state.depth;
  while (!state.pending.empty()) {
    state.applying = std::move(state.pending);
    state.pending.clear();
    for (Change& change : state.applying) {
      if (!change.element) continue;
      if (change.newParent) change.element->MoveNow(*change.newParent, change.index);
      else if (std::unique_ptr<Element> removed = change.element->DetachNow())
        state.kept.push_back(std::move(removed));
    }
    state.applying.clear();
  }
  --state.depth;
  // Freed last, once nothing refers to them.
  std::vector<std::unique_ptr<Element>> freed = std::move(state.kept);
  state.kept.clear();
}

}  // namespace engine::uitk
