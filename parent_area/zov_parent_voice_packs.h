#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "parent_area/membership_parent_language_pack.h"
#include "services/language/language_option.h"

// The voice packs the parent area offers: one row per language whose voices do not ship with
// the game, downloaded through the game's pack loader (a local folder stands in for the download
// server on a desktop). A finished download switches the game to that language.
class ZovParentVoicePacks {
 public:
  using Start = std::function<void(engine::Routine)>;
  using Finished = std::function<void(const LanguageOption& option)>;

  // `start` runs a routine across frames; `finished` follows a pack that is ready.
  ZovParentVoicePacks(Start start, Finished finished);

  std::vector<std::shared_ptr<MembershipParentLanguagePack>> Rows();
  MembershipLanguagePackPhase PackPhase(const std::string& audioCode) const;
  float Progress(const std::string& audioCode) const;
  void DownloadPack(const LanguageOption& option);

 private:
  engine::Routine Run(LanguageOption option);

  Start start_;
  Finished finished_;
  std::map<std::string, float> packProgress_;
  std::set<std::string> packDownloading_;
  std::set<std::string> packFailed_;
};
