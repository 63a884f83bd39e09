/*
 * Drives the parent account card: actions from the view become asynchronous account steps, and
 * their outcome returns as a status line that Render pushes to the view. OnAction picks a step for
 * Run, which refuses a second one while busy_ is set; RunAsync awaits it, reports a failure and
 * renders again. A step can outlast the controller, so coroutines that need members copy alive_
 * before they wait and check the pointer inside it afterwards. Open has to come first, since it
 * makes the view that Render needs.
 */
#include "membership_ui/membership_account_modal.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

#include "engine/async/fire_and_forget.h"
#include "engine/async/operation_canceled.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/membership_first_profile_checkpoint.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "membership/transport/membership_exception.h"
#include "membership_ui/membership_account_feedback.h"
#include "membership_ui/membership_account_view.h"
#include "membership/operation/membership_operation_message.h"
#include "membership/operation/membership_operation_view.h"
#include "membership_ui/membership_secret.h"

namespace {

constexpr char kCancelledStatus[] = "Cancelled. You can keep playing.";
constexpr char kResetStatus[] =
    "Check your inbox for a password reset link. If it doesn’t arrive, check your spam folder or "
    "try again.";
constexpr char kSignedOutStatus[] = "Signed out.";
constexpr char kVerifiedStatus[] = "Your email is verified. Thank you!";

// "std::runtime_error" rather than the compiler's mangled name.
std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

bool NeedsEmailLogin() {
  const MembershipRuntimeHost* host = MembershipRuntime::Host();
  return MembershipAccountMigrationPolicy::NeedsEmail(
      MembershipRuntime::IsSignedIn(), host ? host->AccountSetup() : std::nullopt);
}

}  // namespace

MembershipAccountModal::MembershipAccountModal(engine::Transform* parent,
                                               engine::Component* owner)
    : parent_(parent), owner_(owner), alive_(std::make_shared<MembershipAccountModal*>(this)) {}

// The shared pointer is cleared before Dispose cancels anything, so a step that resumes because of
// the cancellation already finds null and leaves the members alone.
MembershipAccountModal::~MembershipAccountModal() {
  *alive_ = nullptr;
  if (!disposed_) Dispose();
}

// A card that is already open skips the blanking Hide below; the old status line is dropped either
// way.
void MembershipAccountModal::Open(bool preferCreation) {
  preferCreation_ = preferCreation;
  status_.clear();
  const bool wasOpen = isOpen_ && view_;
  isOpen_ = true;
  if (!view_) {
    view_ = MembershipAccountView::Create(parent_);
    view_->ActionRequested = [this](const std::string& action, const std::string& email,
                                    std::string password) {
      OnAction(action, email, std::move(password));
    };
    view_->AppStoreRequested = [this](const std::string& link) {
      if (OpenExternal) OpenExternal(link);
    };
  }
  // A newly opened card starts blank.
  if (!wasOpen) view_->Hide();
  Render();
  if (Changed) Changed();
}

bool MembershipAccountModal::AllowClose() const {
  return MembershipAccountFeedback::CanClose(MembershipFirstProfileCheckpoint::Pending()) &&
         !(CloseBlocked && CloseBlocked());
}

void MembershipAccountModal::Render() {
  if (!isOpen_ || !view_) return;
  const bool signedIn = MembershipRuntime::IsSignedIn();
  // Present goes first because it builds the element tree; without one, SetState returns early and
  // the verification hint is not written. Account creation is allowed only when nobody is signed
  // in.
  view_->Present(signedIn, preferCreation_, NeedsEmailLogin(), !signedIn, AllowClose());
  view_->SetState(busy_, status_);
  view_->SetEmailVerification(MembershipRuntime::EmailVerification());
}

// Hiding does not cancel a running step. The step still finishes and clears busy_, while its
// Render calls return early because isOpen_ is false.
void MembershipAccountModal::Hide() {
  if (!isOpen_ && !view_) return;
  isOpen_ = false;
  if (view_) view_->Hide();
}

void MembershipAccountModal::ShowSignIn() {
  preferCreation_ = false;
  if (view_) view_->ShowSignIn();
}

void MembershipAccountModal::SetExternalNavigationBlocked(bool blocked) {
  if (view_) view_->SetExternalNavigationBlocked(blocked);
}

void MembershipAccountModal::Dispose() {
  disposed_ = true;
  // A running step is reached through its linked token. The owner's overlay is closed below
  // because a step that wakes to a cleared alive_ returns before its own Finish.
  lifetime_.Cancel();
  if (operation_) operation_->Cancel();
  Hide();
  MembershipOperationView::Close(owner_);
}

void MembershipAccountModal::OnAction(const std::string& action, const std::string& email,
                                      std::string password) {
  // This also covers "close": while a step runs, the card cannot be closed by its own action.
  if (busy_) {
    MembershipSecret::Wipe(password);
    return;
  }
  // Each step keeps the password only until the request that needs it has been made.
  auto secret = std::make_shared<std::string>(std::move(password));
  // std::function needs a copyable callable, so the password sits behind a shared pointer: copies
  // of the step share one buffer, and a single wipe empties it for all of them.
  if (action == "email-signin" || action == "email-create" || action == "email-add") {
    Run([this, action, email, secret](engine::CancellationToken token) -> engine::Task<void> {
      std::shared_ptr<MembershipAccountModal*> alive = alive_;
      engine::Task<void> request =
          action == "email-signin"   ? MembershipRuntime::SignInWithEmailAsync(email, *secret, token)
          : action == "email-create" ? MembershipRuntime::RegisterWithEmailAsync(email, *secret, token)
                                     : MembershipRuntime::AddEmailLoginAsync(email, *secret, token);
      // The request has been made but not yet awaited, so the step's own copy of the password is
      // gone before the wait begins.
      MembershipSecret::Wipe(*secret);
      co_await request;
      if (*alive) co_await (*alive)->FinishEmailStepAsync(action, token);
    });
  } else if (action == "reset-password") {
    MembershipSecret::Wipe(*secret);
    Run([this, email](engine::CancellationToken token) -> engine::Task<void> {
      std::shared_ptr<MembershipAccountModal*> alive = alive_;
      co_await MembershipRuntime::SendPasswordResetAsync(email, token);
      if (*alive) (*alive)->status_ = kResetStatus;
    });
  } else if (action == "signout") {
    MembershipSecret::Wipe(*secret);
    Run([this](engine::CancellationToken token) -> engine::Task<void> {
      std::shared_ptr<MembershipAccountModal*> alive = alive_;
      co_await MembershipRuntime::SignOutAsync(token);
      if (*alive) (*alive)->status_ = kSignedOutStatus;
    });
  } else if (action == "check-email-verification") {
    MembershipSecret::Wipe(*secret);
    Run([this](engine::CancellationToken token) -> engine::Task<void> {
      std::shared_ptr<MembershipAccountModal*> alive = alive_;
      co_await MembershipRuntime::RefreshEmailVerificationAsync(token);
      if (*alive)
        (*alive)->status_ =
            MembershipRuntime::EmailVerification() == MembershipEmailVerification::Confirmed
                ? kVerifiedStatus
                : "";
    });
  } else if (action == "apple-create" || action == "apple-signin") {
    MembershipSecret::Wipe(*secret);
    // This is a plain function that passes on the runtime's task. It captures just a flag and
    // reads no member, so it needs no copy of alive_.
    Run([create = action == "apple-create"](engine::CancellationToken token) {
      return MembershipRuntime::SignInWithAppleAsync(create, token);
    });
  } else {
    MembershipSecret::Wipe(*secret);
    if (action == "close") Close();
  }
}

engine::Task<void> MembershipAccountModal::FinishEmailStepAsync(std::string action,
                                                                engine::CancellationToken token) {
  // A step cancelled while its request was completing stops here with an exception that RunAsync
  // catches, so Finished is not run. When a Finished handler is set, hiding the card is left to
  // it.
  token.ThrowIfCancellationRequested();
  if (Finished) {
    co_await Finished(action, token);
  } else {
    Hide();
  }
}

void MembershipAccountModal::Close() {
  if (!AllowClose()) return;
  Hide();
  if (Closed) Closed();
  if (Changed) Changed();
}

void MembershipAccountModal::Run(Step step) {
  if (busy_) return;
  engine::FireAndForget(RunAsync(std::move(step)), "[Membership] account step");
}

engine::Task<void> MembershipAccountModal::RunAsync(Step step) {
  busy_ = true;
  status_.clear();
  // The source is kept alive by this coroutine's frame and linked to lifetime_, so disposing the
  // card cancels the step. operation_ is only a borrowed pointer to it.
  auto current = std::make_shared<engine::CancellationSource>(
      engine::CancellationSource::CreateLinked({lifetime_.Token()}));
  operation_ = current.get();
  std::shared_ptr<MembershipAccountModal*> alive = alive_;
  engine::Component* owner = owner_;
  if (Changed) Changed();
  Render();
  std::exception_ptr failure;
  try {
    co_await step(current->Token());
  } catch (...) {
    // The exception is only stored here; reporting it writes members, so that has to wait for the
    // alive check below.
    failure = std::current_exception();
  }
  MembershipAccountModal* self = *alive;
  if (!self) co_return;
  if (failure) self->ReportFailure(failure, *current);
  MembershipOperationView::Finish(owner);
  self->busy_ = false;
  // Reset before the source is freed, so a later Dispose does not call Cancel through a dangling
  // pointer.
  if (self->operation_ == current.get()) self->operation_ = nullptr;
  if (self->Changed) self->Changed();
  self->Render();
}

void MembershipAccountModal::ReportFailure(std::exception_ptr failure,
                                           const engine::CancellationSource& current) {
  std::optional<std::string> code;
  try {
    std::rethrow_exception(failure);
  } catch (const engine::OperationCanceled&) {
    // Never a failure: the parent or the card ended the step, and nothing is shown or logged.
    status_ = kCancelledStatus;
    return;
  } catch (const MembershipException& error) {
    // Once the step has been cancelled, an error that still arrives gets no log line, status or
    // overlay.
    if (current.IsCancellationRequested()) return;
    if (!error.Code().empty()) code = error.Code();
    engine::Log::Info("[Membership] account step failed: " + engine::LogSafe(error.what()));
  } catch (const std::exception& error) {
    if (current.IsCancellationRequested()) return;
    engine::Log::Info(std::string("[Membership] account step failed: ") + TypeName(typeid(error)));
  } catch (...) {
    if (current.IsCancellationRequested()) return;
    engine::Log::Info("[Membership] account step failed: unknown failure");
  }
  // An absent or empty code stays nullopt and leads to the generic status line; the message lookup
  // gets an empty string in that case.
  status_ = MembershipAccountFeedback::Status(code);
  MembershipOperationMessage message = MembershipOperationMessage::ForError(code.value_or(""));
  if (MembershipAccountFeedback::OffersSignIn(code, isOpen_)) {
    std::shared_ptr<MembershipAccountModal*> alive = alive_;
    MembershipOperationView::ShowChoice(
        owner_, MembershipOperationMessage(message.Title(), message.Body(), "Sign in"),
        [alive] {
          if (*alive) (*alive)->SwitchToSignIn();
        },
        "Use another email");
  } else {
    MembershipOperationView::ShowMessage(owner_, message);
  }
}

void MembershipAccountModal::SwitchToSignIn() {
  engine::Log::Info("[Membership] existing email: switching the account card to sign-in");
  // Without this, once the view's own request for sign-in has been dropped, the next mode choice
  // could go back to the create form.
  preferCreation_ = false;
  status_.clear();
  if (view_) view_->ShowSignIn();
  Render();
}
