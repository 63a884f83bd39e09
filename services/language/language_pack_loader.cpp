#include "services/language/language_pack_loader.h"

bool LanguagePackLoader::TryLoadCached(std::string_view /*audioCode*/) {
  return false;
}
