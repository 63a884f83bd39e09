#include "membership/cloudsave/zov_cloud_local_store.h"

#include <limits>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/sha256.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/guid.h"
#include "membership/cloudsave/cloud_json_reader.h"
#include "membership/transport/playfab_title.h"
#include "services/player/invalid_data_error.h"
#include "services/player/save_file.h"

namespace {

namespace fs = std::filesystem;
using Value = ZovCloudLocalStore::Value;

constexpr char kWriterFile[] = "writer.txt";
constexpr char kActiveFile[] = "active.json";
constexpr char kPreCloudPlayersFile[] = "pre-cloud-players.json";
constexpr char kBeforeMergeFile[] = "before-cloud-merge.json";
constexpr char kPendingMark[] = ".pending-";

constexpr char kInvalidWriter[] = "Invalid save writer";
constexpr char kInvalidRecord[] = "Invalid local save record";
constexpr char kInvalidOwner[] = "Invalid save owner";
constexpr char kWrongArchiveOwner[] = "Wrong archived save owner";

constexpr std::size_t kMaxWriterBytes = 1024;
// A document is at most 524,288 UTF-16 units, up to three bytes each in UTF-8, and the record's
// indentation adds at most a line per value: far below this.
constexpr std::size_t kMaxRecordBytes = 8 * 1024 * 1024;
// The record wraps the document in one more object.
constexpr int kMaxRecordDepth = ZovCloudDocument::kMaxDepth + 1;
constexpr std::size_t kMaxAccountDigits = 64;
constexpr int kIndent = 2;

bool IsUpperHex(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxAccountDigits) return false;
  for (char c : digits) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// "playfab:" + either title of the build + ":" + the account's hex digits, and nothing else.
// Both titles are accepted so that records made under the other one can still be read.
bool IsParentOwner(std::string_view owner) {
  constexpr std::string_view kPrefix = "playfab:";
  if (!owner.starts_with(kPrefix)) return false;
  owner.remove_prefix(kPrefix.size());
  for (const std::string& title : {PlayFabTitle::Id(), PlayFabTitle::DevelopmentId()}) {
    const std::string head = title + ":";
    if (owner.starts_with(head)) return IsUpperHex(owner.substr(head.size()));
  }
  return false;
}

void ValidateOwner(const std::string& owner) {
  if (!owner.empty() && !IsParentOwner(owner)) throw InvalidDataError(kInvalidOwner);
}

const Value* Member(const Value& object, const char* key) {
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

bool IsSchemaOne(const Value* schema) {
  return schema && schema->is_number_integer() && *schema == 1;
}

// Absent or null is 0; anything but a whole number from 0 to the largest signed 64-bit value is
// refused before it is used.
std::int64_t GenerationOf(const Value* generation) {
  if (!generation || generation->is_null()) return 0;
  if (generation->is_number_unsigned()) {
    const auto value = generation->get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(value);
    }
  } else if (generation->is_number_integer() && generation->get<std::int64_t>() >= 0) {
    return generation->get<std::int64_t>();
  }
  throw InvalidDataError(kInvalidRecord);
}

ZovCloudDocument DocumentOf(const Value* document) {
  if (!document) return ZovCloudDocument::Parse(std::nullopt);
  return ZovCloudDocument::Parse(ZovCloudDocument::Canonical(*document));
}

std::string RecordText(const std::string& owner, bool guestClaimed,
                       std::optional<std::int64_t> generation, const ZovCloudDocument& document) {
  Value record = Value::object();
  record["schemaVersion"] = 1;
  record["owner"] = owner;
  record["guestClaimed"] = guestClaimed;
  if (generation) record["generation"] = *generation;
  record["document"] = engine::json::ParseStrict(document.Json(), kMaxRecordDepth);
  return record.dump(kIndent) + "\n";
}

}  // namespace

template <class Change>
void ZovCloudLocalStore::AllOrNothing(Change&& change) {
  Fields before = Current();
  try {
    change();
  } catch (...) {
    Adopt(std::move(before));
    throw;
  }
}

ZovCloudLocalStore::ZovCloudLocalStore(std::filesystem::path directory, const Value& legacyPlayers,
                                       engine::FileSystem& files)
    : directory_(std::move(directory)), files_(files) {
  files_.CreateDirectories(directory_);
  RemoveUnfinishedWrites();
  OpenWriter();
  const fs::path active = directory_ / kActiveFile;
  if (files_.Exists(active)) {
    Adopt(ReadActive(files_.ReadText(active, kMaxRecordBytes)));
  } else {
    StartForGuest(legacyPlayers);
  }
}

void ZovCloudLocalStore::Update(const Value& players) {
  ZovCloudDocument next = document_->Update(players, writer_);
  if (next.Json() == document_->Json()) return;
  AllOrNothing([&] {
    document_ = std::move(next);
    Save();
  });
}

void ZovCloudLocalStore::ReconcileMirror(const std::optional<std::string>& owner,
                                         std::optional<std::int64_t> generation,
                                         const Value& players) {
  // The profile file carries the owner and generation it was written under: only a file written
  // at the store's current state is newer than the store.
  if (owner && *owner == owner_ && generation && *generation == generation_) Update(players);
}

void ZovCloudLocalStore::Apply(const ZovCloudDocument& merged) {
  if (merged.Json() == document_->Json()) return;
  Write(directory_ / kBeforeMergeFile, Record());
  AllOrNothing([&] {
    document_ = merged;
    Save();
  });
}

void ZovCloudLocalStore::Activate(const std::optional<std::string>& owner,
                                  const Value& freshPlayers) {
  const std::string incoming = owner.value_or("");
  ValidateOwner(incoming);
  if (incoming == owner_) return;
  Write(Archive(owner_), Record());
  AllOrNothing([&] {
    if (files_.Exists(Archive(incoming))) {
      // A parent who was here before gets their record back; the guest's progress stays in the
      // guest's archive written above, for a later parent or the guest.
      Adopt(ReadArchive(incoming));
    } else {
      StartNewOwner(incoming, freshPlayers);
    }
    Save();
  });
}

void ZovCloudLocalStore::AtomicWrite(const std::filesystem::path& path, std::string_view text) {
  SaveFile::AtomicWrite(path, text);
}

void ZovCloudLocalStore::RemoveUnfinishedWrites() {
  // Every pending file in the folder is a write of this store that a crash cut short; its
  // target still holds a complete text.
  std::set<std::string> targets;
  std::error_code error;
  for (fs::directory_iterator entries(directory_, error), end; !error && entries != end;
       entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    const std::size_t mark = name.find(kPendingMark);
    if (mark != std::string::npos) targets.insert(name.substr(0, mark));
  }
  for (const std::string& target : targets) {
    engine::AtomicFile::RemoveLeftovers(files_, directory_ / target);
  }
}

void ZovCloudLocalStore::OpenWriter() {
  const fs::path file = directory_ / kWriterFile;
  const bool stored = files_.Exists(file);
  std::string writer =
      stored ? files_.ReadText(file, kMaxWriterBytes) : engine::NewGuid().ToHyphenated();
  if (!ZovCloudDocument::IsGuid(writer)) throw InvalidDataError(kInvalidWriter);
  if (!stored) Write(file, writer);
  writer_ = std::move(writer);
}

void ZovCloudLocalStore::StartForGuest(const Value& legacyPlayers) {
  document_ = ZovCloudDocument::Create(legacyPlayers, writer_);
  const fs::path preCloud = directory_ / kPreCloudPlayersFile;
  if (!files_.Exists(preCloud)) Write(preCloud, legacyPlayers.dump(kIndent) + "\n");
  Save();
}

ZovCloudLocalStore::Fields ZovCloudLocalStore::ReadActive(const std::string& json) {
  // Read like the document itself, so that no integer of it turns into a float on the way.
  const auto [record, rest] = CloudJsonReader::ReadLeadingObject(json, kMaxRecordDepth);
  if (CloudJsonReader::HoldsAnotherToken(rest)) throw InvalidDataError(kInvalidRecord);
  const Value* owner = Member(record, "owner");
  const Value* guestClaimed = Member(record, "guestClaimed");
  if (!IsSchemaOne(Member(record, "schemaVersion")) || !owner || !owner->is_string() ||
      !guestClaimed || !guestClaimed->is_boolean()) {
    throw InvalidDataError(kInvalidRecord);
  }
  Fields fields;
  fields.owner = owner->get<std::string>();
  ValidateOwner(fields.owner);
  fields.guestClaimed = guestClaimed->get<bool>();
  fields.generation = GenerationOf(Member(record, "generation"));
  fields.document = DocumentOf(Member(record, "document"));
  return fields;
}

ZovCloudLocalStore::Fields ZovCloudLocalStore::ReadArchive(const std::string& owner) {
  Fields archived = ReadActive(files_.ReadText(Archive(owner), kMaxRecordBytes));
  if (archived.owner != owner) throw InvalidDataError(kWrongArchiveOwner);
  // Once the guest's progress went to a parent, it never goes to another.
  archived.guestClaimed = archived.guestClaimed || guestClaimed_;
  return archived;
}

void ZovCloudLocalStore::StartNewOwner(const std::string& owner, const Value& freshPlayers) {
  // The generation goes on from the outgoing owner's.
  const bool claim = owner_.empty() && !guestClaimed_;
  owner_ = owner;
  if (claim) {
    ClaimGuestProgress(freshPlayers);
  } else {
    document_ = ZovCloudDocument::Create(freshPlayers, writer_);
  }
}

void ZovCloudLocalStore::ClaimGuestProgress(const Value& freshPlayers) {
  // The parent keeps the guest's document as it is, revisions included; the guest starts over.
  guestClaimed_ = true;
  const ZovCloudDocument freshGuest = ZovCloudDocument::Create(freshPlayers, writer_);
  Write(Archive(""), RecordText("", true, std::nullopt, freshGuest));
}

std::filesystem::path ZovCloudLocalStore::Archive(const std::string& owner) const {
  return directory_ / ("parent-" + engine::Sha256LowerHex(owner) + ".json");
}

std::string ZovCloudLocalStore::Record() const {
  return RecordText(owner_, guestClaimed_, generation_, *document_);
}

void ZovCloudLocalStore::Save() {
  if (generation_ == std::numeric_limits<std::int64_t>::max()) {
    throw std::overflow_error("Save generation overflow");
  }
  // The generation moves only once the record that carries it is written.
  const std::int64_t next = generation_ + 1;
  Write(directory_ / kActiveFile, RecordText(owner_, guestClaimed_, next, *document_));
  generation_ = next;
}

ZovCloudLocalStore::Fields ZovCloudLocalStore::Current() const {
  return Fields{owner_, guestClaimed_, generation_, document_};
}

void ZovCloudLocalStore::Adopt(Fields fields) noexcept {
  owner_ = std::move(fields.owner);
  guestClaimed_ = fields.guestClaimed;
  generation_ = fields.generation;
  document_ = std::move(fields.document);
}

void ZovCloudLocalStore::Write(const std::filesystem::path& file, std::string_view text) {
  SaveFile::AtomicWrite(files_, file, text);
}
