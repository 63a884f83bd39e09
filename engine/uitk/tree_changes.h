#pragma once

#include <memory>

namespace engine::uitk {

class Element;

// Removals and moves of elements asked for while events are being delivered wait until the
// outermost delivery ends, so no walk over the tree meets a freed or moved element. A click that
// removes its own row, or rebuilds the list it sits in, is the common case. Adding stays
// immediate: it frees nothing, and the new element is at once there to be queried.
class TreeChanges {
 public:
  // Held for the length of one delivery; the outermost one, ending, applies what waited.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
  };

  static bool held();
  static void DeferRemoval(Element& element);
  static void DeferMove(Element& element, Element& newParent, int index);
  // Keeps a detached subtree alive until the outermost delivery ends (at once freed when none runs).
  static void Keep(std::unique_ptr<Element> subtree);
  // An element being destroyed drops whatever waited for it.
  static void Forget(const Element& element);

 private:
  static void ApplyPending();
};

}  // namespace engine::uitk
