#include "membership/collection/membership_collection_runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/json/record_mapping.h"
#include "engine/platform/app_info.h"
#include "membership/collection/membership_collection_cache.h"
#include "membership/collection/membership_collection_policy.h"
#include "support/collection_samples.h"
#include "support/fake_collection_server.h"
#include "support/file_reading.h"
#include "support/step_until.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CollectionSamples;
using testing_support::FakeCollectionServer;
using Answer = FakeCollectionServer::Answer;

constexpr std::int64_t kMonth = 2592000;

MembershipCollectionApp AppWithId(const std::string& id) {
  MembershipCollectionApp app;
  app.id = id;
  return app;
}

// The published document: the launch apps with their built-in icons, and two apps whose icons
// the server holds.
struct Published {
  std::string shapesIcon = CollectionSamples::Png(32, 0x2E86C1FF);
  std::string colorsIcon = CollectionSamples::Png(64, 0xE67E22FF);
  MembershipAppCollection collection;

  explicit Published(FakeCollectionServer& server, std::int32_t revision = 3) {
    collection = CollectionSamples::Published(revision);
    const MembershipAppCollection bundled = MembershipCollectionPolicy::Bundled();
    collection.apps[0].iconSha256 = bundled.apps[0].iconSha256;
    collection.apps[1].iconSha256 = bundled.apps[1].iconSha256;
    collection.apps[2].iconSha256 = server.AddIcon(shapesIcon);
    collection.apps[3].iconSha256 = server.AddIcon(colorsIcon);
    server.Publish(collection);
  }
  const MembershipCollectionApp& shapes() const { return collection.apps[2]; }
  const MembershipCollectionApp& colors() const { return collection.apps[3]; }
};

// One device: a data folder that outlives each start of the game on it.
class MembershipCollectionRuntimeTest : public ::testing::Test {
 protected:
  MembershipCollectionRuntimeTest() { Start(); }

  void Start() {
    test.reset();
    test.emplace(1234, device.path());
    server.Connect();
  }
  void Refresh() {
    MembershipCollectionRuntime::Ensure();
    ASSERT_TRUE(testing_support::StepUntil(
        *test, [] { return !MembershipCollectionRuntime::Refreshing(); }));
  }
  // Past the 300 s since the last refresh began, a frame a second.
  void RefreshLater() {
    test->StepSeconds(301.0f, 1.0f);
    ASSERT_TRUE(testing_support::StepUntil(
        *test, [] { return !MembershipCollectionRuntime::Refreshing(); }));
  }
  std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               test->clock().UtcNow().time_since_epoch())
        .count();
  }
  fs::path Folder() const { return device.path() / "membership-app-collection-v1"; }
  fs::path RecordFile() const { return Folder() / "collection.json"; }
  fs::path IconFile(const std::string& digest) const { return Folder() / (digest + ".png"); }
  static std::string Record(const MembershipAppCollection& collection, std::int64_t savedAt) {
    return engine::json::WriteRecord(CachedCollection{.savedAt = savedAt, .collection = collection})
        .dump();
  }
  static std::int32_t Revision() { return MembershipCollectionRuntime::Current().revision; }

  testing_support::TempFolder device;
  FakeCollectionServer server;
  std::optional<testing_support::TestRuntime> test;
};

TEST_F(MembershipCollectionRuntimeTest, TheCacheIsTakenOnlyWhenRecentValidAndWithinItsSize) {
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::int32_t revision;
  };
  const MembershipAppCollection cached = CollectionSamples::Published(7);
  MembershipAppCollection invalid = cached;
  invalid.apps.resize(1);
  const auto padded = [&](std::size_t size) {
    std::string text = Record(cached, Now());
    text.resize(size, ' ');
    return text;
  };
  const fs::path outside = device.path() / "elsewhere.json";
  const Case cases[] = {
      {"recent", [&] { testing_support::WriteFile(RecordFile(), Record(cached, Now())); }, 7},
      {"30 days old",
       [&] { testing_support::WriteFile(RecordFile(), Record(cached, Now() - kMonth)); }, 7},
      {"a second older",
       [&] { testing_support::WriteFile(RecordFile(), Record(cached, Now() - kMonth - 1)); }, 1},
      {"from the future",
       [&] { testing_support::WriteFile(RecordFile(), Record(cached, Now() + 1)); }, 1},
      {"from the far past",
       [&] {
         testing_support::WriteFile(RecordFile(),
                                    Record(cached, std::numeric_limits<std::int64_t>::min()));
       },
       1},
      {"invalid", [&] { testing_support::WriteFile(RecordFile(), Record(invalid, Now())); }, 1},
      {"not JSON", [&] { testing_support::WriteFile(RecordFile(), "{\"savedAt\": "); }, 1},
      {"at its cap", [&] { testing_support::WriteFile(RecordFile(), padded(20480)); }, 7},
      {"over its cap", [&] { testing_support::WriteFile(RecordFile(), padded(20481)); }, 1},
      {"a link",
       [&] {
         testing_support::WriteFile(outside, Record(cached, Now()));
         fs::create_symlink(outside, RecordFile());
       },
       1},
      {"a folder", [&] { fs::create_directories(RecordFile()); }, 1},
  };
  for (const Case& c : cases) {
    fs::remove_all(Folder());
    fs::remove(outside);
    fs::create_directories(Folder());
    c.plant();
    Start();
    engine::AppInfo::SetInternetReachable(false);
    MembershipCollectionRuntime::Ensure();
    EXPECT_EQ(Revision(), c.revision) << c.what;
  }
}

TEST_F(MembershipCollectionRuntimeTest, ADownloadOfTheSameRevisionReplacesAndALowerIsDropped) {
  MembershipAppCollection cached = CollectionSamples::Published(5);
  testing_support::WriteFile(RecordFile(), Record(cached, Now() - 100));
  Start();
  int notices = 0;
  MembershipCollectionRuntime::SubscribeChanged([&] { ++notices; });
  MembershipAppCollection same = cached;
  same.apps[2].name = "Shape Garden 2";
  server.Publish(same);
  Refresh();
  EXPECT_EQ(MembershipCollectionRuntime::Current().apps[2].name, "Shape Garden 2");
  const auto record = engine::json::ReadRecord<CachedCollection>(
      nlohmann::ordered_json::parse(testing_support::ReadFile(RecordFile())));
  EXPECT_EQ(record.savedAt, Now()) << "rewritten";
  EXPECT_EQ(record.collection.apps[2].name, "Shape Garden 2");
  EXPECT_GE(notices, 2) << "one at the start of the refresh, one for the new collection";

  MembershipAppCollection older = CollectionSamples::Published(4);
  older.apps[2].name = "Shape Garden Old";
  server.Publish(older);
  RefreshLater();
  EXPECT_EQ(server.RequestsFor(FakeCollectionServer::DocumentPath()), 2);
  EXPECT_EQ(Revision(), 5);
  EXPECT_EQ(MembershipCollectionRuntime::Current().apps[2].name, "Shape Garden 2");
}

TEST_F(MembershipCollectionRuntimeTest, RefusedAnswersDeliverNothingAndChangeNothing) {
  struct Case {
    const char* what;
    Answer answer;
    std::size_t size;
    std::int32_t revision;
  };
  const Case cases[] = {
      {"16,384 bytes", Answer::Normal, 16384, 4},
      {"16,385 bytes", Answer::Oversize, 16384, 1},
      {"moved", Answer::Moved, 0, 1},
      {"failing", Answer::Failing, 0, 1},
  };
  for (const Case& c : cases) {
    fs::remove_all(Folder());
    Start();
    std::string text = CollectionSamples::Json(CollectionSamples::Published(4));
    if (c.size > 0) text.resize(c.size, ' ');
    server.PublishText(text);
    server.SetAnswer(FakeCollectionServer::DocumentPath(), c.answer);
    const int asked = server.RequestsFor(FakeCollectionServer::DocumentPath());
    Refresh();
    EXPECT_EQ(Revision(), c.revision) << c.what;
    EXPECT_EQ(fs::exists(RecordFile()), c.revision == 4) << c.what;
    EXPECT_EQ(server.RequestsFor(FakeCollectionServer::DocumentPath()), asked + 1)
        << c.what << ": a redirect is not followed";
  }
}

TEST_F(MembershipCollectionRuntimeTest, ASlowServiceTimesOutOnTheGamesClock) {
  Published published(server);
  server.SetAnswer(FakeCollectionServer::DocumentPath(), Answer::Slow);
  MembershipCollectionRuntime::Ensure();
  test->StepSeconds(7.5f);
  EXPECT_TRUE(MembershipCollectionRuntime::Refreshing());
  test->StepSeconds(1.0f);
  ASSERT_TRUE(
      testing_support::StepUntil(*test, [] { return !MembershipCollectionRuntime::Refreshing(); }));
  EXPECT_EQ(Revision(), 1);
  server.Release();
}

TEST_F(MembershipCollectionRuntimeTest, TwoEnsuresMakeOneHolderAndOneRefreshEvery300Seconds) {
  Published published(server);
  MembershipCollectionRuntime::Ensure();
  MembershipCollectionRuntime::Ensure();
  ASSERT_TRUE(
      testing_support::StepUntil(*test, [] { return !MembershipCollectionRuntime::Refreshing(); }));
  const std::string document = FakeCollectionServer::DocumentPath();
  EXPECT_EQ(server.RequestsFor(document), 1);
  int holders = 0;
  for (engine::Scene* scene : {&test->runtime().keptScene(), &test->runtime().activeScene()}) {
    for (const auto& root : scene->roots()) {
      holders += root->name() == MembershipCollectionRuntime::kObjectName ? 1 : 0;
    }
  }
  EXPECT_EQ(holders, 1);
  test->StepSeconds(298.0f, 1.0f);
  MembershipCollectionRuntime::Ensure();
  test->Step();
  EXPECT_EQ(server.RequestsFor(document), 1) << "within 300 s of the last start";
  RefreshLater();
  EXPECT_EQ(server.RequestsFor(document), 2);
}

TEST_F(MembershipCollectionRuntimeTest, IconsAreFetchedOnceKeptOnDiskAndPrunedWithTheirApps) {
  Published published(server);
  Refresh();
  const auto shapes = MembershipCollectionRuntime::Icon(published.shapes());
  const auto colors = MembershipCollectionRuntime::Icon(published.colors());
  ASSERT_TRUE(shapes && colors);
  EXPECT_EQ(shapes->width(), 32);
  EXPECT_EQ(colors->width(), 64);
  EXPECT_EQ(testing_support::ReadFile(IconFile(published.shapes().iconSha256)),
            published.shapesIcon);
  EXPECT_TRUE(fs::exists(IconFile(published.colors().iconSha256)));
  const MembershipAppCollection bundled = MembershipCollectionPolicy::Bundled();
  EXPECT_EQ(server.RequestsFor(FakeCollectionServer::IconPath(bundled.apps[0].iconSha256)), 0)
      << "built-in icons are never downloaded";

  MembershipAppCollection dropped = published.collection;
  dropped.revision = 4;
  dropped.apps.pop_back();
  server.Publish(dropped);
  RefreshLater();
  EXPECT_FALSE(fs::exists(IconFile(published.colors().iconSha256)));
  EXPECT_TRUE(fs::exists(IconFile(published.shapes().iconSha256)));
  EXPECT_NE(MembershipCollectionRuntime::Icon(published.colors()), colors);
  EXPECT_EQ(MembershipCollectionRuntime::Icon(published.shapes()), shapes);
  EXPECT_EQ(server.RequestsFor(FakeCollectionServer::IconPath(published.shapes().iconSha256)), 1)
      << "a loaded icon is not fetched again";
}

TEST_F(MembershipCollectionRuntimeTest, ATamperedIconIsRefusedAndFetchedAgain) {
  Published published(server);
  const std::string shapesPath = FakeCollectionServer::IconPath(published.shapes().iconSha256);
  server.SetAnswer(shapesPath, Answer::Tampered);
  Refresh();
  EXPECT_FALSE(fs::exists(IconFile(published.shapes().iconSha256)));
  EXPECT_EQ(MembershipCollectionRuntime::Icon(published.shapes()),
            MembershipCollectionRuntime::Icon(AppWithId("shapegarden")))
      << "the built-in icon stays";
  server.SetAnswer(shapesPath, Answer::Normal);
  RefreshLater();
  EXPECT_EQ(server.RequestsFor(shapesPath), 2);
  EXPECT_TRUE(fs::exists(IconFile(published.shapes().iconSha256)));

  // A file on disk that no longer matches its name is refused at the next start and fetched.
  std::string changed = published.shapesIcon;
  changed[changed.size() - 20] ^= 0x33;
  testing_support::WriteFile(IconFile(published.shapes().iconSha256), changed);
  Start();
  Refresh();
  EXPECT_EQ(server.RequestsFor(shapesPath), 3);
  EXPECT_EQ(testing_support::ReadFile(IconFile(published.shapes().iconSha256)),
            published.shapesIcon);
}

TEST_F(MembershipCollectionRuntimeTest, ARestartStartsFromTheCacheWithoutTheNetwork) {
  Published published(server);
  Refresh();
  ASSERT_EQ(Revision(), 3);
  const int asked = static_cast<int>(server.Requests().size());
  Start();
  engine::AppInfo::SetInternetReachable(false);
  MembershipCollectionRuntime::Ensure();
  EXPECT_EQ(Revision(), 3) << "taken at creation";
  ASSERT_TRUE(
      testing_support::StepUntil(*test, [] { return !MembershipCollectionRuntime::Refreshing(); }));
  const auto shapes = MembershipCollectionRuntime::Icon(published.shapes());
  ASSERT_TRUE(shapes);
  EXPECT_EQ(shapes->width(), 32) << "read from its file";
  EXPECT_EQ(static_cast<int>(server.Requests().size()), asked) << "nothing asked offline";
}

TEST_F(MembershipCollectionRuntimeTest, ALinkOrFolderInACachedFilesPlaceIsReplacedNotFollowed) {
  Published published(server);
  fs::create_directories(Folder());
  const fs::path outside = device.path() / "someone-elses.json";
  testing_support::WriteFile(outside, "keep me");
  fs::create_symlink(outside, RecordFile());
  fs::create_directories(IconFile(published.shapes().iconSha256));
  Start();
  Refresh();
  EXPECT_EQ(testing_support::ReadFile(outside), "keep me");
  EXPECT_EQ(fs::symlink_status(RecordFile()).type(), fs::file_type::regular);
  EXPECT_EQ(testing_support::ReadFile(IconFile(published.shapes().iconSha256)),
            published.shapesIcon);
}

TEST_F(MembershipCollectionRuntimeTest, AThrowingSubscriberDoesNotStopTheOthers) {
  int later = 0;
  MembershipCollectionRuntime::SubscribeChanged([] { throw std::runtime_error("screen gone"); });
  const int id = MembershipCollectionRuntime::SubscribeChanged([&] { ++later; });
  engine::AppInfo::SetInternetReachable(false);
  Refresh();
  EXPECT_EQ(later, 1);
  MembershipCollectionRuntime::UnsubscribeChanged(id);
  RefreshLater();
  EXPECT_EQ(later, 1);
}

TEST_F(MembershipCollectionRuntimeTest, BuiltInIconsAreNamedForEveryAppOfTheTable) {
  EXPECT_EQ(MembershipCollectionRuntime::BundledIconResource("HORLUNE"), "time");
  EXPECT_EQ(MembershipCollectionRuntime::BundledIconResource("nobody"), std::nullopt);
  for (const char* id : {"wordmeadow", "numberharbor", "shapegarden", "lettertrail", "colorcanvas",
                         "horlune", "musicmoss", "storylantern"}) {
    const auto texture = MembershipCollectionRuntime::Icon(AppWithId(id));
    ASSERT_TRUE(texture) << id;
    EXPECT_GE(texture->width(), 64) << id;
  }
}

}  // namespace
