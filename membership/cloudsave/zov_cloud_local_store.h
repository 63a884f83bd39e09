#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/file_system.h"
#include "membership/cloudsave/zov_cloud_document.h"

// The device's copy of the game's cloud document, for one owner at a time: the guest (empty
// owner) or one parent account. Gives the device a permanent writer id, records each change of
// the players as a new generation, and keeps every other owner's record in an archive so that
// each parent's children and the guest's progress stay apart. Every file is replaced
// atomically; every operation either completes or throws and leaves the fields as they were.
// Main thread only.
class ZovCloudLocalStore {
 public:
  using Value = ZovCloudDocument::Value;

  // Opens the store in directory, or creates it (for the guest) from legacyPlayers, the
  // game's current players, when it has no active record yet.
  ZovCloudLocalStore(std::filesystem::path directory, const Value& legacyPlayers,
                     engine::FileSystem& files = engine::FileSystem::Default());

  const std::string& Owner() const { return owner_; }
  const ZovCloudDocument& Document() const { return *document_; }
  std::int64_t Generation() const { return generation_; }
  const std::string& Writer() const { return writer_; }
  bool GuestClaimed() const { return guestClaimed_; }

  // Records the game's current players; writes only when the document changed.
  void Update(const Value& players);
  // Records the players of the profile file when it carries this owner and generation, i.e. it
  // is newer than the store.
  void ReconcileMirror(const std::optional<std::string>& owner,
                       std::optional<std::int64_t> generation, const Value& players);
  // Makes a merged document the active one, keeping the state before it aside.
  void Apply(const ZovCloudDocument& merged);
  // Switches to another owner (none = the guest); freshPlayers is what a new owner starts with.
  void Activate(const std::optional<std::string>& owner, const Value& freshPlayers);

  // The game's one way of writing a save file (see SaveFile::AtomicWrite).
  static void AtomicWrite(const std::filesystem::path& path, std::string_view text);

 private:
  // The fields a record file holds; also what an operation puts back when it fails.
  struct Fields {
    std::string owner;
    bool guestClaimed = false;
    std::int64_t generation = 0;
    std::optional<ZovCloudDocument> document;
  };

  void RemoveUnfinishedWrites();
  void OpenWriter();
  void StartForGuest(const Value& legacyPlayers);
  static Fields ReadActive(const std::string& json);
  Fields ReadArchive(const std::string& owner);
  void StartNewOwner(const std::string& owner, const Value& freshPlayers);
  void ClaimGuestProgress(const Value& freshPlayers);
  std::filesystem::path Archive(const std::string& owner) const;
  std::string Record() const;
  void Save();
  // Runs change; when it throws, every field is put back as it was before.
  template <class Change>
  void AllOrNothing(Change&& change);
  Fields Current() const;
  void Adopt(Fields fields) noexcept;
  void Write(const std::filesystem::path& file, std::string_view text);

  std::filesystem::path directory_;
  engine::FileSystem& files_;
  std::string writer_;
  bool guestClaimed_ = false;
  std::string owner_;
  std::optional<ZovCloudDocument> document_;
  std::int64_t generation_ = 0;
};
