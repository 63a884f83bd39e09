#pragma once

// The screen that asked for the parent gate is told here that the adult passed it.
class IControlParent {
 public:
  virtual ~IControlParent() = default;
  virtual void updateActionParent() = 0;
};
