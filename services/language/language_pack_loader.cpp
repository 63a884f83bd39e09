#include "services/language/language_pack_loader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/core/log_text.h"
#include "services/language/language_catalog.h"

namespace {

struct State {
  std::map<std::string, std::shared_ptr<const VoicePack>> loaded;
  std::map<std::string, LanguagePackLoader::ClipLoad> handles;
};

State& Current() {
  static State state;
  static const bool resetRegistered =
      (engine::ProcessState::AddResetHook([] { Current() = State{}; }), true);
  static_cast<void>(resetRegistered);
  return state;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

std::string FailureText(const std::exception& failure) {
  const std::string message = failure.what();
  return message.empty() ? LanguagePackLoader::kDidNotLoad : message;
}

}  // namespace

std::map<std::string, std::shared_ptr<const VoicePack>>& LanguagePackLoader::Loaded() {
  return Current().loaded;
}

std::map<std::string, LanguagePackLoader::ClipLoad>& LanguagePackLoader::Handles() {
  return Current().handles;
}

std::string LanguagePackLoader::ReadyKey(std::string_view audioCode) {
  return ReadyPrefix + std::string(audioCode);
}

bool LanguagePackLoader::IsReady(std::string_view audioCode) {
  return engine::Prefs::GetInt(ReadyKey(audioCode)) == 1;
}

std::shared_ptr<const VoicePack> LanguagePackLoader::PackFor(std::string_view audioCode) {
  auto found = Loaded().find(std::string(audioCode));
  return found == Loaded().end() ? nullptr : found->second;
}

bool LanguagePackLoader::TryLoadCached(std::string_view audioCode) {
  if (PackFor(audioCode)) return true;
  if (!IsReady(audioCode)) return false;
  try {
    auto size =
        engine::Platform::AssetPacks().GetDownloadSize(LanguageCatalog::LabelFor(audioCode));
    size->WaitForCompletion();
    if (size->succeeded() && size->result() <= 0) {
      std::shared_ptr<VoicePack> pack = LoadLabel(LanguageCatalog::LabelFor(audioCode));
      if (!pack) return false;
      Loaded()[std::string(audioCode)] = std::move(pack);
      return true;
    }
  } catch (const std::exception& failure) {
    engine::Log::Warning("Voice pack " + std::string(audioCode) +
                         " was not cached: " + engine::LogSafe(failure.what()));
  }
  // Gone from the cache, or never fully there: a download is needed again.
  engine::Prefs::SetInt(ReadyKey(audioCode), 0);
  return false;
}

engine::Routine LanguagePackLoader::Download(std::string audioCode, Progress progress,
                                             OnError onError) {
  const std::string label = LanguageCatalog::LabelFor(audioCode);
  engine::AssetPacks& packs = engine::Platform::AssetPacks();
  std::shared_ptr<engine::AssetOperation<std::int64_t>> size;
  try {
    size = packs.GetDownloadSize(label);
  } catch (const std::exception& failure) {
    onError(FailureText(failure));
    co_return;
  }
  // The frame holds the operation; the wait looks at it through a plain pointer, as shared
  // captures inside a co_await expression are released twice by this compiler.
  const auto* sizeQuery = size.get();
  co_await engine::WaitUntil([sizeQuery] { return sizeQuery->isDone(); });
  if (!size->succeeded()) {
    onError(kNotOnServer);
    co_return;
  }
  if (size->result() > 0) {
    std::shared_ptr<engine::AssetOperation<engine::Unit>> download;
    try {
      download = packs.DownloadDependencies(label);
    } catch (const std::exception&) {
      onError(kDownloadFailed);
      co_return;
    }
    while (!download->isDone()) {
      progress(download->percentComplete());
      co_await engine::NextFrame();
    }
    if (!download->succeeded()) {
      onError(kDownloadFailed);
      co_return;
    }
  }
  std::shared_ptr<VoicePack> pack;
  try {
    pack = LoadLabel(label);
  } catch (const std::exception& failure) {
    onError(FailureText(failure));
    co_return;
  }
  if (!pack || pack->Time.empty()) {
    onError(kDidNotLoad);
    co_return;
  }
  Loaded()[audioCode] = std::move(pack);
  engine::Prefs::SetInt(ReadyKey(audioCode), 1);
  engine::Prefs::Save();
  progress(1.0f);
}

std::shared_ptr<VoicePack> LanguagePackLoader::LoadLabel(const std::string& label) {
  engine::AssetPacks& packs = engine::Platform::AssetPacks();
  auto locations = packs.LoadResourceLocations(label);
  locations->WaitForCompletion();
  if (!locations->succeeded()) return nullptr;
  auto pack = std::make_shared<VoicePack>();
  for (const std::string& address : locations->result()) {
    ClipLoad load = packs.LoadClip(label, address);
    load->WaitForCompletion();
    if (!load->succeeded() || !load->result()) continue;
    Handles().try_emplace(label + address, load);
    AddClip(*pack, address, load->result());
  }
  return pack;
}

void LanguagePackLoader::AddClip(VoicePack& pack, std::string address,
                                 std::shared_ptr<engine::AudioClip> clip) {
  std::replace(address.begin(), address.end(), '\\', '/');
  const std::size_t slash = address.find_last_of('/');
  std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
  if (ContainsIgnoringCase(address, "/Feedback/Positive/")) {
    pack.Positive[name] = std::move(clip);
  } else if (ContainsIgnoringCase(address, "/Feedback/Negative/")) {
    pack.Negative[name] = std::move(clip);
  } else if (name == "CallAGrownUp") {
    pack.CallGrownUp = std::move(clip);
  } else {
    const std::string clipName = clip->name();
    pack.Time[clipName] = std::move(clip);
  }
}
