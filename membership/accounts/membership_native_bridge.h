#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "engine/async/task_completion_source.h"
#include "engine/core/component.h"
#include "membership/accounts/membership_native_messages.h"

// The only code that talks to the maker's native plug-in: it sends a request as JSON, pairs the
// answer that comes back to the receiver object by its request id, bounds every wait and turns
// a refused answer into a MembershipException.
class MembershipNativeBridge final : public engine::Component {
 public:
  static constexpr char kObjectName[] = "JXMembershipNativeBridge";
  static constexpr int kTimeoutMs = 60000;

  // The live bridge; makes a kept receiver object when there is none (or it was destroyed).
  static MembershipNativeBridge& Instance();
  // Whether the plug-in says it works here; a failing call counts as no.
  static bool AndroidSupported();

  // Fails with "native_store_timeout", the plug-in's own code ("store_unavailable" when it
  // names none), the request call's failure or the cancellation error.
  engine::Task<MembershipNativeResponse> SendAsync(MembershipNativeRequest request,
                                                   engine::CancellationToken token, int timeoutMs);
  // Unreadable, unmatched, id-less and late answers are dropped.
  void OnNativeMembershipMessage(const std::string& json);

  std::size_t PendingCount() const { return pending_->size(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  using Pending = std::map<std::string, engine::TaskCompletionSource<MembershipNativeResponse>>;
  // Shared with the requests in flight, so that a request outlives a destroyed receiver.
  std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};
