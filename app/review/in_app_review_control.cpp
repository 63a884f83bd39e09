#include "app/review/in_app_review_control.h"

#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"

namespace {

engine::Ref<InAppReviewControl>& Kept() {
  static engine::Ref<InAppReviewControl> kept;
  static const bool resetRegistered =
      (engine::ProcessState::AddResetHook([] { Kept() = nullptr; }), true);
  static_cast<void>(resetRegistered);
  return kept;
}

// A store answer that arrives later, from the main loop.
struct PendingAnswer {
  bool done = false;
  engine::StoreReviewError error = engine::StoreReviewError::None;
};

}  // namespace

InAppReviewControl* InAppReviewControl::Instance() {
  return Kept().get();
}

bool InAppReviewControl::IsReviewDay(std::int64_t days) {
  return days == 3 || days == 7 || days == 14 || (days >= 30 && days % 30 == 0);
}

void InAppReviewControl::Start() {
  if (Kept()) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  Kept() = this;
  ReadStartDate();
  engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void InAppReviewControl::OnDestroy() {
  if (Kept().get() == this) Kept() = nullptr;
}

// Kept in ISO 8601 so that a change of the desktop's region never makes it unreadable; a text
// that still cannot be read counts as a first start today.
void InAppReviewControl::ReadStartDate() {
  if (engine::Prefs::HasKey(kDateInitializedKey)) {
    try {
      startDate = LocalTimestamp::Parse(engine::Prefs::GetString(kDateInitializedKey));
      return;
    } catch (const std::exception& failure) {
      engine::Log::Warning(std::string("The first start's date in \"") + kDateInitializedKey +
                           "\" was unreadable and is reset: " + failure.what());
    }
  }
  startDate = LocalTimestamp::Now();
  engine::Prefs::SetString(kDateInitializedKey, startDate.ToIso());
}

bool InAppReviewControl::AllowReview() {
  today = LocalTimestamp::Now();
  const auto days =
      std::chrono::duration_cast<std::chrono::days>(today.wallTime - startDate.wallTime);
  return IsReviewDay(days.count());
}

void InAppReviewControl::CallReview() {
  StartCoroutine(ReviewRoutine());
}

void InAppReviewControl::CallDaysReview() {
  if (AllowReview()) CallReview();
}

engine::Routine InAppReviewControl::ReviewRoutine() {
  co_await engine::WaitSeconds(1.0f);
  auto info = std::make_shared<PendingAnswer>();
  engine::Platform::StoreReview().RequestReviewInfo([info](engine::StoreReviewError error) {
    info->done = true;
    info->error = error;
  });
  // Plain pointers in the waits: shared captures inside a co_await expression are released twice
  // by this compiler. The frame keeps both answers alive.
  const PendingAnswer* infoAnswer = info.get();
  co_await engine::WaitUntil([infoAnswer] { return infoAnswer->done; });
  if (info->error != engine::StoreReviewError::None) co_return;
  playReviewInfoHeld_ = true;
  auto flow = std::make_shared<PendingAnswer>();
  engine::Platform::StoreReview().LaunchReviewFlow(
      [flow](engine::StoreReviewError) { flow->done = true; });
  const PendingAnswer* flowAnswer = flow.get();
  co_await engine::WaitUntil([flowAnswer] { return flowAnswer->done; });
  playReviewInfoHeld_ = false;
}
