#include "parent_area/zov_parent_voice_packs.h"

#include "engine/core/log.h"
#include "services/language/language_catalog.h"
#include "services/language/language_pack_loader.h"

ZovParentVoicePacks::ZovParentVoicePacks(Start start, Finished finished)
    : start_(std::move(start)), finished_(std::move(finished)) {}

std::vector<std::shared_ptr<MembershipParentLanguagePack>> ZovParentVoicePacks::Rows() {
  std::vector<std::shared_ptr<MembershipParentLanguagePack>> rows;
  for (const LanguageOption& option : LanguageCatalog::All()) {
    if (option.Bundled) continue;
    auto row = std::make_shared<MembershipParentLanguagePack>();
    row->Language = option.DisplayName;
    std::string code = option.AudioCode;
    row->Phase = [this, code] { return PackPhase(code); };
    row->Progress = [this, code] { return Progress(code); };
    row->Download = [this, option] { DownloadPack(option); };
    rows.push_back(std::move(row));
  }
  return rows;
}

MembershipLanguagePackPhase ZovParentVoicePacks::PackPhase(const std::string& audioCode) const {
  if (LanguagePackLoader::IsReady(audioCode)) return MembershipLanguagePackPhase::Ready;
  if (packDownloading_.contains(audioCode)) return MembershipLanguagePackPhase::Downloading;
  if (packFailed_.contains(audioCode)) return MembershipLanguagePackPhase::Failed;
  return MembershipLanguagePackPhase::NeedsDownload;
}

float ZovParentVoicePacks::Progress(const std::string& audioCode) const {
  auto found = packProgress_.find(audioCode);
  return found == packProgress_.end() ? 0.0f : found->second;
}

void ZovParentVoicePacks::DownloadPack(const LanguageOption& option) {
  const std::string& code = option.AudioCode;
  if (packDownloading_.contains(code)) return;
  packDownloading_.insert(code);
  packFailed_.erase(code);
  packProgress_[code] = 0;
  start_(Run(option));
}

engine::Routine ZovParentVoicePacks::Run(LanguageOption option) {
  std::string code = option.AudioCode;
  std::optional<std::string> error;
  // Made before it is awaited: this compiler releases the captures of a lambda written inside a
  // co_await expression twice, and this one holds a string.
  engine::Routine download = LanguagePackLoader::Download(
      code, [this, code](float fraction) { packProgress_[code] = fraction; },
      [&error](const std::string& message) { error = message; });
  co_await download;
  packDownloading_.erase(code);
  if (!error && LanguagePackLoader::IsReady(code)) {
    finished_(option);
    co_return;
  }
  engine::Log::Warning("[Settings] voice pack " + code + ": " + error.value_or(""));
  packFailed_.insert(code);
}
