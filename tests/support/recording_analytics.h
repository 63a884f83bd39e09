#pragma once

#include <string>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/platform/analytics.h"

namespace testing_support {

// Keeps every event; dependency checks answer the chosen status on the next queue drain.
class RecordingAnalytics final : public engine::Analytics {
 public:
  struct Event {
    std::string name;
    Parameters parameters;
  };

  void LogEvent(const std::string& name, const Parameters& parameters) override {
    events.push_back({name, parameters});
  }
  void CheckDependencies(std::function<void(engine::AnalyticsDependencies)> done) override {
    ++dependencyChecks;
    engine::MainThreadQueue::Post([done = std::move(done), answer = dependencies] {
      if (done) done(answer);
    });
  }

  std::vector<Event> events;
  engine::AnalyticsDependencies dependencies = engine::AnalyticsDependencies::Available;
  int dependencyChecks = 0;
};

}  // namespace testing_support
