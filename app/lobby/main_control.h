#pragma once

#include "app/input/i_control_parent.h"
#include "engine/core/component.h"

// The lobby's controller. For now it only brings the child badge back when the lobby starts;
// the game buttons arrive with the lobby itself.
class MainControl : public engine::Component, public IControlParent {
 public:
  void Start() override;
  void updateActionParent() override {}
};
