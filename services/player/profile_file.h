#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "services/player/game_user.h"
#include "engine/platform/file_system.h"

// Where the profile file lives and how a copy of it is read.
class ProfileFile {
 public:
  struct Contents {
    GameUser user;
    nlohmann::ordered_json json;  // the same text parsed: what the cloud-save driver reads
    std::string text;
  };

  // 32 children with every city item bought come to well under 1 MiB; anything this big is
  // not a profile the game wrote.
  static constexpr std::size_t kMaxBytes = 8 << 20;

  // The folder "Player" in the data folder, and "PlayerProfile.json" in it.
  static std::filesystem::path Folder();
  static std::filesystem::path Path();
  static std::filesystem::path BackupPath();

  // Reads a profile file that must hold at least one player and at most kMaxBytes; throws
  // FileError or JsonError.
  static Contents Read(engine::FileSystem& files, const std::filesystem::path& file);
};
