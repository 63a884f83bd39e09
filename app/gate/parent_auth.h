#pragma once

#include "engine/core/component.h"

// The parent gate on the app root's child "AuthParent".
class ParentAuth : public engine::Component {
 public:
  // Opens the gate for `controlScript`, which is called back when the adult passes. The pop-up
  // and its check arrive with the parent gate; until then nothing opens.
  void readyAuth(engine::Component* controlScript);
};
