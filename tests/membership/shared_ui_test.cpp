#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/platform/prefs.h"
#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/painter_2d.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/screen_facts.h"
#include "engine/uitk/style_sheet.h"
#include "membership/shared_ui/membership_haptics.h"
#include "membership/shared_ui/membership_keyboard.h"
#include "membership/shared_ui/membership_safe_area.h"
#include "membership/shared_ui/membership_settings_icon.h"
#include "membership/shared_ui/membership_sound_switch.h"
#include "support/test_runtime.h"

using engine::uitk::Box;
using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::Painter2D;
using engine::uitk::Panel;

namespace {

TEST(MembershipSafeArea, InsetsSymmetricallyWithAndroidRoom) {
  struct Case {
    engine::Rect area;
    float width, height, scale;
    bool android;
    engine::Rect expected;
  } cases[] = {
      {{0, 0, 1000, 2000}, 1000, 2000, 2, true, {0, 0, 1000, 2000}},
      {{0, 0, 1000, 1100}, 1000, 1100, 2, true, {80, 0, 840, 1100}},  // near-square
      {{30, 10, 940, 1900}, 1000, 2000, 2, true, {78, 10, 844, 1900}},
      {{30, 10, 940, 1900}, 1000, 2000, 2, false, {30, 10, 940, 1900}},
      {{0, 0, 990, 800}, 1000, 800, 1, false, {10, 0, 980, 800}},  // the wider side wins
      {{0, 0, 1000, 1000}, 1000, 1000, 1, false, {0, 0, 1000, 1000}},  // square, desktop
      {{600, 0, 10, 100}, 1000, 100, 1, false, {600, 0, 1, 100}},  // width raised to 1
  };
  for (const Case& c : cases) {
    engine::Rect got = MembershipSafeArea::Symmetric(c.area, c.width, c.height, c.scale, c.android);
    EXPECT_EQ(got, c.expected) << c.area.x << " " << c.width << "x" << c.height;
  }
  EXPECT_TRUE(MembershipSafeArea::IsNearSquare(1000, 1249));
  EXPECT_FALSE(MembershipSafeArea::IsNearSquare(1000, 1250));
  EXPECT_FALSE(MembershipSafeArea::IsNearSquare(0, 0));
  EXPECT_FALSE(MembershipSafeArea::OnAndroid());
}

TEST(MembershipKeyboard, ReadsTheKeyboardAreaAndNothingWithoutOne) {
  testing_support::TestRuntime test;
  EXPECT_EQ(MembershipKeyboard::Height(), 0);
  engine::uitk::ScreenFacts::SetKeyboardArea(engine::Rect{0, 0, 1080, 700});
  EXPECT_EQ(MembershipKeyboard::Height(), 700);
}

class MembershipHapticsTest : public ::testing::Test {
 protected:
  MembershipHapticsTest() {
    engine::Screen::SetSize(800, 600);
    panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
    card = panel->root().Add<Element>("card");
    card->inlineStyle().width = engine::uitk::Length::Px(400);
    button = card->Add<Button>("", "ok");
    label = button->Add<engine::uitk::Label>("OK", "label");
  }
  // Clicks `e` at `depth` below its top edge.
  void Click(Element* e, float depth = 1) {
    panel->Refresh();
    Box box = e->worldBox();
    engine::Vec2 at{box.x + 1, box.y + depth};
    panel->PointerDown(at);
    panel->PointerUp(at);
  }

  testing_support::TestRuntime test;
  Panel* panel;
  Element* card;
  Button* button;
  Element* label;
};

TEST_F(MembershipHapticsTest, TapsForTheNearestButtonOnceAnAttachment) {
  MembershipHaptics::Attach(card);
  MembershipHaptics::Attach(card);
  EXPECT_TRUE(card->HasClass("jx-haptics"));
  Click(label);
  EXPECT_EQ(MembershipHaptics::playedForTesting(), 1);
  card->inlineStyle().height = engine::uitk::Length::Px(300);
  Click(card, 250);  // no button on the way up
  EXPECT_EQ(MembershipHaptics::playedForTesting(), 1);
}

TEST_F(MembershipHapticsTest, ADisabledOrOwnFeedbackButtonStopsTheSearch) {
  auto* outer = card->Add<Button>("", "outer");
  auto* inner = outer->Add<Button>("", "inner");
  outer->inlineStyle().height = engine::uitk::Length::Px(60);
  inner->inlineStyle().height = engine::uitk::Length::Px(20);
  MembershipHaptics::Attach(card);
  inner->AddClass("jx-own-haptic");
  Click(inner);
  button->SetEnabled(false);
  Click(label);
  EXPECT_EQ(MembershipHaptics::playedForTesting(), 0);
  // Trickle-down: the tap comes before the button's own click handler.
  int playedAtClick = -1;
  outer->Clicked.Connect([&] { playedAtClick = MembershipHaptics::playedForTesting(); });
  Click(outer, 50);
  EXPECT_EQ(playedAtClick, 1);
}

TEST(MembershipSettingsIcon, StrokeWidthsFollowTheContentWidth) {
  const std::pair<float, float> cases[] = {{24, 1.7f}, {12, 1.0f}, {48, 3.4f}};
  for (auto [size, width] : cases) {
    Painter2D painter;
    MembershipSettingsIcon::Draw("sound", painter, {0, 0, size, size}, engine::Color::White());
    ASSERT_EQ(painter.strokes().size(), 3u);
    for (const auto& stroke : painter.strokes()) EXPECT_FLOAT_EQ(stroke.lineWidth, width) << size;
  }
}

TEST(MembershipSettingsIcon, StretchesToTheContentBoxInItsTextColour) {
  Painter2D painter;
  engine::Color red{1, 0, 0, 1};
  MembershipSettingsIcon::Draw("close", painter, {100, 50, 48, 24}, red);
  ASSERT_EQ(painter.strokes().size(), 2u);
  const auto& first = painter.strokes()[0];
  const auto& second = painter.strokes()[1];
  EXPECT_EQ(first.points, (std::vector<engine::Vec2>{{112, 56}, {136, 68}}));
  EXPECT_EQ(second.points, (std::vector<engine::Vec2>{{136, 56}, {112, 68}}));
  EXPECT_FLOAT_EQ(first.lineWidth, 3.4f);
  EXPECT_EQ(first.color, red);
}

TEST(MembershipSettingsIcon, EllipsesAndStarsAreClosedPolylines) {
  Painter2D help;
  MembershipSettingsIcon::Draw("help", help, {0, 0, 24, 24}, engine::Color::Black());
  ASSERT_EQ(help.strokes().size(), 3u);
  const auto& ring = help.strokes()[0].points;
  ASSERT_EQ(ring.size(), 33u);
  EXPECT_NEAR(ring.front().x, 21, 1e-4);
  EXPECT_NEAR(ring.front().y, 12, 1e-4);
  EXPECT_NEAR(ring.back().x, 21, 1e-4);
  EXPECT_NEAR(ring[8].y, 21, 1e-4);  // a quarter turn down, y grows downwards
  Painter2D star;
  MembershipSettingsIcon::Draw("star", star, {0, 0, 24, 24}, engine::Color::Black());
  ASSERT_EQ(star.strokes().size(), 1u);
  ASSERT_EQ(star.strokes()[0].points.size(), 11u);
  EXPECT_NEAR(star.strokes()[0].points[0].x, 12, 1e-4);
  EXPECT_NEAR(star.strokes()[0].points[0].y, 2, 1e-4);
  EXPECT_NEAR(star.strokes()[0].points[10].y, 2, 1e-4);
}

TEST(MembershipSettingsIcon, UnknownNamesDrawTheDefaultGlyph) {
  for (const char* name : {"Sound", "", "settings", "nothing"}) {
    Painter2D painter;
    MembershipSettingsIcon::Draw(name, painter, {0, 0, 24, 24}, engine::Color::Black());
    ASSERT_EQ(painter.strokes().size(), 6u) << name;
    EXPECT_EQ(painter.strokes()[0].points, (std::vector<engine::Vec2>{{4, 6}, {20, 6}})) << name;
  }
  Painter2D grid;
  MembershipSettingsIcon::Draw("grid", grid, {0, 0, 24, 24}, engine::Color::Black());
  EXPECT_EQ(grid.strokes().size(), 4u);
}

TEST(MembershipSettingsIcon, IgnoresPickingAndRepaintsInANewTextColour) {
  testing_support::TestRuntime test;
  engine::Screen::SetSize(800, 600);
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
  engine::uitk::Theme theme;
  theme.Add(engine::uitk::StyleSheet::Parse(
      ".jx-icon { width: 24px; height: 24px; color: #ffffff; } Button:disabled .jx-icon { color: #808080; }"));
  panel->SetTheme(std::move(theme));
  auto* button = panel->root().Add<Button>("", "sound-button");
  auto* icon = button->Add<MembershipSettingsIcon>("sound");
  EXPECT_TRUE(icon->HasClass("jx-icon"));
  panel->Refresh();
  EXPECT_EQ(panel->Pick({5, 5}), button);
  engine::DrawList list;
  panel->Draw(list);
  ASSERT_FALSE(panel->quads().empty());
  EXPECT_EQ(panel->quads().back().tint, engine::Color::White());
  int repaints = panel->repaintCount();
  panel->Draw(list);
  EXPECT_EQ(panel->repaintCount(), repaints);  // nothing changed, nothing repainted
  button->SetEnabled(false);
  panel->Draw(list);
  EXPECT_EQ(panel->repaintCount(), repaints + 1);
  EXPECT_NEAR(panel->quads().back().tint.r, 0x80 / 255.0f, 1e-6);
}

class MembershipSoundSwitchTest : public ::testing::Test {
 protected:
  engine::AudioSource* Source(const char* name, bool muted = false) {
    auto* source = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->mute = muted;
    return source;
  }
  testing_support::TestRuntime test;
};

TEST_F(MembershipSoundSwitchTest, MutesEffectsNeverMusicAndRestoresEachFlag) {
  auto* music = Source("Music");
  auto* effect = Source("Effect");
  auto* quiet = Source("AlreadyMuted", true);
  auto* holder = engine::GameObject::Create("Holder");
  MembershipSoundSwitch::Install(&holder->transform(), [music](const engine::AudioSource& s) { return &s == music; });
  ASSERT_NE(holder->transform().Find("PellmoorSoundSwitch"), nullptr);
  EXPECT_TRUE(MembershipSoundSwitch::Enabled());
  MembershipSoundSwitch::SetEnabled(false);
  EXPECT_EQ(engine::Prefs::GetInt(MembershipSoundSwitch::kPreferenceKey, 1), 0);
  test.Step();
  EXPECT_FALSE(music->mute);
  EXPECT_TRUE(effect->mute);
  EXPECT_TRUE(quiet->mute);
  auto* late = Source("AddedDuringPlay");
  test.Step();
  EXPECT_TRUE(late->mute);
  engine::GameObject::Destroy(&late->gameObject());
  test.Step();
  MembershipSoundSwitch::SetEnabled(true);
  test.Step();
  EXPECT_FALSE(effect->mute);
  EXPECT_TRUE(quiet->mute);
}

TEST_F(MembershipSoundSwitchTest, RestoresWhenTheSwitchIsDestroyed) {
  auto* effect = Source("Effect");
  auto* holder = engine::GameObject::Create("Holder");
  MembershipSoundSwitch::Install(&holder->transform(), {});
  MembershipSoundSwitch::SetEnabled(false);
  test.Step();
  ASSERT_TRUE(effect->mute);
  engine::GameObject::Destroy(holder);
  test.Step();
  EXPECT_FALSE(effect->mute);
}

}  // namespace
