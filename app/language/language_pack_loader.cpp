/*
 * Reports every audio code as not cached, without looking anything up.
 */
#include "app/language/language_pack_loader.h"

bool LanguagePackLoader::TryLoadCached(std::string_view /*audioCode*/) {
  return false;
}
