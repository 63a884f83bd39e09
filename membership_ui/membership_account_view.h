#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/math.h"
#include "membership/accounts/membership_email_verification.h"

namespace engine {
class Transform;
}  // namespace engine

namespace engine::uitk {
class Button;
class Element;
class Label;
class Panel;
class TextField;
}  // namespace engine::uitk

// The parent account card on screen: a page of the retained toolkit with a welcome column beside
// a white card holding the sign-in, create-account, add-e-mail, password-reset and manage forms.
// It checks what was typed and emits actions; it never calls the account service itself.
class MembershipAccountView final : public engine::Component {
 public:
  static constexpr char kObjectName[] = "PellmoorAccount";
  static constexpr int kSortingOrder = 32765;
  static constexpr int kEmailMaxLength = 254;
  static constexpr int kPasswordMaxLength = 128;
  // The welcome column's one sentence on what a parent account is for.
  static constexpr char kDescription[] =
      "Keep your children's profiles and progress safe, and share them across our apps.";

  using ActionHandler = std::function<void(const std::string& action, const std::string& email,
                                           std::string password)>;

  // A new object "PellmoorAccount" with its document under `parent`, and the view on it.
  static MembershipAccountView* Create(engine::Transform* parent);
  // The part of a screen rectangle (origin bottom left) above an on-screen keyboard.
  static engine::Rect AreaAboveKeyboard(engine::Rect safeArea, float keyboardHeight);
  // The width the card is designed at for a screen of this shape.
  static float ReferenceWidth(float width, float height);

  ActionHandler ActionRequested;
  std::function<void(const std::string& link)> AppStoreRequested;

  void Present(bool isSignedIn, bool preferCreation, bool needsEmailLogin,
               bool allowAccountCreation, bool allowClose);
  void SetState(bool isBusy, const std::optional<std::string>& status);
  void SetEmailVerification(MembershipEmailVerification state);
  void Hide();
  void ShowSignIn();
  void SetExternalNavigationBlocked(bool blocked);

  // Inside the card; reachable for tests the way the buttons reach them.
  void Show(std::string_view next);
  void Back();
  void Send(std::string_view action);
  void OpenCollectionApp(const std::string& link);

  const std::string& mode() const { return mode_; }
  bool visible() const { return visible_; }
  bool busy() const { return busy_; }
  float KeyboardObstruction() const { return lastKeyboardHeight_; }
  engine::uitk::Panel* panel() const { return panel_; }
  engine::uitk::Element* root() const { return builtRoot_; }
  // How many times the tree was fitted, so tests see that a jitter does not refit it.
  int fitCount() const { return fitCount_; }

  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void BuildHeader(engine::uitk::Element& safe);
  void BuildWelcome(engine::uitk::Element& body);
  void BuildCard(engine::uitk::Element& body);
  void BuildForm(engine::uitk::Element& card);
  void Fit();
  void FitLayout(engine::Vec2 viewport, engine::Rect displaySafeArea, float keyboardHeight);
  void FitCardChildren(bool compact, bool keyboardUp);
  void FitEdgeTrim(float padding, bool compact);
  void ApplyModeVisibility();
  void ApplyModeTexts();
  bool TreeBuilt() const;
  bool NeedsRefit() const;
  void OnLanguageChanged();
  void EndEditing();
  void SetMessage(const std::string& text);
  void ClearPassword();
  void ClearEmail();
  void Submit();
  void Switch();

  engine::uitk::Panel* panel_ = nullptr;
  engine::uitk::Element* builtRoot_ = nullptr;
  std::uint64_t builtGeneration_ = 0;
  engine::Connection languageChanged_;

  engine::uitk::Element* safe_ = nullptr;
  engine::uitk::Element* header_ = nullptr;
  engine::uitk::Element* logo_ = nullptr;
  engine::uitk::Element* body_ = nullptr;
  engine::uitk::Element* welcome_ = nullptr;
  engine::uitk::Element* card_ = nullptr;
  engine::uitk::Element* choices_ = nullptr;
  engine::uitk::Element* form_ = nullptr;
  engine::uitk::Element* credentials_ = nullptr;
  engine::uitk::Element* passwordRow_ = nullptr;
  engine::uitk::Element* switchRow_ = nullptr;
  engine::uitk::Element* manage_ = nullptr;
  engine::uitk::Element* appIcons_ = nullptr;
  engine::uitk::Label* eyebrow_ = nullptr;
  engine::uitk::Label* welcomeTitle_ = nullptr;
  engine::uitk::Label* description_ = nullptr;
  engine::uitk::Label* title_ = nullptr;
  engine::uitk::Label* subtitle_ = nullptr;
  engine::uitk::Label* message_ = nullptr;
  engine::uitk::Label* footer_ = nullptr;
  engine::uitk::Label* switchLabel_ = nullptr;
  engine::uitk::Label* verificationHint_ = nullptr;
  engine::uitk::Button* close_ = nullptr;
  engine::uitk::Button* back_ = nullptr;
  engine::uitk::Button* submit_ = nullptr;
  engine::uitk::Button* switchButton_ = nullptr;
  engine::uitk::Button* forgot_ = nullptr;
  engine::uitk::Button* signOut_ = nullptr;
  engine::uitk::TextField* email_ = nullptr;
  engine::uitk::TextField* password_ = nullptr;

  std::string mode_ = "email";
  std::optional<std::string> requestedMode_;
  bool signedIn_ = false;
  bool emailSetup_ = false;
  bool canCreate_ = false;
  bool canClose_ = false;
  bool busy_ = false;
  MembershipEmailVerification verification_ = MembershipEmailVerification::Unknown;
  std::string lastStatus_;
  bool visible_ = false;

  engine::Vec2 lastSize_{-1, -1};
  engine::Rect lastSafe_;
  std::optional<engine::Rect> lastKeyboard_;
  bool lastKeyboardVisible_ = false;
  float lastKeyboardHeight_ = 0;
  int fitCount_ = 0;
};
