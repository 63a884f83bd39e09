#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task_completion_source.h"
#include "membership/profiles/i_membership_parent_profile_store.h"
#include "membership/profiles/parent_profile_collection.h"

namespace membership_tests {

// A profile store in memory that counts its calls and, when gated, holds each call until the
// test opens the gate; a create can be told to answer with other details.
class MemoryProfileStore final : public IMembershipParentProfileStore {
 public:
  ParentProfileCollection list;
  std::optional<ParentChildProfile> createAnswer;
  int calls = 0;

  void Gate() { gate_.emplace(); }
  void Open() {
    auto gate = std::move(*gate_);
    gate_.reset();
    gate.TrySetResult();
  }
  bool Gated() const { return gate_.has_value(); }

  engine::Task<ParentProfileCollection> LoadAsync(engine::CancellationToken) override {
    ++calls;
    co_await Wait();
    co_return list;
  }
  engine::Task<ParentChildProfile> CreateAsync(ParentChildProfile draft,
                                               engine::CancellationToken) override {
    ++calls;
    co_await Wait();
    list.profiles.push_back(draft);
    co_return createAnswer.value_or(draft);
  }
  engine::Task<void> UpdateAsync(ParentChildProfile draft, engine::CancellationToken) override {
    ++calls;
    co_await Wait();
    for (auto& profile : list.profiles)
      if (profile.id == draft.id) profile = draft;
  }
  engine::Task<void> DeleteAsync(std::string id, engine::CancellationToken) override {
    ++calls;
    co_await Wait();
    std::erase_if(list.profiles, [&](const ParentChildProfile& p) { return p.id == id; });
  }

 private:
  engine::Task<void> Wait() {
    if (gate_) co_await gate_->GetTask();
  }

  std::optional<engine::TaskCompletionSource<void>> gate_;
};

}  // namespace membership_tests
