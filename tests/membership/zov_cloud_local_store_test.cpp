// The device's cloud-save store: what it writes, what it refuses, and that no owner's progress is
// lost on a switch, a failed file step or a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/sha256.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/file_error.h"
#include "engine/platform/file_system.h"
#include "membership/cloudsave/zov_cloud_local_store.h"
#include "membership/transport/playfab_title.h"
#include "services/player/invalid_data_error.h"
#include "support/failing_file_system.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing_support::FileNames;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Runs ZovCloudLocalStore against real files in a temporary folder and compares what callers see,
// as a State, with what the files hold. Prepare builds a folder with a fixed writer and a chosen
// history, Open starts a store on it, and Outcome turns a refusal or failure into text that can be
// compared. Substitute file systems record, fail, refuse or kill at a chosen call. The failure
// tests first do the work once undisturbed in a reference folder, then repeat it with trouble at
// each file step and compare with the reference states. The fixture resets process-wide state when
// each test ends.
constexpr char kWriter[] = "0d5c6a1e-2b3f-4c8d-9e0f-1a2b3c4d5e6f";
// A second writer, used for documents that stand for changes made elsewhere, so a test can tell
// from a revision whose change was kept.
constexpr char kOtherWriter[] = "f1e2d3c4-b5a6-4978-8695-a4b3c2d1e0f9";
constexpr char kAnn[] = "1a2b3c4d-0000-4000-8000-00000000000a";
constexpr char kBo[] = "1a2b3c4d-0000-4000-8000-00000000000b";
constexpr char kFresh[] = "1a2b3c4d-0000-4000-8000-0000000000ff";
// The SHA-256 of the empty text: the guest's archive.
constexpr char kGuestArchive[] =
    "parent-e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855.json";

// The two parents come from different titles, so every switch between them also crosses from one
// title to the other. The last part is upper-case hexadecimal, which the owner check demands.
const std::string kParentA = "playfab:" + PlayFabTitle::Id() + ":A1B2C3";
const std::string kParentB = "playfab:" + PlayFabTitle::DevelopmentId() + ":0F";

// Only the id, the coins and the name vary. Ann(5) and Ann(6) therefore differ in a single number,
// and an update between them is a change to one child and nothing else.
Json Child(const char* id, int coins, const char* name = "Ann") {
  return Json{{"playerName", name},
              {"playerAge", "6"},
              {"playerIcon", "Avatar_01"},
              {"profileID", id},
              {"giftProgress", 1},
              {"coinEarn", coins},
              {"houseList", {{"House_1", {1.5, 2.0}}}},
              {"decoList", Json::object()},
              {"characterList", {"Cat"}},
              {"vehicleList", Json::array()},
              {"clockMode", 2},
              {"clockLevel", 0},
              {"clockUI", 1},
              {"lastUpdated", 1767225600000}};
}

Json Ann(int coins) {
  return Json::array({Child(kAnn, coins)});
}

// Has an id of its own, so fresh players showing up where a child's progress was expected, or the
// reverse, cannot pass as equal.
Json Fresh() {
  return Json::array({Child(kFresh, 0, "YourName")});
}

// Both overloads go through Canonical, so a store's players and players written out in a test are
// compared as text of the same form.
std::string Players(const ZovCloudLocalStore& store) {
  return ZovCloudDocument::Canonical(store.Document().Players());
}

std::string Players(const Json& players) {
  return ZovCloudDocument::Canonical(players);
}

// Archives are named by the hash of the owner, so the name alone does not show whose record is
// inside. The tests that copy archives between names and folders rely on this function agreeing
// with the store.
fs::path ArchiveOf(const fs::path& folder, const std::string& owner) {
  return folder / ("parent-" + engine::Sha256LowerHex(owner) + ".json");
}

// Uses the strict reader, so a file the store wrote that is not sound JSON throws here instead of
// being half read.
Json Read(const fs::path& file) {
  return engine::json::ParseStrict(ReadFile(file));
}

// Json is the ordered kind, so the keys come back in the order of the file, and comparing the list
// checks which fields are written and in what order.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Everything a caller can see of a store.
struct State {
  std::string owner;
  bool guestClaimed = false;
  std::int64_t generation = 0;
  std::string document;
  std::string writer;

  // Compares every field, the writer included. States from two folders can only be equal when both
  // stores were given the same writer, which is why Prepare writes writer.txt itself.
  bool operator==(const State&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const State& state) {
    return out << "owner \"" << state.owner << "\", claimed " << state.guestClaimed
               << ", generation " << state.generation << ", document " << state.document;
  }
};

State StateOf(const ZovCloudLocalStore& store) {
  return {store.Owner(), store.GuestClaimed(), store.Generation(), store.Document().Json(),
          store.Writer()};
}

// "ok", the message of a refusal of data, or the kind of any other failure.
std::string Outcome(const std::function<void()>& step) {
  // Any exception of another kind passes through to the test. JSON syntax errors are therefore
  // checked with EXPECT_THROW and not through this function.
  try {
    step();
    return "ok";
  } catch (const InvalidDataError& refusal) {
    return refusal.what();
  } catch (const engine::FileError&) {
    return "file error";
  } catch (const std::overflow_error&) {
    return "overflow";
  }
}

// Files with .pending- in their names are writes that have not been moved to their final name.
// After a failed operation, or a reopening after a crash, none may be left.
std::vector<std::string> PendingFiles(const fs::path& folder) {
  std::vector<std::string> pending;
  for (const std::string& name : FileNames(folder)) {
    if (name.find(".pending-") != std::string::npos) pending.push_back(name);
  }
  return pending;
}

// Every file's name and content, to show that a failure changed nothing on disk.
std::vector<std::pair<std::string, std::string>> Contents(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> contents;
  for (const std::string& name : FileNames(folder)) {
    contents.emplace_back(name, ReadFile(folder / name));
  }
  return contents;
}

// A folder on a disk mounted read-only: reading works, every change is refused. (The tests may
// run as root, whom a folder's permissions do not stop.)
class ReadOnlyFiles final : public engine::FileSystem {
 public:
  void CreateDirectories(const Path& folder) override {
    // An existing folder passes, as there is nothing to change. Without this the store could not
    // even open on the read-only disk, since opening calls CreateDirectories each time.
    if (!fs::is_directory(folder)) Refuse(folder);
  }
  engine::FileHandle CreateNew(const Path& file) override { Refuse(file); }
  void WriteAll(engine::FileHandle& file, std::string_view) override { Refuse(file.Path()); }
  // Flush, Close and FlushFolder change no content, so they go to the real disk. The refusals come
  // from the calls that create, write, link, rename or remove.
  void Flush(engine::FileHandle& file) override { real_.Flush(file); }
  void Close(engine::FileHandle& file) override { real_.Close(file); }
  void Link(const Path&, const Path& newName) override { Refuse(newName); }
  void Rename(const Path&, const Path& to) override { Refuse(to); }
  void RenameNoReplace(const Path&, const Path& to) override { Refuse(to); }
  void FlushFolder(const Path& folder) override { real_.FlushFolder(folder); }
  bool Exists(const Path& path) override { return real_.Exists(path); }
  bool Remove(const Path& file) override { Refuse(file); }
  std::string ReadText(const Path& file, std::size_t maxBytes) override {
    return real_.ReadText(file, maxBytes);
  }
  engine::FileHandle OpenToRead(const Path& file) override { return real_.OpenToRead(file); }
  std::size_t Read(engine::FileHandle& file, std::span<char> into) override {
    return real_.Read(file, into);
  }

 private:
  // Being noreturn lets CreateNew and Remove call it without returning a value. EROFS is the error
  // a real read-only mount gives.
  [[noreturn]] static void Refuse(const Path& path) {
    throw engine::FileError("change on a read-only disk", path, EROFS);
  }

  engine::FileSystem& real_ = engine::FileSystem::Default();
};

class ZovCloudLocalStoreTest : public ::testing::Test {
 protected:
  // The store keeps some state for the whole process, which would otherwise reach the next test.
  // This body runs before the temp member is destroyed, so the folder still exists at that point.
  ~ZovCloudLocalStoreTest() override { engine::ProcessState::ResetAll(); }

  fs::path Folder() const { return temp.path() / "OrvaneCloud" / "horlune"; }

  // The legacy players count only when the folder has no active.json yet. On a folder that already
  // holds a record they are ignored, so many tests pass Fresh() here to show that the result came
  // from disk. An empty folder argument means Folder().
  std::unique_ptr<ZovCloudLocalStore> Open(
      const Json& legacy = Ann(5), engine::FileSystem& files = engine::FileSystem::Default(),
      const fs::path& folder = {}) const {
    return std::make_unique<ZovCloudLocalStore>(folder.empty() ? Folder() : folder, legacy, files);
  }

  // A new store with a known writer, so that documents made in two folders are the same.
  void Prepare(const fs::path& folder, const std::function<void(ZovCloudLocalStore&)>& setup) {
    // Starts from an empty folder, so the same setup gives the same files each time and the steps
    // of a loop do not affect one another. The store is closed again before the caller opens its
    // own.
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteFile(folder / "writer.txt", kWriter);
    auto store = Open(Ann(5), engine::FileSystem::Default(), folder);
    setup(*store);
  }

  testing_support::TempFolder temp;
};

TEST_F(ZovCloudLocalStoreTest, AFirstRunMakesTheGuestsRecordAndKeepsThePlayersAsTheyWere) {
  const Json legacy = Json::array({Child(kAnn, 5), Child(kBo, 12, "Bo")});
  auto store = Open(legacy);
  EXPECT_EQ(FileNames(Folder()),
            (std::vector<std::string>{"active.json", "pre-cloud-players.json", "writer.txt"}));
  const std::string writer = ReadFile(Folder() / "writer.txt");
  EXPECT_TRUE(ZovCloudDocument::IsGuid(writer)) << writer;
  EXPECT_EQ(writer.find_first_of("ABCDEF"), std::string::npos) << "made in lower case";
  EXPECT_EQ(store->Writer(), writer);

  const std::string text = ReadFile(Folder() / "active.json");
  // Looks for a line break and two spaces before the key, which a compact record would not have.
  EXPECT_NE(text.find("\n  \"owner\": \"\""), std::string::npos) << "written indented: " << text;
  const Json record = engine::json::ParseStrict(text);
  EXPECT_EQ(Keys(record), (std::vector<std::string>{"schemaVersion", "owner", "guestClaimed",
                                                    "generation", "document"}));
  EXPECT_EQ(record["schemaVersion"], 1);
  EXPECT_EQ(record["owner"], "");
  EXPECT_EQ(record["guestClaimed"], false);
  EXPECT_EQ(record["generation"], 1);
  EXPECT_EQ(ZovCloudDocument::Canonical(record["document"]), store->Document().Json());
  // Each child gets a revision of its own, starting at sequence 1 and signed with the writer from
  // writer.txt.
  for (const char* id : {kAnn, kBo}) {
    EXPECT_EQ(record["document"]["revisions"][id], (Json{{"sequence", 1}, {"writer", writer}}));
  }
  EXPECT_EQ(Players(*store), Players(legacy));
  EXPECT_EQ(Read(Folder() / "pre-cloud-players.json"), legacy);
  EXPECT_EQ((State{"", false, 1, store->Document().Json(), writer}), StateOf(*store));

  // The next start reads what is there, whatever the game's players are now, and writes nothing.
  const State first = StateOf(*store);
  store.reset();
  // No failure is set here. The failing file system serves only as a recorder of calls, so the
  // loop below can show that opening an existing record uses nothing that writes.
  testing_support::FailingFileSystem files;
  store = Open(Ann(99), files);
  EXPECT_EQ(StateOf(*store), first);
  for (const std::string& call : files.Calls()) {
    EXPECT_TRUE(call == "CreateDirectories" || call == "Exists" || call == "ReadText") << call;
  }
}

TEST_F(ZovCloudLocalStoreTest, AWriterFileThatDoesNotHoldAGuidStopsTheStore) {
  const std::string guid = kWriter;
  struct Case {
    const char* label;
    std::string text;
    const char* outcome;
  } cases[] = {
      {"empty", "", "Invalid save writer"},
      {"truncated", guid.substr(0, 35), "Invalid save writer"},
      {"line break after it", guid + "\n", "Invalid save writer"},
      {"in braces", "{" + guid + "}", "Invalid save writer"},
      {"without hyphens", "0d5c6a1e2b3f4c8d9e0f1a2b3c4d5e6f", "Invalid save writer"},
      {"a hyphen moved", "0d5c6a1-e2b3f-4c8d-9e0f-1a2b3c4d5e6f", "Invalid save writer"},
      {"not hexadecimal", "0d5c6a1e-2b3f-4c8d-9e0f-1a2b3c4d5e6g", "Invalid save writer"},
      {"upper case", "0D5C6A1E-2B3F-4C8D-9E0F-1A2B3C4D5E6F", "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    WriteFile(Folder() / "writer.txt", c.text);
    std::unique_ptr<ZovCloudLocalStore> store;
    EXPECT_EQ(Outcome([&] { store = Open(); }), c.outcome);
    if (store) {
      // An upper-case GUID is accepted and kept exactly as written, in the file, in Writer() and
      // in the revisions. Only a writer the store makes itself is in lower case.
      EXPECT_EQ(store->Writer(), c.text);
      EXPECT_EQ(store->Document().Revisions().at(kAnn).at("writer"), c.text);
    } else {
      // The refusal comes before any record is written, and the bad writer file is not replaced
      // with a new one.
      EXPECT_EQ(FileNames(Folder()), std::vector<std::string>{"writer.txt"});
    }
    EXPECT_EQ(ReadFile(Folder() / "writer.txt"), c.text);
  }
}

TEST_F(ZovCloudLocalStoreTest, TheSamePlayersTwiceAreWrittenOnce) {
  testing_support::FailingFileSystem files;
  auto store = Open(Ann(5), files);
  // These are the players the store was opened with, so the generation stays at 1.
  store->Update(Ann(5));
  EXPECT_EQ(store->Generation(), 1);
  store->Update(Ann(6));
  EXPECT_EQ(store->Generation(), 2);
  EXPECT_EQ(store->Document().Revisions().at(kAnn).at("sequence"), 2);
  const std::string written = ReadFile(Folder() / "active.json");
  // Counting calls is stricter than comparing files: a rewrite with the same bytes, or even a
  // read, would raise the count.
  const std::size_t calls = files.Calls().size();
  store->Update(Ann(6));
  EXPECT_EQ(files.Calls().size(), calls);
  EXPECT_EQ(store->Generation(), 2);
  EXPECT_EQ(ReadFile(Folder() / "active.json"), written);
  EXPECT_EQ(Read(Folder() / "active.json")["generation"], 2);
  // The backup holds the record from before the last save, one generation behind active.json.
  EXPECT_EQ(Read(Folder() / "active.json.bak")["generation"], 1);
}

// The first parent takes the guest's progress, the guest starts over, a new parent starts fresh
// and a parent who was here before gets their own record back.
TEST_F(ZovCloudLocalStoreTest, OwnersSwitchWithoutMixingTheirChildren) {
  auto store = Open(Ann(5));
  // The claim hands over the guest's document as it is. The parent's document must equal this
  // text, revisions included, while the generation moves from 1 to 2.
  const std::string guestProgress = store->Document().Json();
  store->Activate(kParentA, Fresh());
  EXPECT_EQ(StateOf(*store), (State{kParentA, true, 2, guestProgress, store->Writer()}));
  const Json guestRecord = Read(Folder() / kGuestArchive);
  EXPECT_EQ(Keys(guestRecord),
            (std::vector<std::string>{"schemaVersion", "owner", "guestClaimed", "document"}));
  EXPECT_EQ(guestRecord["owner"], "");
  EXPECT_EQ(guestRecord["guestClaimed"], true);
  EXPECT_EQ(Players(guestRecord["document"]["data"]["players"]), Players(Fresh()));
  EXPECT_EQ(Read(Folder() / "active.json")["owner"], kParentA);

  // Gives the parent progress that differs from the guest's earlier progress and from the fresh
  // players, so the later steps show which record came back. The generation is now 3.
  store->Update(Ann(9));
  const std::string parentProgress = store->Document().Json();
  EXPECT_EQ(store->Generation(), 3);

  struct Step {
    const char* label;
    // None means the guest, whose name in the store is the empty text.
    std::optional<std::string> owner;
    std::string players;
    std::int64_t generation;
  } steps[] = {
      // The guest record written at the claim has no generation.
      {"A to the guest: the fresh guest record", std::nullopt, Players(Fresh()), 1},
      {"guest to B, new here: fresh, nothing claimed", kParentB, Players(Fresh()), 2},
      {"B to A: A's archive", kParentA, Players(Ann(9)), 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    store->Activate(step.owner, Fresh());
    EXPECT_EQ(store->Owner(), step.owner.value_or(""));
    EXPECT_EQ(Players(*store), step.players);
    EXPECT_EQ(store->Generation(), step.generation);
    EXPECT_TRUE(store->GuestClaimed());
  }
  EXPECT_EQ(store->Document().Json(), parentProgress);
  EXPECT_EQ(Read(ArchiveOf(Folder(), kParentB))["owner"], kParentB);
  EXPECT_EQ(Read(ArchiveOf(Folder(), kParentA))["generation"], 3);

  const State last = StateOf(*store);
  // Fresh players are passed on purpose: were the switch carried out again, they could replace A's
  // children or raise the generation.
  store->Activate(kParentA, Fresh());
  EXPECT_EQ(StateOf(*store), last) << "the active owner again changes nothing";
  store.reset();
  // Reopening with other legacy players gives the same state, so the last switch was fully on
  // disk.
  EXPECT_EQ(StateOf(*Open(Fresh())), last);
}

// A parent who already has a record here (copied from another device's backup, or kept from an
// earlier run) gets it back; the guest's progress is kept in the guest's archive, not replaced.
TEST_F(ZovCloudLocalStoreTest, AGuestWithProgressSwitchingToAKnownParentKeepsTheProgress) {
  const fs::path elsewhere = temp.path() / "other-device";
  Prepare(elsewhere, [](ZovCloudLocalStore& store) {
    store.Activate(kParentA, Fresh());
    store.Update(Ann(9));
    // Leaving the parent is what writes the archive that the test copies.
    store.Activate(std::nullopt, Fresh());
  });
  fs::create_directories(Folder());
  // This folder now holds a parent's archive but no active.json, so the next opening still makes a
  // new guest record, with Bo in it.
  fs::copy_file(ArchiveOf(elsewhere, kParentA), ArchiveOf(Folder(), kParentA));

  auto store = Open(Json::array({Child(kBo, 3, "Bo")}));
  const std::string guestProgress = store->Document().Json();
  store->Activate(kParentA, Fresh());
  EXPECT_EQ(store->Owner(), kParentA);
  EXPECT_EQ(Players(*store), Players(Ann(9)));
  const Json guestArchive = Read(Folder() / kGuestArchive);
  EXPECT_EQ(ZovCloudDocument::Canonical(guestArchive["document"]), guestProgress);
  // The parent had a record already, so the guest's progress was not claimed and the guest's
  // archive says so.
  EXPECT_EQ(guestArchive["guestClaimed"], false);

  // The claim flag travels with the records, so no later parent takes it either.
  store->Activate(std::nullopt, Fresh());
  EXPECT_EQ(store->Document().Json(), guestProgress);
  // The guest's archive said false, but the parent's record, brought from elsewhere after a claim,
  // said true. The flag stays true once any record taken up here carried it, so parent B below
  // starts fresh and does not receive Bo.
  EXPECT_TRUE(store->GuestClaimed());
  store->Activate(kParentB, Fresh());
  EXPECT_EQ(Players(*store), Players(Fresh()));
  store->Activate(std::nullopt, Fresh());
  EXPECT_EQ(store->Document().Json(), guestProgress);
}

// The owner form, in a switch and in a stored record alike.
TEST_F(ZovCloudLocalStoreTest, OnlyTheGuestAndParentsOfEitherTitleAreOwners) {
  const std::string production = "playfab:" + PlayFabTitle::Id() + ":";
  const std::string development = "playfab:" + PlayFabTitle::DevelopmentId() + ":";
  struct Case {
    std::string owner;
    bool valid;
  } cases[] = {
      {production + "0123456789ABCDEF", true},
      {development + "A", true},
      {production + std::string(64, 'F'), true},
      {production + std::string(65, 'F'), false},
      {production, false},
      {production + "a1b2", false},
      {production + "A1G2", false},
      {"playfab:OTHER:A1", false},
      {"PLAYFAB:" + PlayFabTitle::Id() + ":A1", false},
      {" " + production + "A1", false},
      {production + "A1\n", false},
      {production + "A1:B2", false},
      {production + std::string("A1\0", 3), false},
  };
  auto store = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    const State before = StateOf(*store);
    const auto files = Contents(Folder());
    EXPECT_EQ(Outcome([&] { store->Activate(c.owner, Fresh()); }),
              c.valid ? "ok" : "Invalid save owner");
    if (c.valid) {
      // Goes back to the guest so that the next owner is tried from the same starting point.
      store->Activate(std::nullopt, Fresh());
    } else {
      EXPECT_EQ(StateOf(*store), before);
      EXPECT_EQ(Contents(Folder()), files);
    }

    // The second half puts the same owner into a stored record and opens it in another folder.
    // dump escapes line breaks and zero bytes, so the record stays valid JSON and only the owner's
    // form can be refused.
    Json record = Read(Folder() / "active.json");
    record["owner"] = c.owner;
    const fs::path other = temp.path() / "record";
    fs::create_directories(other);
    WriteFile(other / "active.json", record.dump());
    EXPECT_EQ(Outcome([&] { Open(Ann(5), engine::FileSystem::Default(), other); }),
              c.valid ? "ok" : "Invalid save owner");
  }
}

TEST_F(ZovCloudLocalStoreTest, ARecordIsReadOnlyWithItsTypesAndBounds) {
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* label;
    const char* key;
    // A null value is not the same as none: null generation writes the key with null, while none
    // erases the key. Both read as generation 0.
    std::optional<Json> value;  // none removes the key
    const char* outcome;
    std::int64_t generation = 0;
  } cases[] = {
      {"schema 2", "schemaVersion", 2, "Invalid local save record"},
      {"schema as text", "schemaVersion", "1", "Invalid local save record"},
      {"schema 1.0", "schemaVersion", 1.0, "Invalid local save record"},
      {"no schema", "schemaVersion", std::nullopt, "Invalid local save record"},
      {"owner a number", "owner", 5, "Invalid local save record"},
      {"no owner", "owner", std::nullopt, "Invalid local save record"},
      {"claim as text", "guestClaimed", "false", "Invalid local save record"},
      {"no claim", "guestClaimed", std::nullopt, "Invalid local save record"},
      {"negative generation", "generation", -1, "Invalid local save record"},
      {"non-integral generation", "generation", 2.5, "Invalid local save record"},
      {"generation as text", "generation", "2", "Invalid local save record"},
      {"generation past 64 bits", "generation", std::uint64_t{1} << 63,
       "Invalid local save record"},
      {"no document", "document", std::nullopt, "Invalid cloud save size"},
      {"null generation", "generation", nullptr, "ok", 0},
      {"no generation", "generation", std::nullopt, "ok", 0},
      {"largest generation", "generation", largest, "ok", largest},
  };
  auto made = Open();
  const Json sound = Read(Folder() / "active.json");
  made.reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case changes a fresh copy of the sound record, so one wrong field is tested at a time.
    Json record = sound;
    if (c.value) {
      record[c.key] = *c.value;
    } else {
      record.erase(c.key);
    }
    WriteFile(Folder() / "active.json", record.dump(2));
    std::unique_ptr<ZovCloudLocalStore> store;
    EXPECT_EQ(Outcome([&] { store = Open(); }), c.outcome);
    if (store) {
      EXPECT_EQ(store->Generation(), c.generation);
    }
  }
  // Two complete records back to back, as a file would look if one were appended to the other. The
  // store must not simply take the first.
  WriteFile(Folder() / "active.json", sound.dump() + sound.dump());
  EXPECT_EQ(Outcome([&] { Open(); }), "Invalid local save record");
  for (const std::string& unreadable : {"[" + sound.dump() + "]", sound.dump().substr(0, 40)}) {
    WriteFile(Folder() / "active.json", unreadable);
    EXPECT_THROW(Open(), engine::json::JsonError);
  }
  // An integer too wide for 64 bits never reaches the document as a float.
  Json wide = sound;
  // Sets a known value so that the exact text can be found below. The number is then put in as
  // text, since a Json integer cannot hold it. The 12 characters replaced are the quoted key, the
  // colon and the 1, and dump without an indent puts no space between them.
  wide["document"]["data"]["players"][0]["coinEarn"] = 1;
  std::string text = wide.dump();
  text.replace(text.find("\"coinEarn\":1"), 12, "\"coinEarn\":100000000000000000000");
  WriteFile(Folder() / "active.json", text);
  EXPECT_THROW(Open(), engine::json::JsonError);
}

TEST_F(ZovCloudLocalStoreTest, AnArchiveOfAnotherOwnerIsRefusedAndChangesNothing) {
  auto store = Open();
  // Makes an archive for A and leaves B without one, so the copy below can take B's name.
  store->Activate(kParentA, Fresh());
  store->Activate(std::nullopt, Fresh());
  fs::copy_file(ArchiveOf(Folder(), kParentA), ArchiveOf(Folder(), kParentB));
  const State before = StateOf(*store);
  // The file name matches B, but the owner inside is A. Without the check of the owner inside, B
  // would be given A's children.
  EXPECT_EQ(Outcome([&] { store->Activate(kParentB, Fresh()); }), "Wrong archived save owner");
  EXPECT_EQ(StateOf(*store), before);
  EXPECT_EQ(StateOf(*Open()), before);
}

TEST_F(ZovCloudLocalStoreTest, TheProfileFilesPlayersCountOnlyWhenItCarriesTheCurrentState) {
  struct Case {
    const char* label;
    // Here none is not the guest: a mirror without an owner does not match, although the active
    // owner is the guest's empty text. Activate treats none differently.
    std::optional<std::string> owner;
    std::optional<std::int64_t> generation;
    bool recorded;
  } cases[] = {
      {"this owner and generation", "", 2, true}, {"an older generation", "", 1, false},
      {"a newer generation", "", 3, false},       {"no generation", "", std::nullopt, false},
      {"no owner", std::nullopt, 2, false},       {"another owner", kParentA, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(Folder());
    auto store = Open();
    // Opening gives generation 1 and this update gives 2, the number a mirror has to carry.
    store->Update(Ann(6));
    store->ReconcileMirror(c.owner, c.generation, Ann(40));
    // A mirror that matches is saved like an ordinary change and makes generation 3. In the other
    // cases the store keeps Ann(6) at 2.
    EXPECT_EQ(Players(*store), Players(Ann(c.recorded ? 40 : 6)));
    EXPECT_EQ(store->Generation(), c.recorded ? 3 : 2);
    EXPECT_EQ(Players(*Open()), Players(*store));
  }
}

TEST_F(ZovCloudLocalStoreTest, ApplyingKeepsTheStateBeforeTheMergeAndAnEqualDocumentWritesNothing) {
  testing_support::FailingFileSystem files;
  auto store = Open(Ann(5), files);
  const std::size_t calls = files.Calls().size();
  // The document goes through text and back, so it is an equal document in a different object.
  // Equality of content must be enough to skip the save.
  store->Apply(ZovCloudDocument::Parse(store->Document().Json()));
  EXPECT_EQ(files.Calls().size(), calls);
  EXPECT_FALSE(fs::exists(Folder() / "before-cloud-merge.json"));
  EXPECT_EQ(store->Generation(), 1);

  const std::string before = ReadFile(Folder() / "active.json");
  const ZovCloudDocument merged = store->Document().Update(Ann(7), kOtherWriter);
  store->Apply(merged);
  // The copy is compared as raw text, so it is the active record as it stood before the merge,
  // generation included.
  EXPECT_EQ(ReadFile(Folder() / "before-cloud-merge.json"), before);
  EXPECT_EQ(store->Document().Json(), merged.Json());
  EXPECT_EQ(store->Generation(), 2);
  // Apply keeps the revisions of the document it is given and does not sign them with this
  // device's writer.
  EXPECT_EQ(store->Document().Revisions().at(kAnn).at("writer"), kOtherWriter);
  EXPECT_EQ(StateOf(*Open()), StateOf(*store));
}

// One store operation with the history it needs. Both parts take the store as an argument, so the
// same operation can run on the reference folder, with a failing step or on a read-only disk.
struct Operation {
  const char* label;
  std::function<void(ZovCloudLocalStore&)> setup;  // before the operation, on a sound disk
  std::function<void(ZovCloudLocalStore&)> run;
};

std::vector<Operation> Operations() {
  auto nothing = [](ZovCloudLocalStore&) {};
  auto parentA = [](ZovCloudLocalStore& store) { store.Activate(kParentA, Fresh()); };
  // Captures by copy because the function ends before the returned operations run.
  auto backToGuest = [parentA](ZovCloudLocalStore& store) {
    parentA(store);
    store.Update(Ann(9));
    store.Activate(std::nullopt, Fresh());
  };
  return {
      {"Update", nothing, [](ZovCloudLocalStore& store) { store.Update(Ann(6)); }},
      {"Apply", nothing,
       [](ZovCloudLocalStore& store) {
         store.Apply(ZovCloudDocument::Create(Ann(7), kOtherWriter));
       }},
      {"Activate, claiming", nothing, parentA},
      {"Activate, to the guest", parentA,
       [](ZovCloudLocalStore& store) { store.Activate(std::nullopt, Fresh()); }},
      {"Activate, from an archive", backToGuest, parentA},
  };
}

// Whatever file step fails, the fields stay as they were, the disk holds the state before or
// after the operation, and the same store can then carry the operation out. (A failure while
// clearing up after a write that landed is only logged.)
TEST_F(ZovCloudLocalStoreTest, AFailedFileStepChangesNoField) {
  testing_support::LogCapture quiet;
  for (const Operation& operation : Operations()) {
    const fs::path reference = temp.path() / "reference";
    Prepare(reference, operation.setup);
    testing_support::FailingFileSystem recorder;
    auto done = Open(Fresh(), recorder, reference);
    const State before = StateOf(*done);
    // Opening makes calls too. Subtracting them leaves the number of file steps the operation
    // itself takes.
    const std::size_t opened = recorder.Calls().size();
    operation.run(*done);
    const int steps = static_cast<int>(recorder.Calls().size() - opened);
    const State after = StateOf(*done);

    int failures = 0;
    for (int step = 1; step <= steps; ++step) {
      SCOPED_TRACE(std::string(operation.label) + ", step " + std::to_string(step) + " fails");
      Prepare(Folder(), operation.setup);
      testing_support::FailingFileSystem files;
      auto store = Open(Fresh(), files);
      // Calls are numbered from the creation of the file system, so those made while opening are
      // added. If opening took 5 calls, step 2 is call 7.
      files.FailCall(static_cast<int>(files.Calls().size()) + step);
      const std::string outcome = Outcome([&] { operation.run(*store); });
      EXPECT_EQ(PendingFiles(Folder()), std::vector<std::string>{});
      if (outcome == "ok") {
        // An operation that reports success in spite of the failed step must have the full effect,
        // the same as in the reference run.
        EXPECT_EQ(StateOf(*store), after);
        continue;
      }
      ++failures;
      EXPECT_EQ(outcome, "file error");
      EXPECT_EQ(StateOf(*store), before);
      // A new store on the ordinary file system reads what is really on disk. It may already be
      // the later state, when the step failed after the record was in place.
      const State onDisk = StateOf(*Open(Fresh()));
      EXPECT_TRUE(onDisk == before || onDisk == after) << onDisk;
      // Runs again on the same store without reopening it. This works only if the failure left
      // neither the fields nor the files in a state that blocks a retry.
      operation.run(*store);
      EXPECT_EQ(StateOf(*store), after);
    }
    // Guards against a loop that proves nothing. With 12 steps, at least 7 must end in a reported
    // error, so failures cannot mostly be swallowed, and an operation with no file steps fails
    // here too.
    EXPECT_GT(failures, steps / 2) << operation.label;
  }
}

TEST_F(ZovCloudLocalStoreTest, OnAReadOnlyDiskEveryOperationFailsAndChangesNothing) {
  for (const Operation& operation : Operations()) {
    SCOPED_TRACE(operation.label);
    // The setup needs a disk that can be written, so it runs on the ordinary file system before
    // the read-only one takes over.
    Prepare(Folder(), operation.setup);
    const auto files = Contents(Folder());
    ReadOnlyFiles readOnly;
    auto store = Open(Fresh(), readOnly);
    const State before = StateOf(*store);
    EXPECT_EQ(Outcome([&] { operation.run(*store); }), "file error");
    EXPECT_EQ(StateOf(*store), before);
    EXPECT_EQ(Contents(Folder()), files);
  }
}

TEST_F(ZovCloudLocalStoreTest, ASaveAtTheLargestGenerationFailsAndChangesNothing) {
  auto store = Open();
  Json record = Read(Folder() / "active.json");
  // The generation is edited on disk because no number of saves in a test could reach it. The next
  // save would have to add one to it.
  record["generation"] = std::numeric_limits<std::int64_t>::max();
  WriteFile(Folder() / "active.json", record.dump(2));
  const std::string active = ReadFile(Folder() / "active.json");
  store = Open();
  const State before = StateOf(*store);
  const std::function<void()> saves[] = {
      [&] { store->Update(Ann(6)); },
      [&] { store->Apply(ZovCloudDocument::Create(Ann(7), kOtherWriter)); },
      [&] { store->Activate(kParentA, Fresh()); },
  };
  // The three saves share one store, so each one also shows that the failure before it left the
  // store as it was.
  for (const auto& save : saves) {
    EXPECT_EQ(Outcome(save), "overflow");
    EXPECT_EQ(StateOf(*store), before);
    EXPECT_EQ(ReadFile(Folder() / "active.json"), active);
  }
}

// A crash test: the game's saves, a merge and owner switches, killed at each file step in turn.
class ZovCloudLocalStoreKillTest : public ZovCloudLocalStoreTest {
 protected:
  using Script = std::vector<std::function<void(ZovCloudLocalStore&)>>;

  // Returned by a function so that the child process and the parent build the same script. After
  // the last step the guest is active with Bo, and A's archive holds Ann(8) from the fourth step.
  static Script Steps() {
    return {
        [](ZovCloudLocalStore& store) { store.Update(Ann(6)); },
        [](ZovCloudLocalStore& store) {
          store.Apply(ZovCloudDocument::Create(Ann(7), kOtherWriter));
        },
        [](ZovCloudLocalStore& store) { store.Activate(kParentA, Fresh()); },
        [](ZovCloudLocalStore& store) { store.Update(Ann(8)); },
        [](ZovCloudLocalStore& store) { store.Activate(std::nullopt, Fresh()); },
        [](ZovCloudLocalStore& store) { store.Update(Json::array({Child(kBo, 2, "Bo")})); },
        [](ZovCloudLocalStore& store) { store.Activate(kParentB, Fresh()); },
        [](ZovCloudLocalStore& store) { store.Activate(kParentA, Fresh()); },
        [](ZovCloudLocalStore& store) { store.Activate(std::nullopt, Fresh()); },
    };
  }

  // Runs the script in a child process killed at its nth file step. Returns how many steps had
  // returned when it was killed, or none when the script ended first.
  std::optional<int> ReturnedBeforeKill(int step) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      // Keeps the child's log lines out of the test's output.
      engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
      testing_support::FailingFileSystem files;
      // Calls are counted from the opening of the store, so the first kills land before any script
      // step has begun.
      files.KillAtCall(step);
      try {
        ZovCloudLocalStore store(Folder(), Fresh(), files);
        for (const auto& scriptStep : Steps()) {
          scriptStep(store);
          const char returned = 1;
          // One byte per returned step. Kills happen only inside file calls, so none can fall
          // between a step's return and its byte, and the count is exact.
          if (::write(pipeEnds[1], &returned, 1) != 1) ::_exit(4);
        }
      } catch (...) {
        ::_exit(3);
      }
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // Waiting before reading cannot block: the child writes at most nine bytes, which fit in the
    // pipe. The parent's writing end has to be closed already, or the reading loop would never see
    // the end.
    int status = 0;
    ::waitpid(child, &status, 0);
    int returned = 0;
    char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1) ++returned;
    ::close(pipeEnds[0]);
    if (WIFEXITED(status)) {
      // The child uses _exit with 3 for an exception and 4 for a failed write, so a broken script
      // is reported here and not taken for one that reached its end. _exit also keeps the child
      // from running destructors that would delete the parent's temporary folder.
      EXPECT_EQ(WEXITSTATUS(status), 0) << "the script failed at step " << step;
      return std::nullopt;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return returned;
  }
};

// Wherever the game dies, the store opens again, holds the state after the last step that had
// returned (or after the step it died in), and the rest of the script then ends where it ends
// without a crash: no owner's progress was lost on the way.
TEST_F(ZovCloudLocalStoreKillTest, AKillAtAnyFileStepLosesNoSaveThatHadReturned) {
  const Script script = Steps();
  const fs::path reference = temp.path() / "reference";
  Prepare(reference, [](ZovCloudLocalStore&) {});
  // states[i] is the state after i steps, with states[0] for the opened store, so there is one
  // entry more than there are steps.
  std::vector<State> states;
  {
    auto store = Open(Fresh(), engine::FileSystem::Default(), reference);
    states.push_back(StateOf(*store));
    for (const auto& step : script) {
      step(*store);
      states.push_back(StateOf(*store));
    }
  }

  int kills = 0;
  for (int call = 1;; ++call) {
    SCOPED_TRACE("killed at file step " + std::to_string(call));
    Prepare(Folder(), [](ZovCloudLocalStore&) {});
    const std::optional<int> returned = ReturnedBeforeKill(call);
    // The number of file steps is not known beforehand. The loop ends when the script finishes
    // before reaching the chosen call.
    if (!returned) break;
    ++kills;
    // A kill falls inside a step or during opening, so fewer steps have returned than the script
    // has. This also keeps states[next + 1] below within range.
    ASSERT_LT(*returned, static_cast<int>(script.size()));

    engine::ProcessState::ResetAll();  // a new run, which may clear what the killed one left
    std::unique_ptr<ZovCloudLocalStore> store;
    ASSERT_EQ(Outcome([&] { store = Open(Fresh()); }), "ok");
    EXPECT_EQ(PendingFiles(Folder()), std::vector<std::string>{});
    const State reopened = StateOf(*store);
    std::size_t next = *returned;
    // If two steps had returned, the disk may hold states[2] or states[3]. In the second case the
    // third step is done and the script goes on with the fourth, so no step is carried out twice.
    if (reopened == states[next + 1]) ++next;  // the step it died in had already saved
    ASSERT_EQ(reopened, states[next]);
    for (std::size_t i = next; i < script.size(); ++i) script[i](*store);
    EXPECT_EQ(StateOf(*store), states.back());
    // The script ends with the guest active, so A's children can only be checked by switching once
    // more.
    store->Activate(kParentA, Fresh());
    EXPECT_EQ(Players(*store), Players(Ann(8)));
  }
  // Makes sure the kills really took place. Had the child ended by itself at an early call, the
  // loop would have stopped after checking next to nothing.
  EXPECT_GT(kills, 80);
}

}  // namespace
