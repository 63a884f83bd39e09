#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// What one read of a cloud object found: its text (none when the entity holds no such object)
// and the entity's version, bound to the store that read it so that a write can only name a
// baseline of its own.
class AppCloudSnapshot {
 public:
  const std::optional<std::string>& Json() const { return json_; }
  std::int32_t Version() const { return version_; }
  // True only for the very store object whose state this is.
  bool CameFrom(const void* storeState) const {
    auto source = source_.lock();
    return source && source.get() == storeState;
  }

 private:
  friend class PlayFabAppCloudSave;
  AppCloudSnapshot(std::optional<std::string> json, std::int32_t version,
                   std::weak_ptr<const void> source)
      : json_(std::move(json)), version_(version), source_(std::move(source)) {}

  std::optional<std::string> json_;
  std::int32_t version_ = 0;
  std::weak_ptr<const void> source_;
};
