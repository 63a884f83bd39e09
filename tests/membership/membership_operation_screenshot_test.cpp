#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "membership/accounts/membership_text.h"
#include "membership/operation/membership_operation_view.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

enum class Shows { Working, Message, Choice };

struct Shot {
  int width, height;
  const char* language;
  Shows shows;
  const char* name;
};

// Where the pictures go: a temp folder, or HORLUNE_SHOTS to keep them for a look.
std::filesystem::path ShotFolder(const testing_support::TempFolder& temp) {
  const char* keep = std::getenv("HORLUNE_SHOTS");
  return keep ? std::filesystem::path(keep) : temp.path();
}

// A bright screen below the overlay, so the dimming shows.
void Background() {
  auto* panel = engine::GameObject::Create("Below")->AddComponent<engine::uitk::Panel>();
  panel->SetSortingOrder(100);
  engine::uitk::Element& root = panel->root();
  root.inlineStyle().flexGrow = 1;
  root.inlineStyle().backgroundColor = engine::Color::Hex(0x8fd3f4);
  root.inlineStyle().flexDirection = engine::uitk::FlexDirection::Row;
  for (unsigned colour : {0xffcf56u, 0x7bd389u, 0xff8a80u}) {
    auto* block = root.Add<engine::uitk::Element>();
    block->inlineStyle().flexGrow = 1;
    block->inlineStyle().margin = {engine::uitk::Length::Px(40), engine::uitk::Length::Px(20),
                                   engine::uitk::Length::Px(40), engine::uitk::Length::Px(20)};
    block->inlineStyle().backgroundColor = engine::Color::Hex(colour);
  }
}

class MembershipOperationScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(MembershipOperationScreenshot, FitsTheCardOnTheScreen) {
  const Shot& shot = GetParam();
  testing_support::TestRuntime test;
  testing_support::TempFolder temp;
  auto& backend = engine::HeadlessBackend::Install(test.runtime(), {shot.width, shot.height});
  MembershipText::SetLanguage(shot.language);
  Background();
  engine::GameObject* owner = engine::GameObject::Create("Owner");
  switch (shot.shows) {
    case Shows::Working:
      MembershipOperationView::Begin(
          owner, "Connecting your account",
          "We're securely updating your Pellmoor + account. Please keep the app open.",
          OnlyIfIdle::No);
      break;
    case Shows::Message:
      MembershipOperationView::ShowMessage(
          owner, MembershipOperationMessage::ForError("parent_account_not_found"));
      break;
    case Shows::Choice:
      MembershipOperationView::ShowChoice(
          owner,
          MembershipOperationMessage(
              "This email already has an account",
              "Sign in with that email, or use Forgot password to recover your account.",
              "Sign in"),
          [] {}, "Use another email");
      break;
  }
  test.Step(1, 0.5f);

  std::filesystem::path file =
      ShotFolder(temp) / (std::string("operation_") + shot.name + "_" + shot.language + "_" +
                          std::to_string(shot.width) + "x" + std::to_string(shot.height) + ".png");
  ASSERT_TRUE(backend.SaveScreenshot(file));
  SDL_Surface* image = IMG_Load(file.c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, shot.width);
  EXPECT_EQ(image->h, shot.height);
  SDL_FreeSurface(image);

  const MembershipOperationCard& card = MembershipOperationView::Instance()->card();
  engine::Vec2 size = MembershipOperationView::Instance()->panel().size();
  engine::uitk::Box box = card.card->worldBox();
  EXPECT_GE(box.x, 0);
  EXPECT_GE(box.y, 0);
  EXPECT_LE(box.x + box.width, size.x + 0.01f);
  EXPECT_LE(box.y + box.height, size.y + 0.01f);
  // The card lies inside the screen, and every text wraps inside its own box.
  const engine::uitk::Label* texts[] = {card.title, card.body, card.hint, card.acknowledge,
                                        card.notNow};
  for (const engine::uitk::Label* text : texts) {
    if (!text->displayed()) continue;
    engine::uitk::Box inner = text->contentBox();
    EXPECT_LE(inner.x + inner.width, box.x + box.width);
    std::optional<engine::Vec2> drawn = text->MeasureContent(inner.width);
    ASSERT_TRUE(drawn);
    EXPECT_LE(drawn->x, inner.width + 0.5f) << text->text();
    EXPECT_LE(drawn->y, inner.height + 0.5f) << text->text();
  }
  engine::ProcessState::ResetAll();
}

INSTANTIATE_TEST_SUITE_P(States, MembershipOperationScreenshot,
                         ::testing::Values(Shot{1600, 900, "en", Shows::Working, "working"},
                                           Shot{1600, 900, "en", Shows::Message, "message"},
                                           Shot{1600, 900, "en", Shows::Choice, "choice"},
                                           Shot{1080, 2340, "en", Shows::Working, "working"},
                                           Shot{1080, 2340, "en", Shows::Message, "message"},
                                           Shot{1080, 2340, "en", Shows::Choice, "choice"},
                                           Shot{1600, 900, "ja", Shows::Working, "working"},
                                           Shot{1600, 900, "ja", Shows::Message, "message"},
                                           Shot{1600, 900, "ja", Shows::Choice, "choice"},
                                           Shot{1080, 2340, "ja", Shows::Working, "working"},
                                           Shot{1080, 2340, "ja", Shows::Message, "message"},
                                           Shot{1080, 2340, "ja", Shows::Choice, "choice"},
                                           Shot{1000, 1000, "de", Shows::Message, "message"},
                                           Shot{2400, 1000, "fr", Shows::Message, "message"},
                                           Shot{1000, 1000, "zh-Hant", Shows::Working, "working"},
                                           Shot{2400, 1000, "zh-Hans", Shows::Choice, "choice"}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           const Shot& shot = info.param;
                           std::string language = shot.language;
                           std::replace(language.begin(), language.end(), '-', '_');
                           return std::string(shot.name) + "_" + language + "_" +
                                  std::to_string(shot.width) + "x" + std::to_string(shot.height);
                         });

}  // namespace
