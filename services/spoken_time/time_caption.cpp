#include "services/spoken_time/time_caption.h"

#include "services/language/language_catalog.h"
#include "services/spoken_time/replace_all.h"
#include "services/spoken_time/russian_time.h"

namespace {

using spoken_time::ReplaceAll;

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

std::string PluralSuffix(std::int32_t n) {
  return n == 1 ? "" : "s";
}

}  // namespace

std::string TimeCaption::Build(std::string_view templateText, const TimeValues& time,
                               std::string_view languageCode, const Translate& translate) {
  std::string caption = RussianTime::Apply(templateText, time.hour, time.halfHour, time.plusHour,
                                           time.min, time.invertMin, time.halfMin);
  ReplaceAll(caption, Quoted("RuS1"), RussianTime::HourNoun(time.halfHour));
  ReplaceAll(caption, Quoted("RuS2"), RussianTime::MinuteNoun(time.min));

  ReplaceAll(caption, Quoted("MS"), PluralSuffix(time.min));
  ReplaceAll(caption, Quoted("MS+"), PluralSuffix(time.invertMin));
  ReplaceAll(caption, Quoted("MS/"), PluralSuffix(time.halfMin));
  ReplaceAll(caption, Quoted("HS"), PluralSuffix(time.halfHour));
  ReplaceAll(caption, Quoted("HS+"), PluralSuffix(time.plusHour));

  // A one o'clock with its own word; any other hour leaves the plain hour token for the next step.
  ReplaceAll(caption, Quoted("SH1"), time.halfHour == 1 ? translate("SH1") : Quoted("hh"));
  ReplaceAll(caption, Quoted("SH1+"), time.plusHour == 1 ? translate("SH1") : Quoted("hh+"));

  ReplaceAll(caption, Quoted("hh+"),
             translate(LanguageCatalog::CardinalKey(languageCode, time.plusHour, true)));
  ReplaceAll(caption, Quoted("hh"),
             translate(LanguageCatalog::CardinalKey(languageCode, time.halfHour, true)));

  ReplaceAll(caption, Quoted("HH"), translate(std::to_string(time.hour)));
  ReplaceAll(caption, Quoted("MM/"), translate(std::to_string(time.halfMin)));
  ReplaceAll(caption, Quoted("MM+"), translate(std::to_string(time.invertMin)));
  ReplaceAll(caption, Quoted("MM"), translate(std::to_string(time.min)));
  return caption;
}
