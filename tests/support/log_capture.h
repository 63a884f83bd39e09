#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

// Collects log lines while it lives and restores the previous sink afterwards.
class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(engine::LogLevel level, std::string_view fragment) const;
  int Count(engine::LogLevel level) const;

 private:
  std::vector<Line> lines_;
  engine::Log::Sink previous_;
};

}  // namespace testing_support
