#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/async/cancellation_source.h"
#include "engine/async/task.h"
#include "engine/core/object.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

class MembershipAccountView;

// The parent account card's controller: opens and hides the card, hands it the runtime's account
// facts every frame, turns its actions into account steps run one at a time, and reports each
// outcome as a status line and, for a failure, a message on the operation overlay.
class MembershipAccountModal {
 public:
  using Step = std::function<engine::Task<void>(engine::CancellationToken)>;

  // The view is made under `parent`; `owner` owns the overlay states the card shows.
  MembershipAccountModal(engine::Transform* parent, engine::Component* owner);
  ~MembershipAccountModal();
  MembershipAccountModal(const MembershipAccountModal&) = delete;
  MembershipAccountModal& operator=(const MembershipAccountModal&) = delete;

  std::function<void()> Changed;
  std::function<void(const std::string& link)> OpenExternal;
  // After a successful e-mail sign-in, registration or e-mail login, inside the same step.
  std::function<engine::Task<void>(const std::string& action, engine::CancellationToken)> Finished;
  std::function<void()> Closed;
  std::function<bool()> CloseBlocked;

  void Open(bool preferCreation);
  void Render();
  void Hide();
  void ShowSignIn();
  void SetExternalNavigationBlocked(bool blocked);
  void Dispose();

  bool IsOpen() const { return isOpen_; }
  bool Busy() const { return busy_; }
  const std::string& Status() const { return status_; }
  MembershipAccountView* View() const { return view_.get(); }

 private:
  void OnAction(const std::string& action, const std::string& email, std::string password);
  void Close();
  void Run(Step step);
  engine::Task<void> RunAsync(Step step);
  void ReportFailure(std::exception_ptr failure, const engine::CancellationSource& current);
  engine::Task<void> FinishEmailStepAsync(std::string action, engine::CancellationToken token);
  void SwitchToSignIn();
  bool AllowClose() const;

  engine::Transform* parent_;
  engine::Component* owner_;
  engine::Ref<MembershipAccountView> view_;
  engine::CancellationSource lifetime_;
  engine::CancellationSource* operation_ = nullptr;
  bool preferCreation_ = false;
  bool isOpen_ = false;
  bool busy_ = false;
  bool disposed_ = false;
  std::string status_;
  // Cleared by the destructor so a step that outlives the card never touches it.
  std::shared_ptr<MembershipAccountModal*> alive_;
};
