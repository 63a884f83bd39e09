#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/record_mapping.h"
#include "membership/cloudsave/cloud_object_names.h"

// The wire records of the backend's object store; JSON keys are the backend's own names.
namespace playfab_cloud_records {

using engine::json::Field;

struct EmptyRequest {
  static constexpr auto Fields() { return std::tuple{}; }
};

struct EntityKey {
  std::optional<std::string> Id, Type;
  static constexpr auto Fields() {
    return std::tuple{Field("Id", &EntityKey::Id), Field("Type", &EntityKey::Type)};
  }
};

struct EntitySession {
  std::optional<EntityKey> Entity;
  std::optional<std::string> EntityToken;
  static constexpr auto Fields() {
    return std::tuple{Field("Entity", &EntitySession::Entity),
                      Field("EntityToken", &EntitySession::EntityToken)};
  }
};

struct TokenResponse {
  std::int32_t code = 0;
  std::optional<EntitySession> data;
  static constexpr auto Fields() {
    return std::tuple{Field("code", &TokenResponse::code), Field("data", &TokenResponse::data)};
  }
};

struct ReadRequest {
  EntityKey Entity;
  bool EscapeObject = true;
  static constexpr auto Fields() {
    return std::tuple{Field("Entity", &ReadRequest::Entity),
                      Field("EscapeObject", &ReadRequest::EscapeObject)};
  }
};

struct ObjectRecord {
  std::optional<std::string> ObjectName, EscapedDataObject;
  static constexpr auto Fields() {
    return std::tuple{Field("ObjectName", &ObjectRecord::ObjectName),
                      Field("EscapedDataObject", &ObjectRecord::EscapedDataObject)};
  }
};

// One field per object name the store knows; the keys are those names.
struct ObjectMap {
  std::optional<ObjectRecord> OtherApp, Profiles, Horlune;
  static constexpr auto Fields() {
    return std::tuple{Field(CloudObjectNames::kOtherApp.data(), &ObjectMap::OtherApp),
                      Field(CloudObjectNames::kProfiles.data(), &ObjectMap::Profiles),
                      Field(CloudObjectNames::kHorlune.data(), &ObjectMap::Horlune)};
  }
};

struct ReadData {
  std::optional<EntityKey> Entity;
  std::int32_t ProfileVersion = 0;
  std::optional<ObjectMap> Objects;
  static constexpr auto Fields() {
    return std::tuple{Field("Entity", &ReadData::Entity),
                      Field("ProfileVersion", &ReadData::ProfileVersion),
                      Field("Objects", &ReadData::Objects)};
  }
};

struct ReadResponse {
  std::int32_t code = 0;
  std::optional<ReadData> data;
  static constexpr auto Fields() {
    return std::tuple{Field("code", &ReadResponse::code), Field("data", &ReadResponse::data)};
  }
};

struct SaveObject {
  std::string ObjectName, EscapedDataObject;
  static constexpr auto Fields() {
    return std::tuple{Field("ObjectName", &SaveObject::ObjectName),
                      Field("EscapedDataObject", &SaveObject::EscapedDataObject)};
  }
};

struct WriteRequest {
  EntityKey Entity;
  std::int32_t ExpectedProfileVersion = 0;
  std::vector<SaveObject> Objects;
  static constexpr auto Fields() {
    return std::tuple{Field("Entity", &WriteRequest::Entity),
                      Field("ExpectedProfileVersion", &WriteRequest::ExpectedProfileVersion),
                      Field("Objects", &WriteRequest::Objects)};
  }
};

struct WriteResult {
  std::optional<std::string> ObjectName, SetResult;
  static constexpr auto Fields() {
    return std::tuple{Field("ObjectName", &WriteResult::ObjectName),
                      Field("SetResult", &WriteResult::SetResult)};
  }
};

struct WriteData {
  std::int32_t ProfileVersion = 0;
  std::optional<std::vector<std::optional<WriteResult>>> SetResults;
  static constexpr auto Fields() {
    return std::tuple{Field("ProfileVersion", &WriteData::ProfileVersion),
                      Field("SetResults", &WriteData::SetResults)};
  }
};

struct WriteResponse {
  std::int32_t code = 0;
  std::optional<WriteData> data;
  static constexpr auto Fields() {
    return std::tuple{Field("code", &WriteResponse::code), Field("data", &WriteResponse::data)};
  }
};

}  // namespace playfab_cloud_records
