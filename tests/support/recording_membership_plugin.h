#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/native_membership_plugin.h"

namespace testing_support {

// A native membership plug-in that keeps its session in memory and records every request. By
// operation, a test can hold answers back for frames, keep silent, answer twice, answer with a
// wrong id, refuse, or make the request call itself throw.
class RecordingMembershipPlugin final : public engine::NativeMembershipPlugin {
 public:
  struct Script {
    int delayFrames = 0;
    bool silent = false;
    bool answerTwice = false;
    bool wrongId = false;
    bool throwOnRequest = false;
    std::optional<std::pair<std::string, std::string>> refusal;  // error, detail
  };
  struct Saved {
    std::string accountId;
    std::string ticket;
  };

  bool IsSupported() override { return supported; }
  void Request(const std::string& json) override;

  // Every request as sent, in order.
  const std::vector<nlohmann::json>& requests() const { return requests_; }
  // The same, as the texts that arrived.
  const std::vector<std::string>& texts() const { return texts_; }
  int Count(const std::string& operation) const;
  std::optional<std::string> LastId(const std::string& operation) const;
  // Delivers a raw message to the bridge on the next frame.
  static void Deliver(const std::string& json);

  bool supported = true;
  std::map<std::string, Script> scripts;  // by operation; applies to every such request
  std::optional<Saved> saved;

 private:
  nlohmann::json Answer(const nlohmann::json& request);

  std::vector<nlohmann::json> requests_;
  std::vector<std::string> texts_;
};

}  // namespace testing_support
