#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

enum class AnalyticsDependencies { Available, Unavailable };

// Usage events of the game.
class Analytics {
 public:
  using Parameters = std::map<std::string, std::string>;

  virtual ~Analytics() = default;
  virtual void LogEvent(const std::string& name, const Parameters& parameters) = 0;
  // Checks that the analytics service can run; the answer comes later, from the main loop.
  virtual void CheckDependencies(std::function<void(AnalyticsDependencies)> done) = 0;
};

}  // namespace engine
