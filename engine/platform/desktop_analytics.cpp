#include "engine/platform/desktop_analytics.h"

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"

namespace engine {

void DesktopAnalytics::LogEvent(const std::string& name, const Parameters& parameters) {
  std::string line = "Analytics: " + name;
  for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
  Log::Info(line);
}

void DesktopAnalytics::CheckDependencies(std::function<void(AnalyticsDependencies)> done) {
  MainThreadQueue::Post([done = std::move(done)] {
    if (done) done(AnalyticsDependencies::Available);
  });
}

}  // namespace engine
