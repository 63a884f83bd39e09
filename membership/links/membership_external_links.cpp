/*
 * Opens an external address only if the current collection policy allows it, with an optional
 * parent check in between. OpenAsync allows one opening at a time across the process, turns
 * failures of the check or the opener into a message for the user, and returns true only when the
 * opener reports success.
 */
#include "membership/links/membership_external_links.h"

#include <exception>

#include "engine/async/operation_canceled.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/process_local.h"
#include "engine/platform/app_info.h"
#include "membership/collection/membership_collection_policy.h"
#include "membership/collection/membership_collection_runtime.h"
#include "membership/operation/membership_operation_message.h"
#include "membership/operation/membership_operation_view.h"

namespace {

bool& OpeningFlag() {
  static engine::ProcessLocal<bool> opening;
  return *opening;
}

// Clears the flag however the opening ends.
struct OpeningScope {
  OpeningScope() { OpeningFlag() = true; }
  ~OpeningScope() { OpeningFlag() = false; }
  OpeningScope(const OpeningScope&) = delete;
  OpeningScope& operator=(const OpeningScope&) = delete;
};

// Reads the current collection on each call, so the answer for one address can change between
// calls.
bool Allowed(const std::string& url) {
  return MembershipCollectionPolicy::AllowsExternalUrl(MembershipCollectionRuntime::Current(), url);
}

void TellTheParent(engine::Object* owner) {
  MembershipOperationView::ShowMessage(
      owner,
      MembershipOperationMessage("We couldn't open the link",
                                 "Please try again. Your saved progress is unchanged.", "OK"));
}

enum class Passed { No, Yes, Failed };

// Turns exceptions into results: cancelling counts as a quiet no, while another standard exception
// becomes Failed, which the caller reports to the user.
engine::Task<Passed> AskTheParent(const MembershipExternalLinks::ConfirmParent& confirmParent,
                                  engine::CancellationToken token) {
  try {
    co_return co_await confirmParent(token) ? Passed::Yes : Passed::No;
  } catch (const engine::OperationCanceled&) {
    co_return Passed::No;
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("[Membership] the parent check failed: ") +
                         engine::LogSafe(error.what()));
    co_return Passed::Failed;
  }
}

}  // namespace

bool MembershipExternalLinks::Opening() {
  return OpeningFlag();
}

// The address and the callback are taken by value, so the coroutine keeps its own copies across
// the waits.
engine::Task<bool> MembershipExternalLinks::OpenAsync(engine::Object* owner, std::string url,
                                                      ConfirmParent confirmParent,
                                                      engine::CancellationToken token) {
  // Tested before the scope object exists, so a refused second call cannot clear the flag of the
  // opening in progress.
  if (Opening() || !Allowed(url)) co_return false;
  // Lives in the coroutine's frame, so the flag stays set through every wait below.
  OpeningScope opening;
  if (confirmParent) {
    const Passed passed = co_await AskTheParent(confirmParent, token);
    if (passed == Passed::Failed) TellTheParent(owner);
    if (passed != Passed::Yes) co_return false;
    // A download may have replaced the collection while the gate was open.
    if (!Allowed(url)) co_return false;
  }
  // Stays false when the opener throws, so an exception and a reported failure lead to the same
  // message.
  bool opened = false;
  try {
    opened = co_await engine::AppInfo::OpenURL(url);
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("[Membership] the link opener failed: ") +
                         engine::LogSafe(error.what()));
  }
  if (!opened) TellTheParent(owner);
  co_return opened;
}
