#include "membership/cloudsave/zov_cloud_document.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "membership/cloudsave/canonical_json.h"
#include "membership/cloudsave/cloud_json_reader.h"
#include "membership/cloudsave/cloud_text.h"
#include "services/player/invalid_data_error.h"

namespace {

using Value = ZovCloudDocument::Value;
using PlayerIndex = std::map<std::string, const Value*>;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

const std::string& IdOf(const Value& player) {
  return player.at("profileID").get_ref<const std::string&>();
}

PlayerIndex IndexById(const Value& players) {
  PlayerIndex index;
  for (const Value& player : players) index.emplace(IdOf(player), &player);
  return index;
}

Value SortedIds(const std::set<std::string>& ids) {
  // Ids are GUIDs, plain ASCII, where byte order is UTF-16 order.
  return Value(std::vector<std::string>(ids.begin(), ids.end()));
}

Value DocumentOf(Value players, Value revisions, Value deleted) {
  Value document = Value::object();
  document["data"] = Value::object({{"players", std::move(players)}});
  document["deletedProfiles"] = std::move(deleted);
  document["revisions"] = std::move(revisions);
  document["schemaVersion"] = 1;
  return document;
}

std::int64_t SequenceOf(const Value& revision) {
  return revision.at("sequence").get<std::int64_t>();
}

// Sequence first, then writer: which side made the later revision, without clocks.
int CompareRevision(const Value& a, const Value& b) {
  const std::int64_t left = SequenceOf(a);
  const std::int64_t right = SequenceOf(b);
  if (left != right) return left < right ? -1 : 1;
  return CloudText::CompareUtf16(a.at("writer").get_ref<const std::string&>(),
                                 b.at("writer").get_ref<const std::string&>());
}

bool IsTextList(const Value& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const Value& e) { return e.is_string(); });
}

Value UnionOfTexts(const Value& a, const Value& b) {
  std::vector<std::string_view> texts;
  texts.reserve(a.size() + b.size());
  for (const Value* list : {&a, &b}) {
    for (const Value& text : *list) texts.push_back(text.get_ref<const std::string&>());
  }
  std::sort(texts.begin(), texts.end(), CloudText::Utf16Less);
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  Value united = Value::array();
  for (std::string_view text : texts) united.push_back(std::string(text));
  return united;
}

// The newer child, keeping the items ("characterList", "vehicleList") that either side owns.
Value MergeProgress(const Value& winner, const Value& other) {
  Value merged = winner;
  for (auto& [name, value] : merged.items()) {
    if (!name.ends_with("List")) continue;
    auto theirs = other.find(name);
    if (theirs != other.end() && IsTextList(value) && IsTextList(*theirs)) {
      value = UnionOfTexts(value, *theirs);
    }
  }
  return merged;
}

}  // namespace

ZovCloudDocument::ZovCloudDocument(Value value) : value_(std::move(value)) {
  Validate();
}

ZovCloudDocument ZovCloudDocument::Parse(const std::optional<std::string>& json) {
  if (!json || CloudText::LongerThanUnits(*json, kMaxTextUnits)) {
    throw InvalidDataError("Invalid cloud save size");
  }
  auto [object, rest] = CloudJsonReader::ReadLeadingObject(*json, kMaxDepth);
  if (CloudJsonReader::HoldsAnotherToken(rest)) {
    throw InvalidDataError("Trailing cloud save content");
  }
  return ZovCloudDocument(std::move(object));
}

std::string ZovCloudDocument::Canonical(const Value& token) {
  return CanonicalJson::Write(token);
}

ZovCloudDocument ZovCloudDocument::Create(const Value& players, std::string_view writer) {
  ValidateId(writer);
  Value revisions = Value::object();
  if (players.is_array()) {
    for (const Value& player : players) {
      auto id = player.is_object() ? player.find("profileID") : player.end();
      if (id == player.end() || !id->is_string()) continue;  // validation names the fault
      revisions[id->get<std::string>()] = {{"sequence", 1}, {"writer", std::string(writer)}};
    }
  }
  return ZovCloudDocument(DocumentOf(players, std::move(revisions), Value::array()));
}

ZovCloudDocument ZovCloudDocument::Update(const Value& players, std::string_view writer) const {
  ValidateId(writer);
  Value next = std::move(Create(players, writer).value_);
  const PlayerIndex old = IndexById(PlayersRef());
  std::set<std::string> newIds;
  for (const Value& player : next["data"]["players"]) newIds.insert(IdOf(player));

  std::set<std::string> tombstones = Deleted();
  for (const auto& [id, player] : old) {
    if (!newIds.contains(id)) tombstones.insert(id);
  }
  for (const std::string& id : newIds) {
    if (tombstones.contains(id)) {
      throw InvalidDataError("Deleted profile cannot be recreated with the same ID");
    }
  }
  for (const Value& player : next["data"]["players"]) {
    const std::string& id = IdOf(player);
    auto previous = old.find(id);
    if (previous == old.end()) continue;
    Value revision = RevisionOf(id);
    if (ProfileContents(*previous->second) != ProfileContents(player)) {
      revision["sequence"] = SequenceOf(revision) + 1;  // at most 2^63 - 2: validation refuses it
      revision["writer"] = std::string(writer);
    }
    next["revisions"][id] = std::move(revision);
  }
  next["deletedProfiles"] = SortedIds(tombstones);
  return ZovCloudDocument(std::move(next));
}

ZovCloudDocument ZovCloudDocument::Merge(const ZovCloudDocument& a, const ZovCloudDocument* b) {
  if (b == nullptr) return Parse(a.Json());
  std::set<std::string> tombstones = a.Deleted();
  tombstones.merge(b->Deleted());
  const PlayerIndex ours = IndexById(a.PlayersRef());
  const PlayerIndex theirs = IndexById(b->PlayersRef());
  std::set<std::string> ids;
  for (const PlayerIndex* side : {&ours, &theirs}) {
    for (const auto& [id, player] : *side) {
      if (!tombstones.contains(id)) ids.insert(id);
    }
  }

  Value players = Value::array();
  Value revisions = Value::object();
  for (const std::string& id : ids) {
    auto mine = ours.find(id);
    auto other = theirs.find(id);
    if (other == theirs.end()) {
      players.push_back(*mine->second);
      revisions[id] = a.RevisionOf(id);
    } else if (mine == ours.end()) {
      players.push_back(*other->second);
      revisions[id] = b->RevisionOf(id);
    } else {
      int order = CompareRevision(a.RevisionOf(id), b->RevisionOf(id));
      if (order == 0) {
        order = CloudText::CompareUtf16(Canonical(*mine->second), Canonical(*other->second));
      }
      const bool theirsWins = order < 0;
      players.push_back(theirsWins ? MergeProgress(*other->second, *mine->second)
                                   : MergeProgress(*mine->second, *other->second));
      revisions[id] = theirsWins ? b->RevisionOf(id) : a.RevisionOf(id);
    }
  }
  return ZovCloudDocument(
      DocumentOf(std::move(players), std::move(revisions), SortedIds(tombstones)));
}

Value ZovCloudDocument::Players() const {
  return PlayersRef();
}

std::string ZovCloudDocument::Json() const {
  return Canonical(value_);
}

const Value& ZovCloudDocument::Revisions() const {
  return value_.at("revisions");
}

std::set<std::string> ZovCloudDocument::Deleted() const {
  std::set<std::string> ids;
  for (const Value& id : value_.at("deletedProfiles")) ids.insert(id.get<std::string>());
  return ids;
}

void ZovCloudDocument::ValidateId(std::string_view id) {
  if (!IsGuid(id)) throw InvalidDataError("Invalid profile identity");
}

bool ZovCloudDocument::IsGuid(std::string_view id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? id[i] != '-' : !IsHexDigit(id[i])) return false;
  }
  return true;
}

std::string ZovCloudDocument::ProfileContents(const Value& profile) {
  if (!profile.is_object() || !profile.contains("lastUpdated")) return Canonical(profile);
  Value contents = profile;
  contents.erase("lastUpdated");
  return Canonical(contents);
}

const Value& ZovCloudDocument::PlayersRef() const {
  return value_.at("data").at("players");
}

const Value& ZovCloudDocument::RevisionOf(const std::string& id) const {
  return Revisions().at(id);
}
