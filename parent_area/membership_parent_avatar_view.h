#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "membership/profiles/parent_child_profile.h"
#include "parent_area/membership_parent_settings.h"

namespace engine::uitk {
class Button;
class ImageElement;
class Label;
class Panel;
}  // namespace engine::uitk

// A button for a host's main screen, in its top right corner: the selected child's avatar and
// name; a tap opens the parent area's Settings page behind the parent gate. Hidden while the
// area is open.
class MembershipParentAvatarView : public engine::Component {
 public:
  static constexpr int kSortingOrder = 20000;
  static constexpr float kTopInset = 16;

  // std::invalid_argument naming "settings" without an area; a trailing inset below 0 is 0.
  static MembershipParentAvatarView* Create(engine::GameObject& parent,
                                            MembershipParentSettings* settings,
                                            float trailingInset);
  void SetMainScreenVisible(bool visible);

  engine::uitk::Button* button() const { return button_; }
  engine::uitk::Panel* panel() const { return panel_; }
  float rightInset() const { return rightInset_; }

  // Component
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void ShowChild(const std::optional<ParentChildProfile>& child);
  void Fit();
  void UpdateVisibility();
  static engine::Task<void> OpenAsync(engine::Ref<MembershipParentAvatarView> self);

  engine::Ref<MembershipParentSettings> area_;
  engine::uitk::Panel* panel_ = nullptr;
  std::uint64_t builtGeneration_ = 0;
  engine::uitk::Button* button_ = nullptr;
  engine::uitk::ImageElement* avatar_ = nullptr;
  engine::uitk::Label* childName_ = nullptr;
  bool show_ = true;
  bool opening_ = false;
  engine::Vec2 lastSize_{};
  engine::Rect lastSafe_{};
  float rightInset_ = 0;
  int subscription_ = 0;
};
