#pragma once

#include "engine/platform/analytics.h"

namespace engine {

// The desktop sends nothing anywhere: events go to the log at info level.
class DesktopAnalytics final : public Analytics {
 public:
  void LogEvent(const std::string& name, const Parameters& parameters) override;
  void CheckDependencies(std::function<void(AnalyticsDependencies)> done) override;
};

}  // namespace engine
