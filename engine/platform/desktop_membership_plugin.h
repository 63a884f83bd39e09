#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/file_system.h"
#include "engine/platform/native_membership_plugin.h"

namespace engine {

// The desktop's stand-in for the maker's membership plug-in: the maker's apps on one account
// share one session file, $XDG_DATA_HOME/<maker folder>/membership/session.json, owner-only in
// an owner-only folder; a link or anything but a regular file in the place of either is refused
// as "store_unavailable" and left alone. Each request is answered once, on a later frame, with
// its id. Nothing here logs: the file holds a session ticket.
class DesktopMembershipPlugin final : public NativeMembershipPlugin {
 public:
  // Build setting: the folder the maker's apps share under the data home.
  static constexpr char kMakerFolder[] = "pellmoor";
  static constexpr char kMessageMethod[] = "OnNativeMembershipMessage";

  // $XDG_DATA_HOME (absolute), else ~/.local/share, then the maker's folder.
  static std::filesystem::path DefaultSessionFile();

  explicit DesktopMembershipPlugin(std::filesystem::path sessionFile = DefaultSessionFile(),
                                   FileSystem& files = FileSystem::Default());

  bool IsSupported() override { return true; }
  void Request(const std::string& json) override;

  const std::filesystem::path& sessionFile() const { return sessionFile_; }

 private:
  nlohmann::ordered_json Answer(const nlohmann::json& request);
  nlohmann::ordered_json LoadSession();
  void SaveSession(const std::string& accountId, const std::string& ticket);
  void ClearSession();
  std::string FileName() const;

  std::filesystem::path sessionFile_;
  FileSystem& files_;
  std::string receiver_;
};

}  // namespace engine
