#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

struct TimeValues;

// One row of a spoken-time rule table: for which hours and minutes it holds, the clips it plays
// and the caption it writes. Rows of the phrase table ("General") use only `sounds` and `text`.
struct AudioFormat {
  std::vector<std::int32_t> hours;
  std::vector<std::int32_t> minutes;
  std::vector<std::string> sounds;
  std::optional<std::string> text;

  // Rule key ("_24Hour", "General", ...) to its rows in priority order.
  using Table = std::unordered_map<std::string, std::vector<AudioFormat>>;

  // Members that are missing stay empty; a member of the wrong kind throws std::runtime_error.
  static AudioFormat FromJson(const nlohmann::ordered_json& row);
  static Table ParseTable(const nlohmann::ordered_json& table);

  // A row whose "hours" or "minutes" is not a pair of numbers never fits.
  bool Fits(std::int32_t hour, std::int32_t min) const;
  // The first row that fits the time; null when none does.
  static const AudioFormat* FirstFitting(std::span<const AudioFormat> rows, const TimeValues& time);
};
