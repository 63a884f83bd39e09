#pragma once

#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "membership/operation/membership_operation_card.h"
#include "membership/operation/membership_operation_message.h"

namespace engine::uitk {
class Panel;
}

enum class OnlyIfIdle : bool { No, Yes };

// While open, the operation overlay stays off screen; the last one to go brings it back.
class ParentGateScope {
 public:
  ParentGateScope() = default;
  ~ParentGateScope() { Dispose(); }
  ParentGateScope(ParentGateScope&& other) noexcept : done_(other.done_) { other.done_ = true; }
  ParentGateScope& operator=(ParentGateScope&& other) noexcept;
  ParentGateScope(const ParentGateScope&) = delete;
  ParentGateScope& operator=(const ParentGateScope&) = delete;

  // Only the first call counts.
  void Dispose();

 private:
  friend class MembershipOperationView;
  explicit ParentGateScope(bool done) : done_(done) {}
  bool done_ = true;
};

// The one full-screen overlay of the membership screens: "working" (title, body, a sliding bar
// and a hint) while an operation runs, then its outcome as a message with one or two buttons.
// Each call names the screen that owns what is shown, and only that owner can finish or close
// it, so one screen never takes away another's progress or message. A destroyed owner hides it.
class MembershipOperationView : public engine::Component {
 public:
  static constexpr int kSortingOrder = 32767;
  static constexpr float kSweepSeconds = 1.65f;
  static constexpr float kPatienceSeconds = 20.0f;
  static constexpr engine::Color Ink{0.09019608f, 0.24705882f, 0.33333334f, 1};
  static constexpr engine::Color Purple{0.45490196f, 0.33333334f, 0.7411765f, 1};

  // English title and body; with onlyIfIdle, nothing changes while another owner's overlay shows.
  static void Begin(engine::Object* owner, std::string_view title, std::string_view body,
                    OnlyIfIdle onlyIfIdle);
  static void ShowMessage(engine::Object* owner, const MembershipOperationMessage& message);
  // The action button runs `primary`; a second button captioned `secondaryLabel` only closes.
  static void ShowChoice(engine::Object* owner, const MembershipOperationMessage& message,
                         std::function<void()> primary, std::string_view secondaryLabel);
  // "Try again" runs `retry`, "Not now" closes, "Contact support" runs `help`.
  static void ShowRecovery(engine::Object* owner, const MembershipOperationMessage& message,
                           std::function<void()> retry, std::function<void()> help);
  // Ends the owner's working state; a message it shows stays.
  static void Finish(engine::Object* owner);
  // Hides whatever the owner shows.
  static void Close(engine::Object* owner);
  // Keeps the overlay off screen while the parent gate is in front, until the scope is disposed.
  [[nodiscard]] static ParentGateScope StepAsideForParentGate();

  // The overlay, or null before its first use.
  static MembershipOperationView* Instance();
  // The width in panel units that a screen of this size is shown as.
  static float ReferenceWidth(float width, float height);

  // What tests and the screenshots read.
  bool visible() const { return visible_; }
  bool working() const { return working_; }
  engine::uitk::Panel& panel() const { return *panel_; }
  const MembershipOperationCard& card() const { return card_; }

  void Update() override;
  void OnDestroy() override;

 private:
  friend class ParentGateScope;
  static MembershipOperationView& Get();
  static bool Owns(engine::Object* owner);
  void Build();
  void Present(engine::Object* owner, const MembershipOperationMessage& message);
  void ApplyFonts();
  void Show();
  void Hide();
  void ShowRoot();
  void Fit();
  void Sweep();
  // Takes the callback, hides, then runs it, so the callback may show the overlay again.
  void Run(std::function<void()> MembershipOperationView::*action);

  engine::uitk::Panel* panel_ = nullptr;
  MembershipOperationCard card_;
  engine::Ref<engine::Object> owner_;
  std::function<void()> primaryAction_;
  std::function<void()> supportAction_;
  bool visible_ = false;
  bool working_ = false;
  float started_ = 0;
  engine::Vec2 lastSize_{0, 0};
  engine::Rect lastSafe_{};
  float fillLeft_ = -1;
  bool patienceShown_ = false;
};
