#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/https_test_server.h"

namespace testing_support {

// The object store of the fake backend: named JSON objects per player entity under one profile
// version that every change moves on. A write names the version it expects; a stale one is
// refused with "EntityProfileVersionMismatch", an object past the limit with
// "EntityObjectTooLarge". Not locked; the backend locks around it.
class FakePlayFabObjects {
 public:
  static constexpr std::size_t kDefaultObjectLimit = 30000;

  void SetObjectLimit(std::size_t bytes) { objectLimit_ = bytes; }
  std::optional<std::string> Object(const std::string& entityId, const std::string& name) const;
  int Version(const std::string& entityId) const;

  // entityId is the entity of the request's token.
  TestHttpReply Get(const std::string& entityId, const nlohmann::json& body) const;
  TestHttpReply Set(const std::string& entityId, const nlohmann::json& body);

  nlohmann::json ToJson() const;
  void FromJson(const nlohmann::json& state);

 private:
  struct Entity {
    int version = 0;
    std::map<std::string, std::string> objects;
  };

  std::map<std::string, Entity> entities_;
  std::size_t objectLimit_ = kDefaultObjectLimit;
};

}  // namespace testing_support
