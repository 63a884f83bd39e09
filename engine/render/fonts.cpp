/*
 * Finds fonts by family name or resource path and shares each one once loaded. Get,
 * FirstInstalled, Default and Fallbacks all go through Lookup, which asks the store first and then
 * either fontconfig or the resources. The default and the fallback faces are settled on first use
 * and kept in the same store. Lookup only reports why it failed; its callers decide what is
 * logged.
 */
#include "engine/render/fonts.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <map>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/platform/resources.h"
#include "engine/core/log_text.h"

namespace engine {
namespace {

struct FontStore {
  std::map<std::string, std::shared_ptr<Font>, std::less<>> loaded;
  std::shared_ptr<Font> defaultFont;
  // Empty until first asked for, which differs from a lookup that found no faces.
  std::optional<FallbackFaces> fallbacks;
  // Set once neither the game font nor the fallback could be had, so that is said only once.
  bool defaultMissing = false;
};

FontStore& Store() {
  static ProcessLocal<FontStore> store;
  return *store;
}

struct DeviceFontFile {
  std::string path;
  int faceIndex = 0;
};

// Fontconfig answers with its nearest font even when the family is not installed, so the match is
// checked against the name asked for. A font may list several family names, and any of them
// counts, whatever its case.
bool HasFamily(FcPattern* match, std::string_view family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    std::string found(reinterpret_cast<const char*>(value));
    // Equal lengths are required first, so that "Sans" does not pass for "Sans Mono"; the view
    // need not end in a null either.
    if (found.size() == family.size() &&
        strncasecmp(found.c_str(), family.data(), family.size()) == 0)
      return true;
  }
  return false;
}

// Our own fontconfig setup, freed at exit so that the leak checker sees no fontconfig caches.
class DeviceFonts {
 public:
  static FcConfig* Config() {
    static DeviceFonts fonts;
    return fonts.config_;
  }
  ~DeviceFonts() {
    if (config_) FcConfigDestroy(config_);
  }

 private:
  // The configuration is null when loading fails, and MatchFamily then finds nothing.
  DeviceFonts() : config_(FcInitLoadConfigAndFonts()) {}
  FcConfig* config_;
};

std::optional<DeviceFontFile> MatchFamily(std::string_view family) {
  FcConfig* config = DeviceFonts::Config();
  if (family.empty() || !config) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  std::string name(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  // FcFontMatch needs both substitutions done on the pattern first, the configured rules and then
  // the defaults.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<DeviceFontFile> file;
  FcChar8* path = nullptr;
  if (HasFamily(match, family) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    // The path belongs to the match, so it is copied before the match is destroyed. The index
    // stays 0 if the match names none.
    file = DeviceFontFile{reinterpret_cast<const char*>(path), 0};
    FcPatternGetInteger(match, FC_INDEX, 0, &file->faceIndex);
  }
  FcPatternDestroy(match);
  return file;
}

std::shared_ptr<Font> OpenDeviceFont(std::string_view family, std::string* error) {
  std::optional<DeviceFontFile> file = MatchFamily(family);
  if (!file) {
    if (error) *error = "no installed font family \"" + LogSafe(family) + "\"";
    return nullptr;
  }
  return Font::Open(file->path, file->faceIndex, std::string(family), error);
}

std::shared_ptr<Font> OpenResourceFont(std::string_view path, std::string* error) {
  std::optional<std::filesystem::path> file = Resources::Resolve(path, {".ttf", ".otf"});
  if (!file) {
    if (error) *error = "no font resource \"" + LogSafe(path) + "\"";
    return nullptr;
  }
  return Font::Open(file->string(), 0, std::string(path), error);
}

std::shared_ptr<Font> Lookup(std::string_view nameOrPath, std::string* error) {
  FontStore& store = Store();
  if (auto it = store.loaded.find(nameOrPath); it != store.loaded.end()) return it->second;
  // A slash marks a resource path; anything else is taken as a family name.
  bool isPath = nameOrPath.find('/') != std::string_view::npos;
  auto font = isPath ? OpenResourceFont(nameOrPath, error) : OpenDeviceFont(nameOrPath, error);
  // Only fonts that opened are remembered, so a name that failed is tried again at the next call.
  if (font) store.loaded.emplace(std::string(nameOrPath), font);
  return font;
}

}  // namespace

std::shared_ptr<Font> Fonts::Get(std::string_view nameOrPath) {
  std::string error;
  auto font = Lookup(nameOrPath, &error);
  if (!font) Log::Warning("Fonts: " + error);
  return font;
}

std::shared_ptr<Font> Fonts::FirstInstalled(const std::vector<std::string>& names,
                                            std::string* error) {
  std::string missing;
  for (const std::string& name : names) {
    std::string reason;
    if (auto font = Lookup(name, &reason)) return font;
    // Reasons are gathered as "first; second" and reach the caller only when every name failed.
    missing += (missing.empty() ? "" : "; ") + reason;
  }
  if (error) *error = names.empty() ? std::string("no font names given") : missing;
  return nullptr;
}

std::shared_ptr<Font> Fonts::Default() {
  FontStore& store = Store();
  if (store.defaultFont || store.defaultMissing) return store.defaultFont;
  std::string error;
  store.defaultFont = Lookup(kDefaultFamily, &error);
  if (!store.defaultFont) {
    Log::Warning("Fonts: " + error + ", using \"" + kFallbackFamily + "\"");
    // Get logs its own warning, so a missing fallback is reported as well.
    store.defaultFont = Get(kFallbackFamily);
  }
  // With both gone, later calls return null at once, without searching or logging again.
  store.defaultMissing = !store.defaultFont;
  return store.defaultFont;
}

const FallbackFaces& Fonts::Fallbacks() {
  FontStore& store = Store();
  if (store.fallbacks) return *store.fallbacks;
  FallbackFaces faces;
  std::string missing;
  // This order is the order in which the text faces are tried. One that is missing is left out and
  // the rest still serve.
  for (const char* family : {kFallbackFamily, kWideFamily}) {
    std::string reason;
    if (auto font = Lookup(family, &reason)) faces.text.push_back(std::move(font));
    else missing += (missing.empty() ? "" : "; ") + reason;
  }
  std::string reason;
  faces.emoji = Lookup(kEmojiFamily, &reason);
  if (!faces.emoji) missing += (missing.empty() ? "" : "; ") + reason + ", so emoji are left out";
  if (!missing.empty()) Log::Warning("Fonts: " + missing);
  // Stored even when faces are missing, so the search and its warning happen once.
  store.fallbacks = std::move(faces);
  return *store.fallbacks;
}

// Replaces whatever was there. When called before the first use, it also spares Fallbacks its own
// search.
void Fonts::UseFallbacks(FallbackFaces faces) {
  Store().fallbacks = std::move(faces);
}

}  // namespace engine
