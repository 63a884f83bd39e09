/*
 * Stands in for the child profile store with a plain list, so tests can decide when a call
 * finishes and whether it fails. Each operation counts itself first, then passes through Wait, and
 * touches the list only after that; a failed or cancelled write is therefore counted but changes
 * nothing.
 */
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task_completion_source.h"
#include "membership/profiles/i_membership_parent_profile_store.h"
#include "membership/profiles/parent_profile_collection.h"

namespace parent_area_tests {

// A child list in memory. Every call can be held until the test lets it go, and the next call
// can be made to fail; it counts loads and writes.
class FakeProfileStore final : public IMembershipParentProfileStore {
 public:
  ParentProfileCollection list;
  std::exception_ptr failNext;
  int loads = 0;
  int writes = 0;

  void Hold() { gate_.emplace(); }
  bool Holding() const { return gate_.has_value(); }
  void Release() {
    // The gate is emptied before it completes, so a caller resumed by the result already sees
    // Holding() as false. Needs an earlier Hold().
    auto gate = std::move(*gate_);
    gate_.reset();
    gate.TrySetResult();
  }

  engine::Task<ParentProfileCollection> LoadAsync(engine::CancellationToken token) override {
    ++loads;
    co_await Wait(token);
    co_return list;
  }
  engine::Task<ParentChildProfile> CreateAsync(ParentChildProfile draft,
                                               engine::CancellationToken token) override {
    ++writes;
    co_await Wait(token);
    list.profiles.push_back(draft);
    co_return draft;
  }
  engine::Task<void> UpdateAsync(ParentChildProfile draft,
                                 engine::CancellationToken token) override {
    ++writes;
    co_await Wait(token);
    // An unknown id leaves the list as it was and still succeeds.
    for (auto& profile : list.profiles)
      if (profile.id == draft.id) profile = draft;
  }
  engine::Task<void> DeleteAsync(std::string id, engine::CancellationToken token) override {
    ++writes;
    co_await Wait(token);
    std::erase_if(list.profiles, [&](const ParentChildProfile& p) { return p.id == id; });
  }

 private:
  // Cancellation is checked after the hold and before the failure, so a cancelled call leaves
  // failNext for the next one.
  engine::Task<void> Wait(engine::CancellationToken token) {
    if (gate_) co_await gate_->GetTask();
    token.ThrowIfCancellationRequested();
    if (failNext) std::rethrow_exception(std::exchange(failNext, nullptr));
  }

  std::optional<engine::TaskCompletionSource<void>> gate_;
};

}  // namespace parent_area_tests
