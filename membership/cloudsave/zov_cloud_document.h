#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The game's cloud-save document: the children's records, a revision per child and the ids of
// deleted children. Immutable and always valid: every way of making one validates the whole
// tree first. Its canonical text is its identity, what is stored and what is compared.
// Every refusal is an InvalidDataError with a fixed English message; text that is not JSON
// fails with engine::json::JsonError.
class ZovCloudDocument {
 public:
  using Value = nlohmann::ordered_json;

  static constexpr std::size_t kMaxPlayers = 32;
  static constexpr std::size_t kMaxTombstones = 256;
  static constexpr std::size_t kMaxTextUnits = 524288;
  static constexpr int kMaxDepth = 24;
  static constexpr std::int64_t kMaxSequence = 9223372036854775805;  // 2^63 - 3

  // Reads stored text strictly (bounded size and depth, no repeated keys, nothing but white
  // space after the object) and validates it.
  static ZovCloudDocument Parse(const std::optional<std::string>& json);
  // The canonical compact text of any JSON value: keys sorted by UTF-16 unit, integers and
  // non-integral numbers kept apart (1 vs 1.0).
  static std::string Canonical(const Value& token);

  // Revision 1 by writer for each player, no tombstones.
  static ZovCloudDocument Create(const Value& players, std::string_view writer);
  // The successor for a new player list: a child whose contents changed gets sequence + 1 by
  // writer; a removed child becomes a tombstone.
  ZovCloudDocument Update(const Value& players, std::string_view writer) const;
  // Child by child: the greater revision wins, "...List" string arrays are united; tombstones
  // of either side win. b may be absent.
  static ZovCloudDocument Merge(const ZovCloudDocument& a, const ZovCloudDocument* b);

  // A deep copy of the players.
  Value Players() const;
  // The canonical text of the whole document.
  std::string Json() const;
  const Value& Revisions() const;
  std::set<std::string> Deleted() const;

  // Fails with "Invalid profile identity" unless id is a 36-character GUID (either case).
  static void ValidateId(std::string_view id);
  static bool IsGuid(std::string_view id);
  // A player's canonical text without "lastUpdated".
  static std::string ProfileContents(const Value& profile);

 private:
  explicit ZovCloudDocument(Value value);  // validates
  void Validate() const;
  const Value& PlayersRef() const;

  Value value_;
};
