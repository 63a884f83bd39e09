#include "membership/collection/membership_collection_policy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/process_state.h"
#include "support/collection_samples.h"

namespace {

using App = MembershipCollectionApp;
using Collection = MembershipAppCollection;
using testing_support::CollectionSamples;

class MembershipCollectionPolicyTest : public ::testing::Test {
 protected:
  ~MembershipCollectionPolicyTest() override { engine::ProcessState::ResetAll(); }
};

TEST_F(MembershipCollectionPolicyTest, ValidationRefusesEachBrokenFormAndTakesTheEdgesThatHold) {
  struct Case {
    const char* what;
    std::function<void(Collection&)> change;
    bool valid;
  };
  const auto entry = [](Collection& c) -> App& { return c.apps.back(); };
  const Case cases[] = {
      {"as published", [](Collection&) {}, true},
      {"schema 2", [](Collection& c) { c.schemaVersion = 2; }, false},
      {"revision 0", [](Collection& c) { c.revision = 0; }, false},
      {"one app", [](Collection& c) { c.apps.resize(1); }, false},
      {"24 apps", [](Collection& c) { CollectionSamples::PadTo(c, 24); }, true},
      {"25 apps", [](Collection& c) { CollectionSamples::PadTo(c, 25); }, false},
      {"upper-case id", [&](Collection& c) { entry(c).id = "shapeGarden"; }, false},
      {"one-letter id", [&](Collection& c) { entry(c).id = "s"; }, false},
      {"id of 40", [&](Collection& c) { entry(c).id = "s" + std::string(39, '-'); }, true},
      {"id of 41", [&](Collection& c) { entry(c).id = "s" + std::string(40, '-'); }, false},
      {"id with a line break", [&](Collection& c) { entry(c).id = "shapes\n"; }, false},
      {"name with ’ and !", [&](Collection& c) { entry(c).name = "Tilly’s Shapes 3!"; }, true},
      {"name in kana", [&](Collection& c) { entry(c).name = "かたち あそび"; }, true},
      {"name with a leading space", [&](Collection& c) { entry(c).name = " Shapes"; }, false},
      {"name with a trailing space", [&](Collection& c) { entry(c).name = "Shapes "; }, false},
      {"name of 32", [&](Collection& c) { entry(c).name = std::string(32, 'a'); }, true},
      {"name of 33", [&](Collection& c) { entry(c).name = std::string(33, 'a'); }, false},
      {"name with a colon", [&](Collection& c) { entry(c).name = "Shapes: fun"; }, false},
      {"name with an emoji", [&](Collection& c) { entry(c).name = "Shapes \xF0\x9F\x98\x80"; },
       false},
      {"name of broken UTF-8", [&](Collection& c) { entry(c).name = "Sh\xC3"; }, false},
      {"missing name", [&](Collection& c) { entry(c).name.clear(); }, false},
      {"store id with a leading 0", [&](Collection& c) { entry(c).storeId = "0650000003"; }, false},
      {"store id of 7 digits", [&](Collection& c) { entry(c).storeId = "1650003"; }, false},
      {"store id of 12 digits", [&](Collection& c) { entry(c).storeId = "165000000333"; }, true},
      {"upper-case digest", [&](Collection& c) { entry(c).iconSha256 = std::string(64, 'A'); },
       false},
      {"short digest", [&](Collection& c) { entry(c).iconSha256 = std::string(63, 'a'); }, false},
      {"empty tagline", [&](Collection& c) { entry(c).tagline.clear(); }, true},
      {"tagline of 64", [&](Collection& c) { entry(c).tagline = std::string(64, 'b'); }, true},
      {"tagline of 65", [&](Collection& c) { entry(c).tagline = std::string(65, 'b'); }, false},
      {"tagline ending in a space", [&](Collection& c) { entry(c).tagline = "Shapes "; }, false},
      {"tagline with a colon", [&](Collection& c) { entry(c).tagline = "Shapes: 3 levels"; }, true},
      {"same id twice", [](Collection& c) { c.apps[3].id = c.apps[2].id; }, false},
      {"same store id twice", [](Collection& c) { c.apps[3].storeId = c.apps[2].storeId; }, false},
      {"without a launch app", [](Collection& c) { c.apps.erase(c.apps.begin()); }, false},
      {"launch app under another store id", [](Collection& c) { c.apps[1].storeId = "1659999999"; },
       false},
      {"an entry claiming to be the running app",
       [&](Collection& c) { entry(c).CurrentAppStandIn = true; }, false},
  };
  for (const Case& c : cases) {
    Collection collection = CollectionSamples::Published();
    c.change(collection);
    EXPECT_EQ(MembershipCollectionPolicy::Valid(collection), c.valid) << c.what;
  }
  EXPECT_TRUE(MembershipCollectionPolicy::Valid(MembershipCollectionPolicy::Bundled()));
}

TEST_F(MembershipCollectionPolicyTest, OnlyADocumentOfTheRightShapeParses) {
  EXPECT_TRUE(
      MembershipCollectionPolicy::Parse(CollectionSamples::Json(CollectionSamples::Published())));
  for (const char* text : {"", "[]", "{\"apps\": null}", "{\"apps\": [null]}",
                           "{\"revision\": \"2\"}", "{\"apps\": [{\"id\": 5}]}",
                           "{\"revision\": 1, \"revision\": 2}", "{\"revision\": 2147483648}"}) {
    EXPECT_FALSE(MembershipCollectionPolicy::Parse(text)) << text;
  }
  const auto unknownKeys =
      MembershipCollectionPolicy::Parse(R"({"schemaVersion": 1, "colour": "red", "apps": []})");
  ASSERT_TRUE(unknownKeys);
  EXPECT_EQ(unknownKeys->schemaVersion, 1);
}

TEST_F(MembershipCollectionPolicyTest, IconFilesMustBeSquarePngsOfBoundedSize) {
  struct Case {
    std::string bytes;
    bool valid;
    const char* what;
  };
  std::string notPng = CollectionSamples::PngHeader(32, 32);
  notPng[1] = 'Q';
  const Case cases[] = {
      {CollectionSamples::PngHeader(32, 32), true, "32 x 32"},
      {CollectionSamples::PngHeader(1024, 1024), true, "1024 x 1024"},
      {CollectionSamples::PngHeader(33, 32), false, "33 x 32"},
      {CollectionSamples::PngHeader(16, 16), false, "16 x 16"},
      {CollectionSamples::PngHeader(1025, 1025), false, "1025 x 1025"},
      {CollectionSamples::PngHeader(64, 64, 2097152), true, "2,097,152 bytes"},
      {CollectionSamples::PngHeader(64, 64, 2097153), false, "2,097,153 bytes"},
      {CollectionSamples::PngHeader(64, 64).substr(0, 32), false, "32 bytes"},
      {notPng, false, "not a PNG signature"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MembershipCollectionPolicy::ValidPng(c.bytes), c.valid) << c.what;
  }
}

TEST_F(MembershipCollectionPolicyTest, StoreLinksFollowThePlatformAndTheAllowList) {
  const Collection collection = CollectionSamples::Published();
  const App& wordMeadow = collection.apps[0];
  const App& colorCanvas = collection.apps[3];
  EXPECT_EQ(wordMeadow.StoreUrl(), "https://apps.apple.com/app/id1650000001");
  EXPECT_EQ(colorCanvas.StoreUrl(), "https://apps.apple.com/app/id1650000005");
  EXPECT_EQ(MembershipCollectionPolicy::ForPlatform(collection.apps, false).size(),
            collection.apps.size());

  MembershipCollectionPolicy::SetAndroidStore(true);
  EXPECT_EQ(wordMeadow.StoreUrl(),
            "https://play.google.com/store/apps/details?id=com.pellmoor.wordmeadow");
  EXPECT_EQ(colorCanvas.StoreUrl(), std::nullopt) << "not on Android";
  std::vector<std::string> shown;
  for (const App& app : MembershipCollectionPolicy::ForPlatform(collection.apps, true)) {
    shown.push_back(app.id);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"wordmeadow", "numberharbor", "shapegarden"}));
  MembershipCollectionPolicy::SetAndroidStore(false);

  using P = MembershipCollectionPolicy;
  EXPECT_TRUE(P::AllowsStoreUrl(collection, "https://apps.apple.com/app/id1650000003"));
  EXPECT_FALSE(P::AllowsStoreUrl(collection, "https://apps.apple.com/app/id1650000007"));
  EXPECT_FALSE(P::AllowsStoreUrl(collection, ""));
  Collection broken = collection;
  broken.revision = 0;
  EXPECT_FALSE(P::AllowsStoreUrl(broken, "https://apps.apple.com/app/id1650000003"));
  EXPECT_TRUE(P::AllowsExternalUrl(broken, "https://pellmoor.example/terms"));
  EXPECT_TRUE(P::AllowsExternalUrl(broken, "https://pellmoor.example/privacy"));
  EXPECT_TRUE(P::AllowsExternalUrl(broken, "mailto:support@pellmoor.example"));
  EXPECT_FALSE(P::AllowsExternalUrl(collection, "https://pellmoor.example/terms?x=1"));
}

TEST_F(MembershipCollectionPolicyTest, TheRunningAppIsAddedAsADisplayOnlyEntryWhenMissing) {
  const Collection collection = CollectionSamples::Published();
  const auto shown = MembershipCollectionPolicy::WithCurrentApp(collection.apps, "HORLUNE");
  ASSERT_EQ(shown.size(), collection.apps.size() + 1);
  const App& added = shown.back();
  EXPECT_EQ(added.id, "horlune");
  EXPECT_EQ(added.name, "Horlune");
  EXPECT_EQ(added.storeId, "1650000006");
  EXPECT_EQ(added.iconSha256, "");
  EXPECT_EQ(added.tagline, "Interactive clocks, 5 difficulty levels");
  EXPECT_TRUE(added.CurrentAppStandIn);

  EXPECT_EQ(MembershipCollectionPolicy::WithCurrentApp(collection.apps, "shapeGarden").size(),
            collection.apps.size())
      << "already listed";
  EXPECT_EQ(MembershipCollectionPolicy::WithCurrentApp(collection.apps, "").size(),
            collection.apps.size());
  EXPECT_EQ(MembershipCollectionPolicy::WithCurrentApp(collection.apps, "unknownApp").size(),
            collection.apps.size());
}

TEST_F(MembershipCollectionPolicyTest, AddressesAndTaglinesComeFromTheirTables) {
  using P = MembershipCollectionPolicy;
  EXPECT_EQ(P::ManifestUrlFor(false), "https://apps.pellmoor.example/v1/collection.json");
  EXPECT_EQ(P::ManifestUrlFor(true), "https://apps.pellmoor.example/v1/collection.android.json");
  App app;
  app.iconSha256 = std::string(64, 'c');
  EXPECT_EQ(P::IconUrl(app), "https://apps.pellmoor.example/v1/icons/" + app.iconSha256 + ".png");
  app.iconSha256 = "../../etc/passwd";
  EXPECT_EQ(P::IconUrl(app), std::nullopt);
  EXPECT_EQ(P::CatalogTagline("HorLune"), "Interactive clocks, 5 difficulty levels");
  EXPECT_EQ(P::CatalogTagline("nobody"), std::nullopt);
  const Collection bundled = P::Bundled();
  ASSERT_EQ(bundled.apps.size(), 2u);
  EXPECT_EQ(bundled.apps[0].id, P::LaunchApps[0]);
  EXPECT_EQ(bundled.apps[1].id, P::LaunchApps[1]);
  for (const App& launch : bundled.apps) {
    EXPECT_EQ(std::optional<std::string>(launch.tagline), P::CatalogTagline(launch.id));
  }
}

}  // namespace
