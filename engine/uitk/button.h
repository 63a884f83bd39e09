#pragma once

#include "engine/core/signal.h"
#include "engine/uitk/label.h"

namespace engine::uitk {

// A label that can be clicked, by pointer or by Enter while focused; a disabled one is silent.
class Button : public Label {
 public:
  explicit Button(std::string text = "", std::string name = "");
  std::string_view typeName() const override { return "Button"; }

  Signal<> Clicked;

 protected:
  void DefaultAction(UiEvent& event) override;
};

}  // namespace engine::uitk
