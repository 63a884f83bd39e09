/*
 * Turns resource names without extension into real file paths and reads the files behind them.
 * Resolve is the gate the rest goes through: List keeps only names it accepts, LoadText reads the
 * path it returns, and LoadJson parses what LoadText read. Both roots are looked up again on each
 * call, so a root set later applies from the next lookup. A failed lookup, read or parse comes
 * back as an empty optional.
 */
#include "engine/platform/resources.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/file_system.h"

namespace engine {
namespace {

// Our own texts and tables are small; this only stops a broken install from eating memory.
constexpr std::size_t kMaxTextBytes = 64 << 20;

// Empty until SetRoot is called, which is what lets Root fall through to the environment.
std::optional<std::filesystem::path>& ChosenRoot() {
  static ProcessLocal<std::optional<std::filesystem::path>> root;
  return *root;
}

std::optional<std::filesystem::path>& ChosenGeneratedRoot() {
  static ProcessLocal<std::optional<std::filesystem::path>> root;
  return *root;
}

// A variable set to nothing counts as unset; otherwise the root would become an empty path.
std::filesystem::path FromEnvironment(const char* name, const char* fallback) {
  if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  return fallback;
}

// Control characters are shown as '?' so a hostile name cannot forge log lines.
std::string Printable(std::string_view path) {
  std::string text(path);
  // Without the cast, UTF-8 bytes from 0x80 up are negative where char is signed, and accented
  // names would turn into '?'.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
  return text;
}

// Looks at the text alone, before the disk is touched; links are judged later by IsInside. ".." is
// refused anywhere, so even "a..b" fails.
bool IsSafeRelativePath(std::string_view path) {
  return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos &&
         path.find('\\') == std::string_view::npos && path.find('\0') == std::string_view::npos;
}

// Compares whole path components, so with the root /data/res the file /data/resources/x is
// outside, though a plain string prefix would accept it. Both paths must be canonical, and the
// root itself does not count as inside.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
  auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return rootEnd == root.end() && fileAt != file.end();
}

}  // namespace

std::filesystem::path Resources::Root() {
  if (ChosenRoot()) return *ChosenRoot();
  return FromEnvironment("HORLUNE_RESOURCES", HORLUNE_SOURCE_RESOURCES);
}

void Resources::SetRoot(std::filesystem::path root) {
  ChosenRoot() = std::move(root);
}

std::filesystem::path Resources::GeneratedRoot() {
  if (ChosenGeneratedRoot()) return *ChosenGeneratedRoot();
  return FromEnvironment("HORLUNE_GENERATED_RESOURCES", HORLUNE_GENERATED_RESOURCES);
}

void Resources::SetGeneratedRoot(std::filesystem::path root) {
  ChosenGeneratedRoot() = std::move(root);
}

std::optional<std::filesystem::path> Resources::Resolve(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!IsSafeRelativePath(path)) {
    Log::Warning("Resources: refused the path \"" + Printable(path) + "\"");
    return std::nullopt;
  }
  // Every extension is tried in the main root before the generated one, so a main "a.txt" wins
  // over a generated "a.json".
  for (const std::filesystem::path& configured : {Root(), GeneratedRoot()}) {
    std::error_code error;
    // Links in the root are followed too, so that it compares with the canonical file path below.
    std::filesystem::path root = std::filesystem::canonical(configured, error);
    // The generated root may not exist (a build without generated content); only the main one
    // must.
    if (error) {
      if (configured == Root())
        Log::Warning("Resources: the root " + configured.string() +
                     " cannot be used: " + error.message());
      continue;
    }
    for (std::string_view extension : extensions) {
      // Appended as text, not with replace_extension, which would turn "a.b" into "a.json" instead
      // of "a.b.json".
      std::filesystem::path candidate = root / (std::string(path) + std::string(extension));
      if (!std::filesystem::is_regular_file(candidate, error)) continue;
      std::filesystem::path real = std::filesystem::canonical(candidate, error);
      if (error) continue;
      // A link leading out ends the whole search; later extensions and the other root are not
      // tried.
      if (!IsInside(real, root)) {
        Log::Warning("Resources: refused \"" + Printable(path) + "\", it leads outside the root");
        return std::nullopt;
      }
      return real;
    }
  }
  return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder,
                                         std::initializer_list<std::string_view> extensions) {
  std::vector<std::string> paths;
  if (!IsSafeRelativePath(folder)) {
    Log::Warning("Resources: refused the folder \"" + Printable(folder) + "\"");
    return paths;
  }
  std::error_code error;
  // A folder that cannot be opened gives an end iterator, hence an empty list without a warning.
  for (const auto& entry :
       std::filesystem::directory_iterator(Root() / std::string(folder), error)) {
    std::string extension = entry.path().extension().string();
    if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
    // Only the last extension is dropped: "a.b.json" is listed as "a.b", which Resolve completes
    // again.
    std::string path = std::string(folder) + "/" + entry.path().stem().string();
    // Only what Resolve would hand out: a link out of the root is not listed.
    if (Resolve(path, {extension})) paths.push_back(std::move(path));
  }
  std::sort(paths.begin(), paths.end());
  // "a.json" and "a.txt" both give "a". unique drops only neighbours, so the sort must come first.
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

// A missing file gives none silently, while one that was found but fails to read also logs a
// warning.
std::optional<std::string> Resources::LoadText(std::string_view path) {
  std::optional<std::filesystem::path> file = Resolve(path, {".json", ".txt"});
  if (!file) return std::nullopt;
  try {
    return FileSystem::Default().ReadText(*file, kMaxTextBytes);
  } catch (const std::exception& error) {
    Log::Warning("Resources: could not read \"" + Printable(path) + "\": " + error.what());
    return std::nullopt;
  }
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
  std::optional<std::string> text = LoadText(path);
  if (!text) return std::nullopt;
  try {
    return json::ParseStrict(*text);
  } catch (const std::exception& error) {
    Log::Warning("Resources: \"" + Printable(path) + "\" is not valid JSON: " + error.what());
    return std::nullopt;
  }
}

}  // namespace engine
