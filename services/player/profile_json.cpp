#include "services/player/profile_json.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <string_view>
#include <unordered_map>

#include "engine/json/compact_writer.h"
#include "engine/json/find_key.h"
#include "engine/json/float32.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "engine/json/unique_object.h"

namespace {

using engine::json::JsonError;
using Json = nlohmann::ordered_json;

[[noreturn]] void WrongKind(std::string_view field, std::string_view expected, const Json& value) {
  throw JsonError("cannot read " + std::string(field) + ": expected " + std::string(expected) +
                  ", found " + value.type_name());
}

std::optional<std::string> ReadText(const Json& value, std::string_view field) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) WrongKind(field, "text or null", value);
  return value.get<std::string>();
}

// JSON integers, and floats that hold a whole number, as long as they fit.
template <typename Integer>
Integer ReadInteger(const Json& value, std::string_view field) {
  constexpr auto kMin = std::numeric_limits<Integer>::min();
  constexpr auto kMax = std::numeric_limits<Integer>::max();
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) {
      return static_cast<Integer>(value.get<std::uint64_t>());
    }
  } else if (value.is_number_integer()) {
    std::int64_t number = value.get<std::int64_t>();
    if (number >= kMin && number <= kMax) return static_cast<Integer>(number);
  } else if (value.is_number_float()) {
    double number = value.get<double>();
    // kMax + 1 is a power of two, so the bound is exact as a double.
    if (std::trunc(number) == number && number >= static_cast<double>(kMin) &&
        number < -static_cast<double>(kMin)) {
      return static_cast<Integer>(number);
    }
  }
  WrongKind(field, sizeof(Integer) == 4 ? "a 32-bit integer" : "a 64-bit integer", value);
}

float ReadFloat(const Json& value, std::string_view field) {
  if (value.is_number()) {
    double number = value.get<double>();
    if (engine::json::FitsFloat32(number)) return static_cast<float>(number);
  }
  WrongKind(field, "a 32-bit float", value);
}

std::optional<ItemPositions> ReadPositions(const Json& value, std::string_view field) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_object()) WrongKind(field, "an object or null", value);
  ItemPositions positions;
  for (auto item = value.begin(); item != value.end(); ++item) {
    if (!item->is_array()) WrongKind(field, "lists of numbers", *item);
    std::vector<float> numbers;
    for (const Json& number : *item) numbers.push_back(ReadFloat(number, field));
    positions.emplace_back(item.key(), std::move(numbers));
  }
  return positions;
}

std::optional<std::vector<std::string>> ReadNames(const Json& value, std::string_view field) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_array()) WrongKind(field, "a list of texts or null", value);
  std::vector<std::string> names;
  for (const Json& name : value) {
    if (!name.is_string()) WrongKind(field, "a list of texts", name);
    names.push_back(name.get<std::string>());
  }
  return names;
}

Json FieldToJson(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json();
}

// A name listed twice keeps its first place and its last position, as assigning by key would;
// built in one pass, so that a long list does not make every save slower than the last.
Json FieldToJson(const std::optional<ItemPositions>& positions) {
  if (!positions) return Json();
  engine::json::Members members;
  std::unordered_map<std::string_view, std::size_t> placeOf;
  for (const auto& [name, numbers] : *positions) {
    Json list = Json::array();
    for (float number : numbers) list.push_back(static_cast<double>(number));
    auto [place, isNew] = placeOf.try_emplace(name, members.size());
    if (isNew) {
      members.emplace_back(name, std::move(list));
    } else {
      members[place->second].second = std::move(list);
    }
  }
  return engine::json::ObjectOfUniqueMembers(std::move(members));
}

Json FieldToJson(const std::optional<std::vector<std::string>>& names) {
  return names ? Json(*names) : Json();
}

template <typename Integer>
  requires std::is_integral_v<Integer>
Json FieldToJson(Integer number) {
  return number;
}

void ReadValue(const Json& value, std::string_view name, std::optional<std::string>& field) {
  field = ReadText(value, name);
}

void ReadValue(const Json& value, std::string_view name, std::optional<ItemPositions>& field) {
  field = ReadPositions(value, name);
}

void ReadValue(const Json& value, std::string_view name,
               std::optional<std::vector<std::string>>& field) {
  field = ReadNames(value, name);
}

template <typename Integer>
  requires std::is_integral_v<Integer>
void ReadValue(const Json& value, std::string_view name, Integer& field) {
  field = ReadInteger<Integer>(value, name);
}

// The one list of a player's fields, in the order the file writes them: the names, the writing
// and the reading all walk it.
template <typename Player, typename Visit>
void ForEachField(Player& player, Visit&& visit) {
  visit("playerName", player.playerName);
  visit("playerAge", player.playerAge);
  visit("playerIcon", player.playerIcon);
  visit("profileID", player.profileID);
  visit("buildversion", player.buildversion);
  visit("giftProgress", player.giftProgress);
  visit("coinEarn", player.coinEarn);
  visit("houseList", player.houseList);
  visit("decoList", player.decoList);
  visit("characterList", player.characterList);
  visit("vehicleList", player.vehicleList);
  visit("clockMode", player.clockMode);
  visit("clockLevel", player.clockLevel);
  visit("clockUI", player.clockUI);
  visit("lastUpdated", player.lastUpdated);
}

}  // namespace

const std::array<std::string_view, ProfileJson::kFieldCount>& ProfileJson::FieldNames() {
  static const std::array<std::string_view, kFieldCount> kNames = [] {
    std::array<std::string_view, kFieldCount> names;
    std::size_t next = 0;
    const PlayerProfile player(std::nullopt, std::nullopt, std::nullopt);
    ForEachField(player, [&](std::string_view name, const auto&) { names.at(next++) = name; });
    return names;
  }();
  return kNames;
}

Json ProfileJson::ToJson(const PlayerProfile& player) {
  Json json = Json::object();
  ForEachField(player, [&](std::string_view name, const auto& field) {
    json[std::string(name)] = FieldToJson(field);
  });
  return json;
}

Json ProfileJson::ToJson(const GameUser& user) {
  Json json = Json::object();
  json["firstLogin"] = user.firstLogin.ToIso();
  if (user.players) {
    Json players = Json::array();
    for (const PlayerProfile& player : *user.players) players.push_back(ToJson(player));
    json["players"] = std::move(players);
  } else {
    json["players"] = nullptr;
  }
  return json;
}

std::string ProfileJson::Write(const Json& root) {
  return engine::json::WriteCompact(root, engine::json::FloatStyle::Float32);
}

PlayerProfile ProfileJson::ReadPlayer(const Json& json) {
  if (!json.is_object()) WrongKind("a player", "an object", json);
  PlayerProfile player(std::nullopt, std::nullopt, std::nullopt);
  ForEachField(player, [&](std::string_view name, auto& field) {
    if (const Json* value = engine::json::FindKey(json, name)) ReadValue(*value, name, field);
  });
  return player;
}

GameUser ProfileJson::ReadUser(const Json& json) {
  if (!json.is_object()) WrongKind("the profile", "an object", json);
  GameUser user;
  if (const Json* firstLogin = engine::json::FindKey(json, "firstLogin")) {
    if (!firstLogin->is_string()) WrongKind("firstLogin", "a date and time", *firstLogin);
    try {
      user.firstLogin = LocalTimestamp::Parse(firstLogin->get<std::string>());
    } catch (const JsonError& failure) {
      throw JsonError(std::string("cannot read firstLogin: ") + failure.what());
    }
  }
  if (const Json* players = engine::json::FindKey(json, "players")) {
    if (players->is_array()) {
      user.players.emplace();
      for (const Json& player : *players) user.players->push_back(ReadPlayer(player));
    } else if (!players->is_null()) {
      WrongKind("players", "a list or null", *players);
    }
  }
  return user;
}

GameUser ProfileJson::ReadUserText(std::string_view text) {
  return ReadUser(engine::json::ParseStrict(text));
}
