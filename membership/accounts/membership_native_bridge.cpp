#include "membership/accounts/membership_native_bridge.h"

#include <exception>
#include <utility>

#include "engine/async/cancellation_source.h"
#include "engine/async/delay.h"
#include "engine/async/when_any.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/platform/guid.h"
#include "engine/platform/native_membership_plugin.h"
#include "engine/platform/native_messages.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"

namespace {

MembershipNativeBridge*& Live() {
  static MembershipNativeBridge* bridge = nullptr;
  return bridge;
}

const bool kResetRegistered = (engine::ProcessState::AddResetHook([] { Live() = nullptr; }), true);

using Pending = std::map<std::string, engine::TaskCompletionSource<MembershipNativeResponse>>;

// Takes the request's id out of the map however the request ends.
class PendingEntry {
 public:
  PendingEntry(std::shared_ptr<Pending> pending, std::string id)
      : pending_(std::move(pending)), id_(std::move(id)) {}
  PendingEntry(const PendingEntry&) = delete;
  PendingEntry& operator=(const PendingEntry&) = delete;
  ~PendingEntry() { pending_->erase(id_); }

 private:
  std::shared_ptr<Pending> pending_;
  std::string id_;
};

MembershipNativeResponse Accepted(MembershipNativeResponse answer) {
  if (answer.ok) return answer;
  std::string code =
      answer.error.empty() ? std::string(MembershipCodes::kStoreUnavailable) : answer.error;
  if (answer.detail.empty()) throw MembershipException(code, 0);
  throw MembershipException(code, 0, answer.detail);
}

engine::Task<MembershipNativeResponse> Send(std::shared_ptr<Pending> pending,
                                            MembershipNativeRequest request,
                                            engine::CancellationToken token, int timeoutMs) {
  token.ThrowIfCancellationRequested();
  request.requestId = engine::NewGuid().ToHex32();
  engine::TaskCompletionSource<MembershipNativeResponse> answer;
  pending->emplace(request.requestId, answer);
  PendingEntry entry(pending, request.requestId);
  engine::NativeMembershipPlugin::Current().Request(engine::json::WriteRecord(request).dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace));
  // The timer ends with the answer, so a quick answer leaves no 60-s timer behind.
  auto stopTimer = engine::CancellationSource::CreateLinked({token});
  auto timeout = engine::Delay(timeoutMs / 1000.0, stopTimer.Token());
  co_await engine::WhenAny(answer.GetTask(), timeout);
  stopTimer.Cancel();
  if (!answer.GetTask().IsCompleted()) {
    token.ThrowIfCancellationRequested();
    throw MembershipException(MembershipCodes::kNativeStoreTimeout, 0);
  }
  token.ThrowIfCancellationRequested();
  co_return Accepted(answer.GetTask().Result());
}

}  // namespace

MembershipNativeBridge& MembershipNativeBridge::Instance() {
  static_cast<void>(kResetRegistered);
  if (Live() == nullptr) {
    engine::GameObject* object = engine::GameObject::Create(kObjectName);
    engine::GameObject::DontDestroyOnLoad(object);
    Live() = object->AddComponent<MembershipNativeBridge>();
  }
  return *Live();
}

bool MembershipNativeBridge::AndroidSupported() {
  try {
    return engine::NativeMembershipPlugin::Current().IsSupported();
  } catch (...) {
    return false;
  }
}

engine::Task<MembershipNativeResponse> MembershipNativeBridge::SendAsync(
    MembershipNativeRequest request, engine::CancellationToken token, int timeoutMs) {
  return Send(pending_, std::move(request), std::move(token), timeoutMs);
}

void MembershipNativeBridge::OnNativeMembershipMessage(const std::string& json) {
  MembershipNativeResponse answer;
  try {
    answer =
        engine::json::ReadRecord<MembershipNativeResponse>(nlohmann::ordered_json::parse(json));
  } catch (const std::exception&) {
    return;
  }
  if (answer.requestId.empty()) return;
  auto entry = pending_->find(answer.requestId);
  if (entry != pending_->end()) entry->second.TrySetResult(std::move(answer));
}

void MembershipNativeBridge::Awake() {
  Live() = this;
  engine::NativeMessages::Listen(kObjectName,
                                 [this](const std::string& method, const std::string& text) {
                                   if (method == "OnNativeMembershipMessage")
                                     OnNativeMembershipMessage(text);
                                 });
}

void MembershipNativeBridge::OnDestroy() {
  if (Live() != this) return;
  Live() = nullptr;
  engine::NativeMessages::StopListening(kObjectName);
}
