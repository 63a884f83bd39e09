#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The game's read-only content, found by a path without extension ("Avatar/Avatar_00") under the
// resources root, then under the root of the content the build generates (voice clips, music).
// A path can never reach outside the root it was found in.
class Resources {
 public:
  // $HORLUNE_RESOURCES when set, else the resources folder of the source tree.
  static std::filesystem::path Root();
  static void SetRoot(std::filesystem::path root);
  // $HORLUNE_GENERATED_RESOURCES when set, else the build's generated/resources folder.
  static std::filesystem::path GeneratedRoot();
  static void SetGeneratedRoot(std::filesystem::path root);

  // The first existing file of path + one of the extensions (".json"), tried in order in each
  // root. Refuses,
  // with a warning, a path that is empty, absolute, holds "..", a backslash or a NUL, or that
  // ends up outside the root once links are followed.
  static std::optional<std::filesystem::path> Resolve(
      std::string_view path, std::initializer_list<std::string_view> extensions);

  // The resource paths (without extension, sorted) of the files with one of the extensions
  // directly in `folder` of the main root; empty, with a warning, for a refused folder.
  static std::vector<std::string> List(std::string_view folder,
                                       std::initializer_list<std::string_view> extensions);

  // A text resource (.json, then .txt); none when missing or unreadable.
  static std::optional<std::string> LoadText(std::string_view path);
  // A text resource read strictly as JSON; a file that is not valid JSON gives none and a warning.
  static std::optional<nlohmann::ordered_json> LoadJson(std::string_view path);
};

}  // namespace engine
