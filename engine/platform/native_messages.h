#pragma once

#include <functional>
#include <string>

namespace engine {

// Messages from platform plug-ins to a named receiver, delivered on the main thread on a later
// frame. A message for a name nobody listens to when it arrives is dropped.
class NativeMessages {
 public:
  using Receiver = std::function<void(const std::string& method, const std::string& text)>;

  // One receiver per name; a later Listen replaces the earlier one.
  static void Listen(const std::string& objectName, Receiver receiver);
  static void StopListening(const std::string& objectName);
  static void Post(std::string objectName, std::string method, std::string text);
};

}  // namespace engine
