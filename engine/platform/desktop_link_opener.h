#pragma once

#include <string>

#include "engine/async/task.h"

namespace engine {

// Opens links with the desktop's opener program (xdg-open), started directly with the link as its
// one argument, never through a shell. The answer comes from the async loop, which looks at the
// program once a frame without waiting: a missing program, a failed start or a non-zero exit is a
// failure with its reason logged; a program still running after the grace time (a browser started
// in the foreground) has taken the link over. Either way the program is reaped when it ends.
class DesktopLinkOpener {
 public:
  struct Settings {
    // Looked up on PATH unless it holds a slash.
    std::string program = "xdg-open";
    double graceSeconds = 3.0;
  };

  DesktopLinkOpener() = default;
  explicit DesktopLinkOpener(Settings settings) : settings_(std::move(settings)) {}

  Task<bool> operator()(const std::string& url) const;

 private:
  Settings settings_;
};

}  // namespace engine
