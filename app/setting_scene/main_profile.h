#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One child's card on the profile page. The card at sibling position p shows player p - 2:
// position 0 is the template, 1 the add button.
class MainProfile : public engine::Component {
 public:
  static constexpr int kFirstCardPosition = 2;
  static constexpr const char* kDefaultAvatar = "Avatar_00";
  // The list's layout, in the list's units: cards 500 apart from y = -450 down, the add button
  // 600 below the last card, the list 1100 - (last card's y) high.
  static constexpr float kFirstCardY = -450.0f;
  static constexpr float kCardStep = 500.0f;
  static constexpr float kAddButtonGap = 600.0f;
  static constexpr float kListBase = 1100.0f;

  // Lays out the cards of `list` from their positions and fits the add button and the height.
  static void LayOutList(engine::GameObject& list, const engine::GameObject* leaving = nullptr);

  // Scene settings: [0] shown while selected, [1] while not, [2] once filled, [3] until filled.
  std::array<engine::Ref<engine::GameObject>, 4> itemsControl;
  engine::Ref<engine::Image> profileAvatar;
  // [0] the name, [1] the age.
  std::array<engine::Ref<engine::Text>, 2> profileText;

  // From the child this card stands for.
  void prepareProfile();
  void prepareProfile(const std::optional<std::string>& name, const std::optional<std::string>& age,
                      const std::optional<std::string>& avatar);
  // Un-selects every other active card of the list; a tap also selects the card's child.
  void selectedProfile(bool isClicked);
  void unselectProfile();
  // Takes the card out of the list and lays the others out again.
  void deleteProfile();

  // The card's index in the player list.
  int PlayerIndex() const;
};
