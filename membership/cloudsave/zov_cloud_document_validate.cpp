// The rules every cloud document meets, checked in a fixed order so that the same fault always
// gives the same message.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "membership/cloudsave/cloud_text.h"
#include "membership/cloudsave/zov_cloud_document.h"
#include "services/player/invalid_data_error.h"

namespace {

using Value = ZovCloudDocument::Value;

constexpr std::size_t kMaxEntries = 2048;
constexpr std::size_t kMaxPositionNumbers = 64;
constexpr std::size_t kMaxUnits = 256;

[[noreturn]] void Refuse(const char* message) {
  throw InvalidDataError(message);
}

const Value* Find(const Value& object, const char* key) {
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// Integers are stored signed or unsigned; both, and only they, are JSON integers here.
std::optional<std::int64_t> IntegerOf(const Value* value) {
  if (value == nullptr || !value->is_number_integer()) return std::nullopt;
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
  }
  return value->get<std::int64_t>();
}

bool IsFiniteNumber(const Value& value) {
  return value.is_number() && (!value.is_number_float() || std::isfinite(value.get<double>()));
}

bool WithinUnits(const std::string& text) {
  std::optional<std::size_t> units = CloudText::Utf16Units(text);
  return units && *units <= kMaxUnits;
}

bool IsText(const Value* value) {
  return value != nullptr && value->is_string();
}

void CheckSchema(const Value& document) {
  if (!document.is_object()) Refuse("Unsupported cloud save schema");
  const Value* data = Find(document, "data");
  const Value* players = data && data->is_object() ? Find(*data, "players") : nullptr;
  const Value* revisions = Find(document, "revisions");
  const Value* deleted = Find(document, "deletedProfiles");
  const bool supported = IntegerOf(Find(document, "schemaVersion")) == 1 && players &&
                         players->is_array() && revisions && revisions->is_object() && deleted &&
                         deleted->is_array();
  if (!supported) Refuse("Unsupported cloud save schema");
}

void CheckSections(const Value& document) {
  static const std::set<std::string> kSections = {"schemaVersion", "data", "revisions",
                                                  "deletedProfiles"};
  for (const auto& [name, section] : document.items()) {
    if (!kSections.contains(name)) Refuse("Unknown cloud save section");
  }
  if (document.at("data").size() != 1) Refuse("Unknown cloud save section");
}

std::set<std::string> CheckTombstones(const Value& deleted) {
  std::set<std::string> tombstones;
  for (const Value& id : deleted) {
    if (!id.is_string()) Refuse("Invalid deleted profile");
    ZovCloudDocument::ValidateId(id.get_ref<const std::string&>());
    tombstones.insert(id.get<std::string>());
  }
  return tombstones;
}

// A house or decoration map: item name -> position.
void CheckCityLayout(const Value& layout) {
  if (layout.size() > kMaxEntries) Refuse("Invalid city layout");
  for (const auto& [name, position] : layout.items()) {
    const bool valid = WithinUnits(name) && position.is_array() &&
                       position.size() <= kMaxPositionNumbers &&
                       std::all_of(position.begin(), position.end(), IsFiniteNumber);
    if (!valid) Refuse("Invalid city layout");
  }
}

void CheckCollection(const Value& list) {
  if (list.size() > kMaxEntries) Refuse("Invalid profile collection");
  for (const Value& element : list) {
    if (element.is_string() ? !WithinUnits(element.get_ref<const std::string&>())
                            : !(element.is_primitive() && !element.is_binary())) {
      Refuse("Invalid profile collection");
    }
    // Not JSON either: it could never be written out.
    if (element.is_number_float() && !IsFiniteNumber(element)) Refuse("Invalid progress number");
  }
}

void CheckField(const std::string& name, const Value& value) {
  using Type = Value::value_t;
  if (!CloudText::Utf16Units(name)) Refuse("Invalid profile field");
  switch (value.type()) {
    case Type::object:
      if (name != "houseList" && name != "decoList") Refuse("Invalid profile field");
      CheckCityLayout(value);
      return;
    case Type::array:
      CheckCollection(value);
      return;
    case Type::string: {
      std::optional<std::size_t> units = CloudText::Utf16Units(value.get_ref<const std::string&>());
      if (!units) Refuse("Invalid profile field");
      if (*units > kMaxUnits) Refuse("Profile text too long");
      return;
    }
    case Type::number_float:
      if (!IsFiniteNumber(value)) Refuse("Invalid progress number");
      return;
    case Type::number_integer:
    case Type::number_unsigned:
    case Type::boolean:
    case Type::null:
      return;
    case Type::binary:
    case Type::discarded:
      break;
  }
  Refuse("Invalid profile field");
}

void CheckRevision(const Value& revisions, const std::string& id) {
  const Value* revision = Find(revisions, id.c_str());
  const Value* writer = revision && revision->is_object() ? Find(*revision, "writer") : nullptr;
  const std::optional<std::int64_t> sequence =
      writer ? IntegerOf(Find(*revision, "sequence")) : std::nullopt;
  if (!sequence || *sequence < 1 || *sequence > ZovCloudDocument::kMaxSequence ||
      !writer->is_string()) {
    Refuse("Invalid progress revision");
  }
  ZovCloudDocument::ValidateId(writer->get_ref<const std::string&>());
}

void CheckPlayer(const Value& player, const Value& revisions,
                 const std::set<std::string>& tombstones, std::set<std::string>& live) {
  const bool complete = player.is_object() && IsText(Find(player, "profileID")) &&
                        Find(player, "coinEarn") && player.at("coinEarn").is_number_integer() &&
                        IsText(Find(player, "playerName"));
  if (!complete) Refuse("Invalid child profile");
  const std::string& id = player.at("profileID").get_ref<const std::string&>();
  ZovCloudDocument::ValidateId(id);
  if (tombstones.contains(id) || !live.insert(id).second) {
    Refuse("Duplicate or deleted child profile");
  }
  for (const auto& [name, value] : player.items()) CheckField(name, value);
  CheckRevision(revisions, id);
}

}  // namespace

void ZovCloudDocument::Validate() const {
  CheckSchema(value_);
  CheckSections(value_);
  const Value& players = value_.at("data").at("players");
  const Value& deleted = value_.at("deletedProfiles");
  if (players.size() > kMaxPlayers || deleted.size() > kMaxTombstones) {
    Refuse("Cloud save has too many profiles");
  }
  const std::set<std::string> tombstones = CheckTombstones(deleted);
  const Value& revisions = value_.at("revisions");
  std::set<std::string> live;
  for (const Value& player : players) CheckPlayer(player, revisions, tombstones, live);
  for (const auto& [id, revision] : revisions.items()) {
    if (!live.contains(id)) Refuse("Orphan progress revision");
  }
}
