#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The one engine log. Lines go to stderr; tests install a sink to read them.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Replaces the sink; an empty sink restores stderr. Returns the previous one.
  static Sink SetSink(Sink sink);
  static std::string_view LevelName(LogLevel level);
};

}  // namespace engine
