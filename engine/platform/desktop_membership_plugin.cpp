#include "engine/platform/desktop_membership_plugin.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/platform/atomic_file.h"
#include "engine/platform/native_messages.h"
#include "engine/platform/owner_only_folder.h"

namespace engine {
namespace {

constexpr std::size_t kMaxSessionFileBytes = 65536;

std::filesystem::path DataHome() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
    return data;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "share";
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return std::filesystem::path(entry->pw_dir) / ".local" / "share";
  throw std::runtime_error("No home folder: set HOME or XDG_DATA_HOME");
}

std::string Text(const nlohmann::json& object, const char* name) {
  auto member = object.find(name);
  return member != object.end() && member->is_string() ? member->get<std::string>() : "";
}

nlohmann::ordered_json Refused(std::string code, std::string detail = {}) {
  return {{"ok", false}, {"error", std::move(code)}, {"detail", std::move(detail)}};
}

nlohmann::ordered_json Absent() {
  return {
      {"ok", true}, {"sessionState", "absent"}, {"session", {{"accountId", ""}, {"ticket", ""}}}};
}

}  // namespace

std::filesystem::path DesktopMembershipPlugin::DefaultSessionFile() {
  return DataHome() / kMakerFolder / "membership" / "session.json";
}

DesktopMembershipPlugin::DesktopMembershipPlugin(std::filesystem::path sessionFile,
                                                 FileSystem& files)
    : sessionFile_(std::move(sessionFile)), files_(files) {}

void DesktopMembershipPlugin::Request(const std::string& json) {
  nlohmann::json request = nlohmann::json::parse(json, nullptr, false);
  if (!request.is_object()) throw std::invalid_argument("membership request is not a JSON object");
  std::string requestId = Text(request, "requestId");
  if (Text(request, "operation") == "initialize") receiver_ = Text(request, "receiver");
  if (receiver_.empty()) return;  // nobody to answer yet
  nlohmann::ordered_json answer = Answer(request);
  nlohmann::ordered_json message{{"requestId", requestId}};
  message.update(answer);
  NativeMessages::Post(receiver_, kMessageMethod,
                       message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

nlohmann::ordered_json DesktopMembershipPlugin::Answer(const nlohmann::json& request) {
  const std::string operation = Text(request, "operation");
  try {
    if (operation == "initialize" || operation == "clearDiscovery") return {{"ok", true}};
    if (operation == "loadSession") return LoadSession();
    if (operation == "saveSession") {
      SaveSession(Text(request, "accountId"), Text(request, "ticket"));
      return {{"ok", true}};
    }
    if (operation == "clearSession") {
      ClearSession();
      return {{"ok", true}};
    }
  } catch (const std::exception&) {
    // The failure's text may name the file; the code alone goes back.
    return Refused("store_unavailable");
  }
  return Refused("unsupported_operation");
}

nlohmann::ordered_json DesktopMembershipPlugin::LoadSession() {
  std::optional<OwnerOnlyFolder> folder = OwnerOnlyFolder::Open(FileSystem::FolderOf(sessionFile_));
  if (!folder) return Absent();
  // Bounded before reading: the file is shared, and no session needs more than this.
  std::optional<std::string> text = folder->ReadFile(FileName(), kMaxSessionFileBytes);
  if (!text) return Absent();
  nlohmann::json saved = nlohmann::json::parse(*text, nullptr, false);
  if (!saved.is_object()) return Refused("store_unavailable", "session unreadable");
  return {
      {"ok", true},
      {"sessionState", "present"},
      {"session", {{"accountId", Text(saved, "accountId")}, {"ticket", Text(saved, "ticket")}}}};
}

void DesktopMembershipPlugin::SaveSession(const std::string& accountId, const std::string& ticket) {
  OwnerOnlyFolder folder = OwnerOnlyFolder::OpenOrCreate(FileSystem::FolderOf(sessionFile_));
  folder.CheckReplaceable(FileName());
  nlohmann::ordered_json saved{{"accountId", accountId}, {"ticket", ticket}};
  AtomicFile::Write(files_, sessionFile_,
                    saved.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    AtomicFile::Backup::None);
  folder.RestrictFile(FileName());
}

void DesktopMembershipPlugin::ClearSession() {
  if (std::optional<OwnerOnlyFolder> folder =
          OwnerOnlyFolder::Open(FileSystem::FolderOf(sessionFile_)))
    folder->RemoveFile(FileName());
}

std::string DesktopMembershipPlugin::FileName() const {
  return sessionFile_.filename().string();
}

}  // namespace engine
