#include "support/recording_membership_plugin.h"

#include <stdexcept>

#include "engine/async/async_loop.h"
#include "engine/platform/native_messages.h"

namespace testing_support {
namespace {

constexpr char kReceiver[] = "JXMembershipNativeBridge";

void PostAfter(int frames, std::string text) {
  if (frames <= 0) {
    RecordingMembershipPlugin::Deliver(text);
    return;
  }
  engine::AsyncLoop::NextFrame([frames, text = std::move(text)] { PostAfter(frames - 1, text); });
}

}  // namespace

void RecordingMembershipPlugin::Deliver(const std::string& json) {
  engine::NativeMessages::Post(kReceiver, "OnNativeMembershipMessage", json);
}

void RecordingMembershipPlugin::Request(const std::string& json) {
  nlohmann::json request = nlohmann::json::parse(json);
  std::string operation = request.value("operation", "");
  Script script = scripts[operation];
  if (script.throwOnRequest) throw std::runtime_error("plug-in call failed");
  requests_.push_back(request);
  texts_.push_back(json);
  if (script.silent) return;
  nlohmann::json answer = Answer(request);
  answer["requestId"] = script.wrongId ? std::string(32, 'f') : request.value("requestId", "");
  if (script.refusal) {
    answer = {{"requestId", answer["requestId"]},
              {"ok", false},
              {"error", script.refusal->first},
              {"detail", script.refusal->second}};
  }
  PostAfter(script.delayFrames, answer.dump());
  if (script.answerTwice) PostAfter(script.delayFrames + 1, answer.dump());
}

nlohmann::json RecordingMembershipPlugin::Answer(const nlohmann::json& request) {
  std::string operation = request.value("operation", "");
  if (operation == "saveSession")
    saved = Saved{request.value("accountId", ""), request.value("ticket", "")};
  if (operation == "clearSession") saved.reset();
  if (operation != "loadSession") return {{"ok", true}};
  if (!saved) return {{"ok", true}, {"sessionState", "absent"}};
  return {{"ok", true},
          {"sessionState", "present"},
          {"session", {{"accountId", saved->accountId}, {"ticket", saved->ticket}}}};
}

int RecordingMembershipPlugin::Count(const std::string& operation) const {
  int count = 0;
  for (const auto& request : requests_)
    if (request.value("operation", "") == operation) ++count;
  return count;
}

std::optional<std::string> RecordingMembershipPlugin::LastId(const std::string& operation) const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (it->value("operation", "") == operation) return it->value("requestId", "");
  return std::nullopt;
}

}  // namespace testing_support
