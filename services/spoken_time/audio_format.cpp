#include "services/spoken_time/audio_format.h"

#include <limits>
#include <stdexcept>

#include "services/spoken_time/time_values.h"

namespace {

bool FitsInt32(const nlohmann::ordered_json& value) {
  if (value.is_number_unsigned()) {
    return value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()};
  }
  const std::int64_t number = value.get<std::int64_t>();
  return number >= std::numeric_limits<std::int32_t>::min() &&
         number <= std::numeric_limits<std::int32_t>::max();
}

std::vector<std::int32_t> ReadBounds(const nlohmann::ordered_json& row, const char* member) {
  std::vector<std::int32_t> bounds;
  const auto found = row.find(member);
  if (found == row.end() || found->is_null()) return bounds;
  if (!found->is_array()) {
    throw std::runtime_error(std::string("\"") + member + "\" is not an array of numbers");
  }
  for (const auto& value : *found) {
    if (!value.is_number_integer() || !FitsInt32(value)) {
      throw std::runtime_error(std::string("\"") + member +
                               "\" holds a value that is not a 32-bit whole number");
    }
    bounds.push_back(value.get<std::int32_t>());
  }
  return bounds;
}

bool Within(const std::vector<std::int32_t>& bounds, std::int32_t value) {
  return bounds.size() == 2 && bounds[0] <= value && value <= bounds[1];
}

}  // namespace

AudioFormat AudioFormat::FromJson(const nlohmann::ordered_json& row) {
  if (!row.is_object()) throw std::runtime_error("a rule is not a JSON object");
  AudioFormat format;
  format.hours = ReadBounds(row, "hours");
  format.minutes = ReadBounds(row, "minutes");
  if (const auto sounds = row.find("sounds"); sounds != row.end() && !sounds->is_null()) {
    if (!sounds->is_array()) throw std::runtime_error("\"sounds\" is not an array of texts");
    for (const auto& sound : *sounds) {
      if (!sound.is_string())
        throw std::runtime_error("\"sounds\" holds a value that is not a text");
      format.sounds.push_back(sound.get<std::string>());
    }
  }
  if (const auto text = row.find("text"); text != row.end() && !text->is_null()) {
    if (!text->is_string()) throw std::runtime_error("\"text\" is not a text");
    format.text = text->get<std::string>();
  }
  return format;
}

AudioFormat::Table AudioFormat::ParseTable(const nlohmann::ordered_json& table) {
  if (!table.is_object()) throw std::runtime_error("the rule table is not a JSON object");
  Table rules;
  for (const auto& [key, rows] : table.items()) {
    if (!rows.is_array()) throw std::runtime_error("rule key \"" + key + "\" is not an array");
    std::vector<AudioFormat>& parsed = rules[key];
    parsed.reserve(rows.size());
    for (const auto& row : rows) {
      try {
        parsed.push_back(FromJson(row));
      } catch (const std::runtime_error& error) {
        throw std::runtime_error("rule " + std::to_string(parsed.size()) + " of \"" + key +
                                 "\": " + error.what());
      }
    }
  }
  return rules;
}

bool AudioFormat::Fits(std::int32_t hour, std::int32_t min) const {
  return Within(hours, hour) && Within(minutes, min);
}

const AudioFormat* AudioFormat::FirstFitting(std::span<const AudioFormat> rows,
                                             const TimeValues& time) {
  for (const AudioFormat& row : rows) {
    if (row.Fits(time.hour, time.min)) return &row;
  }
  return nullptr;
}
