#pragma once

namespace engine {

class Collider2D;

// Implemented by a component to hear the trigger contacts of the colliders on its own object. Both
// objects of a contact hear its beginning and its end.
class ITriggerHandler2D {
 public:
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

 protected:
  ~ITriggerHandler2D() = default;
};

}  // namespace engine
