/*
 * Checks how the collection view lays out, scrolls, names and opens its apps, as compact rows,
 * named rows and lists. A test writes a cached collection, shows one view on a 1600 by 900
 * headless screen, steps time, and reads back the element tree, the scroll offset and the links
 * handed to the tap callback. The order is Start, then UseCollection or UseApps, then Show; tests
 * that loop over cases repeat all three. Strips whose apps fit stand still, while longer ones hold
 * each app twice and scroll.
 */
#include "membership/collection/membership_collection_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/json/record_mapping.h"
#include "engine/render/draw_list.h"
#include "engine/uitk/button.h"
#include "engine/uitk/hover_tooltip.h"
#include "engine/uitk/image_element.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "membership/collection/membership_collection_cache.h"
#include "membership/collection/membership_collection_runtime.h"
#include "support/collection_samples.h"
#include "support/fake_collection_server.h"
#include "support/file_reading.h"
#include "support/step_until.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

namespace ui = engine::uitk;
using testing_support::CollectionSamples;
using Look = MembershipCollectionLook;

// A strip on a panel of constant pixel size, over a cached collection of `apps` apps.
class MembershipCollectionViewTest : public ::testing::Test {
 protected:
  MembershipCollectionViewTest() { Start(); }
  // Replaces the runtime but keeps the same device folder. The panel pointer keeps its old value
  // until Show sets it again, so it must not be used in between.
  void Start() {
    test.reset();
    test.emplace(1234, device.path());
    opened.clear();
  }
  // Writes the collection as a cache file saved at the test clock's present time. The folder name
  // is spelled out here, so it has to match the one the cache reads. Call this before Show.
  void UseCollection(const MembershipAppCollection& collection) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(test->clock().UtcNow().time_since_epoch())
            .count();
    testing_support::WriteFile(
        test->dataFolder() / "membership-app-collection-v1" / "collection.json",
        engine::json::WriteRecord(CachedCollection{.savedAt = now, .collection = collection})
            .dump());
  }
  // Cuts the published samples down or pads them up to the wanted count. Padded apps are numbered
  // by their index from 0, so six apps end with extra-4 and extra-5.
  void UseApps(std::size_t apps) {
    MembershipAppCollection collection = CollectionSamples::Published();
    if (apps < collection.apps.size()) collection.apps.resize(apps);
    CollectionSamples::PadTo(collection, apps);
    UseCollection(collection);
  }
  // The panel's root owns the view, and the returned reference is valid only as long as the view
  // lives. The one step at the end lays everything out, so callers can read boxes straight away.
  MembershipCollectionView& Show(Look look, float width, float height) {
    engine::HeadlessBackend::Install(test->runtime(), {1600, 900});
    panel = engine::GameObject::Create("Strip")->AddComponent<ui::Panel>();
    auto view = std::make_unique<MembershipCollectionView>(
        look, [this](const std::string& url) { opened.push_back(url); });
    // The size is set before the view joins the panel, so its first layout already has it.
    view->inlineStyle().width = ui::Length::Px(width);
    view->inlineStyle().height = ui::Length::Px(height);
    auto* shown = static_cast<MembershipCollectionView*>(panel->root().Add(std::move(view)));
    test->Step();
    return *shown;
  }
  // Returns the track's children in order, second copies included. Without a track the result is
  // empty, so a size check fails cleanly instead of a null being followed.
  static std::vector<ui::Element*> Tiles(MembershipCollectionView& view) {
    std::vector<ui::Element*> tiles;
    ui::Element* track = view.Q("collection-track");
    if (!track) return tiles;
    for (const auto& child : track->children()) tiles.push_back(child.get());
    return tiles;
  }
  // Reads the value the view itself set, not the laid-out position, so it shows whether the view
  // placed the element again. The inset must have been set.
  static float Inset(ui::Element& element, int edge) {
    return element.inlineStyleRead().inset[edge]->value;
  }
  static float Width(ui::Element& element) { return element.inlineStyleRead().width->value; }
  static float Height(ui::Element& element) { return element.inlineStyleRead().height->value; }

  // Declared before the runtime and therefore destroyed after it, so the folder outlives whatever
  // uses it.
  testing_support::TempFolder device;
  // Optional so that one test can build a new runtime for each of its cases.
  std::optional<testing_support::TestRuntime> test;
  ui::Panel* panel = nullptr;
  // Links passed to the tap callback, in tap order; Start empties it.
  std::vector<std::string> opened;
};

TEST_F(MembershipCollectionViewTest, ACompactRowFitsFourAppsCentredAndLoopsSix) {
  struct Case {
    std::size_t apps;
    std::size_t tiles;
    float trackLeft;
    bool scrolls;
  };
  // A tile of 48 and a gap of 12 make a pitch of 60. Four apps take 4 * 60 - 12 = 228 of 300,
  // which leaves 36 on each side. Six would take 348, so the row loops with 12 tiles and starts at
  // 0.
  for (const Case& c : {Case{4, 4, 36, false}, Case{6, 12, 0, true}}) {
    Start();
    UseApps(c.apps);
    MembershipCollectionView& view = Show({.size = Look::Size::Compact}, 300, 48);
    const std::vector<ui::Element*> tiles = Tiles(view);
    ASSERT_EQ(tiles.size(), c.tiles) << c.apps;
    ui::Element& track = *view.Q("collection-track");
    EXPECT_EQ(Inset(track, ui::kLeft), c.trackLeft) << c.apps;
    EXPECT_EQ(Width(track), 60.0f * c.tiles);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      EXPECT_EQ(Inset(*tiles[i], ui::kLeft), 60.0f * i);
      EXPECT_EQ(Width(*tiles[i]), 48);
      EXPECT_EQ(Width(*tiles[i]->Q("collection-icon-tile")), 48);
    }
    // The second copy of an app carries the suffix "-loop", which keeps element names distinct
    // within the track.
    EXPECT_EQ(tiles.back()->name(),
              c.scrolls ? "collection-app-extra-5-loop" : "collection-app-colorcanvas");
    test->StepSeconds(1.0f);
    // A looping compact row moves 28 units a second; one that fits stays at 0.
    EXPECT_NEAR(view.scrollOffset(), c.scrolls ? 28.0f : 0.0f, 0.6f) << c.apps;
    EXPECT_EQ(Inset(track, ui::kLeft), c.trackLeft) << "slid, not laid out again";
    EXPECT_NEAR(track.translate().x, -view.scrollOffset(), 0.51f);
  }
}

TEST_F(MembershipCollectionViewTest, AMovingRowSlidesItsTilesWithoutLayingThemOutAgain) {
  UseApps(6);
  MembershipCollectionView& view = Show({.size = Look::Size::Compact}, 300, 48);
  ui::Element& track = *view.Q("collection-track");
  int moves = 0;
  // Registered after Show, so the first layout is not counted. The target check leaves out events
  // that come from the tiles.
  track.RegisterCallback(ui::EventType::GeometryChanged, [&](ui::UiEvent& event) {
    if (event.target == &track) ++moves;
  });
  ui::Element& second = *view.Q("collection-app-numberharbor");
  const float startX = second.worldBox().x;
  test->StepSeconds(1.0f);
  EXPECT_EQ(moves, 0);
  const float moved = startX - second.worldBox().x;
  EXPECT_NEAR(moved, view.scrollOffset(), 0.51f);
  // Makes sure the row really moved, since the check above would also hold if both values were 0.
  EXPECT_GT(moved, 20);
  // A tap lands on the tile that is drawn there now.
  const ui::Box box = second.worldBox();
  // The second tile has slid from 60 to about 32 within the strip, so its middle is near 56. In
  // the unmoved layout that point is the gap between the tiles at 0 to 48 and 60 to 108, so a hit
  // test that ignored the slide would open nothing.
  const engine::Vec2 middle{box.x + box.width / 2, box.y + box.height / 2};
  panel->PointerDown(middle);
  panel->PointerUp(middle);
  EXPECT_EQ(opened, std::vector<std::string>{"https://apps.apple.com/app/id1650000002"});
}

TEST_F(MembershipCollectionViewTest, AnAppShowsItsNameWhenThePointerRestsOnIt) {
  const struct {
    const char* what;
    Look look;
    float width, height;
    const char* tile;
    const char* name;
  } cases[] = {
      {"compact row", {.size = Look::Size::Compact}, 300, 48, "collection-app-shapegarden",
       "Shape Garden"},
      {"named row", {.names = Look::Names::Shown}, 600, 100, "collection-app-numberharbor",
       "Number Harbor"},
      {"list", {.form = Look::Form::List}, 320, 300, "collection-app-colorcanvas",
       "Color Canvas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    // Four apps fit in all three looks, so nothing scrolls away from under the resting pointer.
    UseApps(4);
    MembershipCollectionView& view = Show(c.look, c.width, c.height);
    ui::Element* tile = view.Q(c.tile);
    ASSERT_NE(tile, nullptr);
    const ui::Box box = tile->worldBox();
    panel->PointerMove({box.x + box.width / 2, box.y + box.height / 2});
    // Steps just past the tooltip's delay, counted from the pointer move above.
    test->StepSeconds(ui::HoverTooltip::kDelay + 0.1f);
    ASSERT_TRUE(panel->hoverTooltip().shown());
    EXPECT_EQ(panel->hoverTooltip().text(), c.name);
  }
}

TEST_F(MembershipCollectionViewTest, AListCutsANameOrTaglineThatDoesNotFitWithAnEllipsis) {
  MembershipAppCollection collection = CollectionSamples::Published();
  collection.apps[0].name = "Word Meadow by the Winding River";
  collection.apps[1].tagline = "Counting boats, shells and starfish along the harbor wall";
  UseCollection(collection);
  MembershipCollectionView& view = Show({.form = Look::Form::List}, 240, 300);
  panel->Refresh();
  engine::DrawList drawn;
  panel->Draw(drawn);
  const float scale = panel->scale();
  // Quads count y upwards from the bottom of the screen in pixels, while boxes count down from the
  // top in panel units.
  const float screenHeight = static_cast<float>(engine::Screen::height());
  // The width of the text drawn inside a label's box, in panel units.
  const auto drawnWidth = [&](const ui::Label& label) {
    const ui::Box box = label.contentBox();
    float widest = 0;
    // Looks for textured quads that start within 2 units of the label's left edge and whose middle
    // lies within its height, and keeps the widest. At scale 2 on 900 pixels, a quad from y 780 to
    // 820 has its middle at (900 - 800) / 2 = 50 units from the top. The result is 0 when nothing
    // matches.
    for (const engine::DrawQuad& quad : drawn.quads()) {
      if (!quad.texture) continue;
      // Corners 0 and 2 lie opposite each other; taking the minimum and maximum makes their order
      // irrelevant.
      const float left = std::min(quad.corners[0].x, quad.corners[2].x) / scale;
      const float right = std::max(quad.corners[0].x, quad.corners[2].x) / scale;
      const float middle = (screenHeight - (quad.corners[0].y + quad.corners[2].y) / 2) / scale;
      if (left < box.x - 2 || left > box.x + 2) continue;
      if (middle < box.y || middle > box.y + box.height) continue;
      widest = std::max(widest, right - left);
    }
    return widest;
  };
  // Each row has one text that is too long and one that fits, so cutting one label must not affect
  // its neighbour.
  const struct {
    const char* row;
    const char* label;
    bool cut;
  } cases[] = {
      {"collection-app-wordmeadow", "collection-row-name", true},
      {"collection-app-wordmeadow", "collection-row-tagline", false},
      {"collection-app-numberharbor", "collection-row-name", false},
      {"collection-app-numberharbor", "collection-row-tagline", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.label);
    auto* label = view.Q(c.row)->Q<ui::Label>(c.label);
    ASSERT_NE(label, nullptr);
    const float room = label->contentBox().width;
    // Measured without a width limit, this is the room the full text would need.
    const float natural = label->MeasureContent(std::nullopt)->x;
    const float shown = drawnWidth(*label);
    if (c.cut) {
      // Proves the sample text is clearly too long for the label, as otherwise the checks below
      // would say nothing about cutting.
      ASSERT_GT(natural, room + 10);
      EXPECT_LE(shown, room + 0.5f);
      EXPECT_GT(shown, room * 0.6f) << "as much as fits";
    } else {
      ASSERT_LT(natural, room);
      EXPECT_NEAR(shown, natural, 2.0f);
    }
  }
}

TEST_F(MembershipCollectionViewTest, ALoopingRowTakenOffAndPutBackScrollsOnFromWhereItWas) {
  UseApps(6);
  MembershipCollectionView& view = Show({.size = Look::Size::Compact}, 300, 48);
  test->StepSeconds(1.0f);
  const float before = view.scrollOffset();
  // The pointer now owns the view and keeps it alive while it is off the panel, so the reference
  // stays valid until the view is added back.
  std::unique_ptr<ui::Element> away = view.RemoveFromParent();
  test->StepSeconds(1.0f);
  panel->root().Add(std::move(away));
  test->StepSeconds(1.0f);
  // About 28 before and 28 more after the return give 56. Had the row also moved during the second
  // it was away, it would be near 84, well outside the tolerance.
  EXPECT_NEAR(view.scrollOffset(), before + 28.0f, 2.0f) << "not moved while away, moving again";
}

TEST_F(MembershipCollectionViewTest, ANamedRowHasLabelledTilesOfItsOwnPitch) {
  UseApps(4);
  MembershipCollectionView& view = Show({.names = Look::Names::Shown}, 600, 100);
  const std::vector<ui::Element*> tiles = Tiles(view);
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(Width(*tiles[0]), 92);
  EXPECT_EQ(Inset(*tiles[1], ui::kLeft), 110) << "tile 92 and gap 18";
  EXPECT_EQ(Width(*tiles[0]->Q("collection-icon-tile")), 60);
  auto* name = tiles[0]->Q<ui::Label>("collection-app-name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Word Meadow");
  EXPECT_EQ(Height(*name), 34);
  // Four tiles with three gaps take 4 * 110 - 18 = 422 units, so the track starts at (600 - 422) /
  // 2 = 89.
  EXPECT_EQ(Inset(*view.Q("collection-track"), ui::kLeft), (600 - (4 * 110 - 18)) / 2.0f);
}

TEST_F(MembershipCollectionViewTest, AListOfFiveFitsAndAListOfEightLoopsInRowsOf64) {
  struct Case {
    std::size_t apps;
    std::size_t rows;
    float row;
    bool scrolls;
  };
  // Five rows share the height of 300 at 60 each and stand still. Eight do not fit, so the rows
  // take 64 each and every app appears twice, 16 rows in all.
  for (const Case& c : {Case{5, 5, 60, false}, Case{8, 16, 64, true}}) {
    Start();
    UseApps(c.apps);
    MembershipCollectionView& view = Show({.form = Look::Form::List}, 320, 300);
    const std::vector<ui::Element*> rows = Tiles(view);
    ASSERT_EQ(rows.size(), c.rows) << c.apps;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(Inset(*rows[i], ui::kTop), c.row * i);
      EXPECT_EQ(Height(*rows[i]), c.row);
      EXPECT_TRUE(rows[i]->HasClass("collection-row"));
    }
    // The icon leaves 12 units of the row's height free: 48 in a row of 60, 52 in a row of 64.
    EXPECT_EQ(Width(*rows[0]->Q("collection-icon-tile")), c.row - 12);
    EXPECT_EQ(rows[0]->Q<ui::Label>("collection-row-name")->computed().fontSize, 17);
    EXPECT_EQ(rows[0]->Q<ui::Label>("collection-row-tagline")->computed().fontSize, 13);
    // An app without a tagline gets no tagline label at all, not an empty one.
    EXPECT_EQ(rows[3]->Q("collection-row-tagline"), nullptr) << "Color Canvas has none";
    test->StepSeconds(1.0f);
    EXPECT_NEAR(view.scrollOffset(), c.scrolls ? 12.0f : 0.0f, 0.6f) << c.apps;
  }
  // Capacity counts whole rows: 300 / 64 gives 4 for eight apps, and 100 / 64 gives 1. Five apps
  // all fit in 300 because their rows shrink to 60.
  EXPECT_EQ(MembershipCollectionView::ListCapacity(300, 8), 4);
  EXPECT_EQ(MembershipCollectionView::ListCapacity(300, 5), 5);
  EXPECT_EQ(MembershipCollectionView::ListCapacity(100, 8), 1);
  // No apps gives the plain 64 rather than a division by zero. Ten apps would get only 30 each,
  // but the row height is held at 44.
  EXPECT_EQ(MembershipCollectionView::ListRowFor(300, 0), 64);
  EXPECT_EQ(MembershipCollectionView::ListRowFor(300, 10), 44);
}

TEST_F(MembershipCollectionViewTest, ATapHandsOverTheStoreLinkAndAnUnchangedKeyDrawsNothing) {
  UseApps(4);
  MembershipCollectionView& view = Show({.size = Look::Size::Compact}, 300, 48);
  ui::Element* track = view.Q("collection-track");
  ui::Element* shapes = view.Q("collection-app-shapegarden");
  ASSERT_NE(shapes, nullptr);
  const ui::Box box = shapes->worldBox();
  panel->PointerDown({box.x + box.width / 2, box.y + box.height / 2});
  panel->PointerUp({box.x + box.width / 2, box.y + box.height / 2});
  EXPECT_EQ(opened, std::vector<std::string>{"https://apps.apple.com/app/id1650000003"});
  // Called directly, with nothing changed since the first draw. Finding the same track element
  // afterwards shows that the tree was kept.
  view.Render();
  EXPECT_EQ(view.Q("collection-track"), track) << "same size, language and apps";
}

TEST_F(MembershipCollectionViewTest, AnIconThatArrivesAfterTheFirstDrawShowsAtOnce) {
  testing_support::FakeCollectionServer server;
  MembershipAppCollection collection = CollectionSamples::Published();
  // Padding to five makes index 4 the added app. Five compact tiles take 288 of 300, so the row
  // does not loop.
  CollectionSamples::PadTo(collection, 5);
  // An app without a built-in icon.
  MembershipCollectionApp& extra = collection.apps[4];
  extra.iconSha256 = server.AddIcon(CollectionSamples::Png(48, 0x884EA0FF));
  server.Publish(collection);
  // The cache and the server hold the same collection, so only the icon is still to come.
  UseCollection(collection);
  server.Connect();
  // Set before Show, so the icon's request stays open until Release and the letter can be checked
  // first.
  server.SetAnswer(testing_support::FakeCollectionServer::IconPath(extra.iconSha256),
                   testing_support::FakeCollectionServer::Answer::Slow);
  MembershipCollectionView& view = Show({.size = Look::Size::Compact}, 300, 48);
  ui::Element* tile = view.Q("collection-app-extra-4");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->Q("collection-icon-image"), nullptr) << "the first letter while it loads";
  ASSERT_NE(tile->Q<ui::Label>("collection-icon-letter"), nullptr);
  EXPECT_EQ(tile->Q<ui::Label>("collection-icon-letter")->text(), "E");
  server.Release();
  ASSERT_TRUE(
      testing_support::StepUntil(*test, [] { return !MembershipCollectionRuntime::Refreshing(); }));
  // One more step after the refresh has ended lets the view take up the new icon.
  test->Step();
  // The tile is looked up again because drawing the icon may have replaced the elements found
  // earlier.
  auto* image = view.Q("collection-app-extra-4")->Q<ui::ImageElement>("collection-icon-image");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->texture()->width(), 48);
}

}  // namespace
