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

// A child of a document with the revision it carries.
struct Child {
  const Value* player;
  const Value* revision;
};
using ChildIndex = std::map<std::string, Child>;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

const std::string& IdOf(const Value& player) {
  return player.at("profileID").get_ref<const std::string&>();
}

ChildIndex IndexById(const Value& players, const Value& revisions) {
  ChildIndex index;
  for (const Value& player : players) {
    const std::string& id = IdOf(player);
    index.emplace(id, Child{&player, &revisions.at(id)});
  }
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

// One child of a merge: present on one side, it is taken as it is; on both, the later revision
// wins (the greater canonical text when the revisions are equal, a when all is equal).
std::pair<Value, Value> MergeChild(const Child* a, const Child* b) {
  if (b == nullptr) return {*a->player, *a->revision};
  if (a == nullptr) return {*b->player, *b->revision};
  int order = CompareRevision(*a->revision, *b->revision);
  if (order == 0) {
    order =
        CloudText::CompareUtf16(CanonicalJson::Write(*a->player), CanonicalJson::Write(*b->player));
  }
  const Child& winner = order < 0 ? *b : *a;
  const Child& other = order < 0 ? *a : *b;
  return {MergeProgress(*winner.player, *other.player), *winner.revision};
}

const Child* Find(const ChildIndex& index, const std::string& id) {
  auto found = index.find(id);
  return found == index.end() ? nullptr : &found->second;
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
  const ChildIndex old = IndexById(PlayersRef(), Revisions());
  std::set<std::string> newIds;
  for (const Value& player : next["data"]["players"]) newIds.insert(IdOf(player));

  std::set<std::string> tombstones = Deleted();
  for (const auto& [id, child] : old) {
    if (!newIds.contains(id)) tombstones.insert(id);
  }
  for (const std::string& id : newIds) {
    if (tombstones.contains(id)) {
      throw InvalidDataError("Deleted profile cannot be recreated with the same ID");
    }
  }
  for (const Value& player : next["data"]["players"]) {
    const Child* previous = Find(old, IdOf(player));
    if (previous == nullptr) continue;
    Value revision = *previous->revision;
    if (ProfileContents(*previous->player) != ProfileContents(player)) {
      revision["sequence"] = SequenceOf(revision) + 1;  // at most 2^63 - 2: validation refuses it
      revision["writer"] = std::string(writer);
    }
    next["revisions"][IdOf(player)] = std::move(revision);
  }
  next["deletedProfiles"] = SortedIds(tombstones);
  return ZovCloudDocument(std::move(next));
}

ZovCloudDocument ZovCloudDocument::Merge(const ZovCloudDocument& a, const ZovCloudDocument* b) {
  if (b == nullptr) return Parse(a.Json());
  std::set<std::string> tombstones = a.Deleted();
  tombstones.merge(b->Deleted());
  const ChildIndex ours = IndexById(a.PlayersRef(), a.Revisions());
  const ChildIndex theirs = IndexById(b->PlayersRef(), b->Revisions());
  std::set<std::string> ids;
  for (const ChildIndex* side : {&ours, &theirs}) {
    for (const auto& [id, child] : *side) {
      if (!tombstones.contains(id)) ids.insert(id);
    }
  }
  Value players = Value::array();
  Value revisions = Value::object();
  for (const std::string& id : ids) {
    auto [player, revision] = MergeChild(Find(ours, id), Find(theirs, id));
    players.push_back(std::move(player));
    revisions[id] = std::move(revision);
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
