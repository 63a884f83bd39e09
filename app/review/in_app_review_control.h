#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "services/player/local_timestamp.h"

// Asks the store for its rating prompt on days 3, 7 and 14 after the first start and then every
// 30 days; the settings screen gives it the chance each time it opens. One instance, kept across
// scene loads.
class InAppReviewControl : public engine::Component {
 public:
  static constexpr const char* kDateInitializedKey = "DateInitialized";

  LocalTimestamp startDate;
  LocalTimestamp today;

  static InAppReviewControl* Instance();
  // Whole days (truncated toward zero) that make a review day.
  static bool IsReviewDay(std::int64_t days);

  void Start() override;
  void OnDestroy() override;

  // True on a review day; remembers now as today.
  bool AllowReview();
  void CallReview();
  void CallDaysReview();

 private:
  void ReadStartDate();
  engine::Routine ReviewRoutine();

  bool playReviewInfoHeld_ = false;
};
