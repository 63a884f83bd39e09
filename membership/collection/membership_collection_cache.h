#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "membership/collection/membership_app_collection.h"

// What the cache file holds: the collection as accepted and when it was written.
struct CachedCollection {
  std::int64_t savedAt = 0;
  MembershipAppCollection collection;

  static constexpr auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("savedAt", &CachedCollection::savedAt),
                      Field("collection", &CachedCollection::collection)};
  }
};

// The collection's files on this device: one record of the last accepted collection and one PNG
// per accepted icon, named by its digest. Nothing here trusts what is on disk: a file that is a
// link, a folder or over its size is not read, and is replaced at the next write. Failures are
// logged and never raised; the collection then lives in memory only.
class MembershipCollectionCache {
 public:
  static constexpr char kFolderName[] = "membership-app-collection-v1";
  static constexpr std::size_t kDocumentBytes = 16384;
  // The record wraps the document and writes every key, absent ones too.
  static constexpr std::size_t kRecordBytes = kDocumentBytes + 4096;
  static constexpr std::int64_t kMaxAgeSeconds = 2592000;

  // An empty folder keeps nothing on disk.
  MembershipCollectionCache(std::filesystem::path folder, bool android);

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path RecordPath() const;

  // The cached collection when it is valid and was written in the last 30 days before now.
  std::optional<MembershipAppCollection> ReadCollection(std::int64_t nowUnixSeconds) const;
  void WriteCollection(const MembershipAppCollection& collection,
                       std::int64_t nowUnixSeconds) const;
  // The bytes of the icon file of a well-formed digest, unchecked otherwise.
  std::optional<std::string> ReadIcon(std::string_view digest) const;
  void WriteIcon(std::string_view digest, std::string_view bytes) const;
  // Removes the icon files whose digests are not kept.
  void Prune(const std::set<std::string>& keep) const;

 private:
  std::optional<std::string> ReadFile(const std::filesystem::path& file, std::size_t cap) const;
  void WriteFile(const std::filesystem::path& file, std::string_view bytes) const;
  bool FolderUsable() const;

  std::filesystem::path folder_;
  bool android_;
};
