/*
 * Draws the collection strips in three looks on a headless screen, saves the picture as a PNG and
 * checks that the card around them stays inside the panel. A made-up collection goes into the
 * runtime's data folder as a cache file, then the backend and language are set, the strips are
 * built and time is stepped. The cache file and the language come before the strips, which are
 * drawn from both.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/json/record_mapping.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "membership/accounts/membership_app_catalog.h"
#include "membership/accounts/membership_text.h"
#include "membership/collection/membership_collection_cache.h"
#include "membership/collection/membership_collection_policy.h"
#include "membership/collection/membership_collection_view.h"
#include "membership/operation/membership_operation_view.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

namespace ui = engine::uitk;
using Look = MembershipCollectionLook;

// Width and height are screen pixels, not panel units. The language also goes into the file name
// and the test name.
struct Shot {
  int width, height;
  const char* language;
};

// When the variable is set, the pictures go to that folder and outlast the test. Otherwise they
// land in the temp folder.
std::filesystem::path ShotFolder(const testing_support::TempFolder& temp) {
  const char* keep = std::getenv("HORLUNE_SHOTS");
  return keep ? std::filesystem::path(keep) : temp.path();
}

// The maker's seven other apps, with their built-in icons and taglines.
MembershipAppCollection EveryOtherApp() {
  MembershipAppCollection collection = MembershipCollectionPolicy::Bundled();
  collection.revision = 2;
  for (const MembershipCatalogApp& row : MembershipAppCatalog::Apps()) {
    std::string id = row.Id();
    // Lower case makes the comparison below independent of the catalog's spelling. The unsigned
    // char cast matters because tolower is undefined for negative values.
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (id == "horlune" || id == "wordmeadow" || id == "numberharbor") continue;
    // The hash is one character repeated 64 times, taken from the count before the app is added:
    // with two apps present the next gets all '2'. From the eleventh app on the character would no
    // longer be a digit.
    collection.apps.push_back(
        {.id = id,
         .name = row.Name(),
         .storeId = row.StoreId(),
         .iconSha256 = std::string(64, static_cast<char>('0' + collection.apps.size())),
         .tagline = MembershipCollectionPolicy::CatalogTagline(id).value_or(""),
         .CurrentAppStandIn = false});
  }
  return collection;
}

// Puts a caption above a strip of fixed size. The tap callback is empty because nothing is tapped
// here.
void AddStrip(ui::Element& card, const char* title, Look look, float width, float height) {
  auto* label = card.Add<ui::Label>(title);
  label->inlineStyle().fontSize = 15;
  label->inlineStyle().color = MembershipOperationView::Ink;
  label->inlineStyle().margin[ui::kTop] = ui::Length::Px(8);
  label->inlineStyle().margin[ui::kBottom] = ui::Length::Px(4);
  label->inlineStyle().flexShrink = 0;
  MembershipText::Apply(label, true);
  auto* strip = card.Add<MembershipCollectionView>(look, [](const std::string&) {});
  strip->inlineStyle().width = ui::Length::Px(width);
  strip->inlineStyle().height = ui::Length::Px(height);
}

class MembershipCollectionScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(MembershipCollectionScreenshot, ShowsTheRowAndTheListInsideTheScreen) {
  const Shot& shot = GetParam();
  testing_support::TestRuntime test;
  testing_support::TempFolder temp;
  // Taken from the runtime's own clock, so by that clock the cached copy has just been saved.
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(test.clock().UtcNow().time_since_epoch())
          .count();
  testing_support::WriteFile(
      test.dataFolder() / MembershipCollectionCache::kFolderName / "collection.json",
      engine::json::WriteRecord(CachedCollection{.savedAt = now, .collection = EveryOtherApp()})
          .dump());
  auto& backend = engine::HeadlessBackend::Install(test.runtime(), {shot.width, shot.height});
  MembershipText::SetLanguage(shot.language);

  auto* panel = engine::GameObject::Create("Strips")->AddComponent<ui::Panel>();
  // Makes the panel as many units wide as the reference width: 800 units on 1600 pixels would give
  // a scale of 2.
  panel->SetConstantPixelSize(shot.width /
                              MembershipOperationView::ReferenceWidth(shot.width, shot.height));
  ui::Element& root = panel->root();
  root.inlineStyle().flexGrow = 1;
  root.inlineStyle().backgroundColor = engine::Color::Hex(0xeef4f8);
  root.inlineStyle().alignItems = ui::Align::Center;
  root.inlineStyle().justifyContent = ui::Justify::Center;
  auto* card = root.Add<ui::Element>("card");
  card->inlineStyle().backgroundColor = engine::Color::White();
  card->inlineStyle().borderRadius = {18, 18, 18, 18};
  for (int edge = 0; edge < 4; ++edge) card->inlineStyle().padding[edge] = ui::Length::Px(16);
  // Side by side on a wide screen, one above the other on a tall one.
  const bool wide = panel->size().x > panel->size().y;
  card->inlineStyle().flexDirection = wide ? ui::FlexDirection::Row : ui::FlexDirection::Column;
  // The 40 units cover the card's padding of 16 on both sides and leave 8 over. Side by side, the
  // columns need up to 420 + 32 + 340 units plus 32 of padding, 824 in all.
  const float width = std::min(wide ? 420.0f : 560.0f, panel->size().x - 40);
  auto* rows = card->Add<ui::Element>("rows");
  auto* list = card->Add<ui::Element>("list");
  if (wide) list->inlineStyle().margin[ui::kLeft] = ui::Length::Px(32);
  AddStrip(*rows, "Compact row", {.size = Look::Size::Compact}, std::min(300.0f, width), 48);
  AddStrip(*rows, "Row with names", {.names = Look::Names::Shown}, width, 100);
  AddStrip(*list, "List", {.form = Look::Form::List}, std::min(340.0f, width), 300);
  test.StepSeconds(2.0f);

  // Language and size keep the names apart, as in collection_en_1600x900.png, so all shots can
  // share one folder.
  const std::filesystem::path file =
      ShotFolder(temp) / (std::string("collection_") + shot.language + "_" +
                          std::to_string(shot.width) + "x" + std::to_string(shot.height) + ".png");
  ASSERT_TRUE(backend.SaveScreenshot(file));
  SDL_Surface* image = IMG_Load(file.c_str());
  ASSERT_NE(image, nullptr);
  // EXPECT rather than ASSERT, so a wrong width still reaches the call that frees the surface.
  EXPECT_EQ(image->w, shot.width);
  SDL_FreeSurface(image);

  // The box is in panel units, like the panel's size. The card is centred, so one that is 10 units
  // too wide would start at -5 and fail on both sides.
  const ui::Box shown = card->worldBox();
  EXPECT_GE(shown.x, 0);
  EXPECT_GE(shown.y, 0);
  EXPECT_LE(shown.x + shown.width, panel->size().x + 0.01f);
  EXPECT_LE(shown.y + shown.height, panel->size().y + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MembershipCollectionScreenshot,
                         ::testing::Values(Shot{1600, 900, "en"}, Shot{1080, 2340, "en"},
                                           Shot{1600, 900, "ja"}, Shot{1080, 2340, "ja"}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, so a language code with a hyphen would not work here.
                           return std::string(info.param.language) + "_" +
                                  std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
