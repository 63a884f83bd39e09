#include "engine/platform/native_messages.h"

#include <map>
#include <utility>

#include "engine/core/main_thread_queue.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {

std::map<std::string, NativeMessages::Receiver>& Receivers() {
  static std::map<std::string, NativeMessages::Receiver> receivers;
  return receivers;
}

const bool kResetRegistered = (ProcessState::AddResetHook([] { Receivers().clear(); }), true);

}  // namespace

void NativeMessages::Listen(const std::string& objectName, Receiver receiver) {
  static_cast<void>(kResetRegistered);
  Receivers()[objectName] = std::move(receiver);
}

void NativeMessages::StopListening(const std::string& objectName) {
  Receivers().erase(objectName);
}

void NativeMessages::Post(std::string objectName, std::string method, std::string text) {
  MainThreadQueue::Post(
      [objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        auto receiver = Receivers().find(objectName);
        if (receiver == Receivers().end()) return;
        // A copy, so a receiver that stops listening while it runs stays alive to the end.
        Receiver deliver = receiver->second;
        deliver(method, text);
      });
}

}  // namespace engine
