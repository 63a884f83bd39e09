/*
 * Plays the matching game with a scripted finger and checks what it shows, plays, counts and
 * reports. A MatchSession stores the direction, opens the scene and reads the control's fields to
 * learn which of two choices is right and where the slot lies. The usual path is to wait until the
 * question unlocks, carry a choice onto the slot or beside it, and then look at the count, the
 * lock and the marks. Time moves on by stepped frames, so the timed checks depend on the seconds
 * stepped before them. Two tests call static functions of the control with plain angles instead.
 */
#include "games/match_the_clock/digital_to_analog_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/music/central_bgm_control.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/render/text.h"
#include "games/match_the_clock/blink_effect.h"
#include "games/match_the_clock/match_the_clock_game.h"
#include "games/match_the_clock/match_the_clock_scene.h"
#include "services/player/game_user_manager.h"
#include "support/game_session.h"

namespace {

using engine::GameObject;
using Control = DigitalToAnalogControl;

// The fixed default seed makes the drawn questions repeat from run to run; tests that need other
// questions pass their own.
class MatchSession : public testing_support::GameSession {
 public:
  // `direction` is what the lobby stores; none leaves the preference missing.
  explicit MatchSession(std::optional<int> direction, ClockMode mode = ClockMode::AMPMNormal,
                        std::int32_t level = 0, std::uint32_t seed = 1234)
      : testing_support::GameSession(mode, level, "en", seed) {
    // Must come before Open. Without a value nothing is written, so the control falls back on its
    // own default, which one test relies on.
    if (direction) engine::Prefs::SetInt(Control::kDirectionKey, *direction);
    Open(kMatchTheClockSceneName);
    control = ControlOf<Control>();
  }

  // The lock is on until a question is ready, and again from a right drop until the next one. A
  // wrong or missed drop leaves it off.
  bool QuestionOpen() const { return !control->lockCheck; }
  // Returns at once if the question is already open, and gives up after 1800 frames, so callers
  // assert the result.
  bool WaitForOpenQuestion() {
    for (int frame = 0; frame < 60 * 30 && !QuestionOpen(); ++frame) test.Step();
    return QuestionOpen();
  }

  // Each parent holds several clock designs, and selectedClockIndex tells which child is in play.
  // Choices count from 0 while the fields count from 1: choice 0 is under choice_1.
  GameObject& Choice(int choice) const {
    GameObject* parent = (choice == 0 ? control->choice_1 : control->choice_2).get();
    return *parent->GetChild(control->selectedClockIndex[static_cast<std::size_t>(choice)]);
  }
  // Is 0 or 1, so 1 - RightChoice() is the wrong choice.
  int RightChoice() const { return control->correctClockIndex; }

  // Picks a choice up with the finger, carries it to `to` and lets go.
  void Carry(int choice, engine::Vec3 to) {
    // Read once before the press, because the clock follows the finger afterwards and its position
    // would no longer be the start.
    const engine::Vec3 from = Choice(choice).transform().position();
    pointer.Down(ScreenOf(from));
    // The press gets two frames to take hold of the clock before the finger slides away from it.
    test.Step(2);
    constexpr int kMoves = 10;
    // Starts at 1 because the finger is already at `from`; i = 5 is halfway and i = 10 lands
    // exactly on `to`. The cast matters: with whole numbers i / kMoves would stay 0 until the last
    // move.
    for (int i = 1; i <= kMoves; ++i) {
      pointer.Move(ScreenOf(from + (to - from) * (static_cast<float>(i) / kMoves)));
      test.Step();
    }
    pointer.Up(ScreenOf(to));
    // Lets the drop be handled, so callers can check its outcome right after Carry returns.
    test.Step();
  }
  engine::Vec3 Slot() const { return control->answerPlace->transform().position(); }
  // Digital clocks write their digits in Text components and analogue ones have none, so finding
  // one tells the kinds apart.
  static bool Digital(const GameObject& design) {
    return design.GetComponentInChildren<engine::Text>() != nullptr;
  }
  // Looked up on each call, since the index belongs to the current question.
  GameObject& Question() const {
    return *control->questParent->GetChild(control->randomQuestClockIndex);
  }
  // The four digits of an active digital question, as the child reads them.
  std::string QuestionDigits() const {
    std::string digits;
    // Relies on children 0 to 3 being the digits in reading order: a quarter past three comes back
    // as "0315", without a colon.
    for (int digit = 0; digit < Control::kDigits; ++digit)
      digits += Question().GetChild(digit)->GetComponent<engine::Text>()->text();
    return digits;
  }
  // 4.2 units below the slot, which is far enough for a drop not to count as an answer.
  engine::Vec3 OffTheSlot() const { return Slot() + engine::Vec3{0, -4.2f, 0}; }

  // Set once in the constructor and not renewed when a test opens a scene again, so do not go
  // through it after that.
  Control* control = nullptr;
};

TEST(MatchTheClockTest, TheGameLoopsItsOwnMusicInsteadOfTheMainMusic) {
  MatchSession game(0);
  CentralBGMControl* music = CentralControl::Instance()->CentralBGM();
  ASSERT_NE(music, nullptr);
  music->SetEnabled(true);  // as the splash does on its way to the lobby
  game.test.Step();
  // The constructor has already opened the scene once, before the music was enabled, so it is
  // opened again for the checks below.
  game.Open(kMatchTheClockSceneName);
  ASSERT_TRUE(music->gameAudio);
  ASSERT_TRUE(music->gameAudio->clip);
  EXPECT_EQ(music->gameAudio->clip->name(), "Match");
  EXPECT_TRUE(music->gameAudio->isPlaying());
  EXPECT_TRUE(music->gameAudio->loop);
}

TEST(MatchTheClockTest, TheDirectionComesFromTheLobbysPreferenceAndDefaultsToAnAnalogueQuestion) {
  // Read the flag by its effect: isDigToAnalog is true for a stored 0 or a missing preference, and
  // then the question is analogue and the choices are digital. A stored 1 turns both round.
  struct Case {
    std::optional<int> stored;
    bool digToAnalog;
    const char* name;
  };
  for (const Case& c :
       {Case{std::nullopt, true, "Time_DigitalToAnalog"}, Case{0, true, "Time_DigitalToAnalog"},
        Case{1, false, "Time_AnalogToDigital"}}) {
    MatchSession game(c.stored);
    EXPECT_EQ(game.control->isDigToAnalog, c.digToAnalog);
    const auto& events = game.analytics->events;
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const auto& event) {
      // The event name is compared first, so events of other kinds are not asked for a parameter
      // they may lack; at() throws on a missing key.
      return event.name == "GameStart" && event.parameters.at("GameName") == c.name;
    })) << c.name;
    // Only an analogue question ticks while its hands run.
    game.test.StepSeconds(1.1f);
    // Confirms that 1.1 seconds falls within the run of the hands; once they have stopped, a
    // silent tick would prove nothing.
    ASSERT_TRUE(game.control->clock.isAnimating());
    EXPECT_EQ(game.control->audioSource[Control::kTickSlot]->isPlaying(), c.digToAnalog);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    // The choices are of the other kind than the question.
    const bool digitalChoice = game.Choice(0).GetComponentInChildren<engine::Text>() != nullptr;
    EXPECT_EQ(digitalChoice, c.digToAnalog);
  }
}

// Each lobby card opens the game its picture and label show.
TEST(MatchTheClockTest, EachLobbyCardAsksWithTheKindOfClockItsPictureStartsFrom) {
  struct Case {
    const GameEntry& card;
    const char* picture;
    bool digitalQuestion;
  };
  for (const Case& c : {Case{kDigitalToAnalogGame, "Lobby/game_digital_to_analog", true},
                        Case{kAnalogToDigitalGame, "Lobby/game_analog_to_digital", false}}) {
    SCOPED_TRACE(c.picture);
    ASSERT_EQ(c.card.picture, c.picture);
    // The direction is optional on a card, so it is asserted before it is dereferenced for the
    // session.
    ASSERT_TRUE(c.card.matchDirection);
    MatchSession game(*c.card.matchDirection);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    EXPECT_EQ(MatchSession::Digital(game.Question()), c.digitalQuestion);
    EXPECT_EQ(MatchSession::Digital(game.Choice(0)), !c.digitalQuestion);
    EXPECT_EQ(MatchSession::Digital(game.Choice(1)), !c.digitalQuestion);
  }
}

TEST(MatchTheClockTest, ADigitalQuestionNeverReadsMidnightWhileItsTimeIsHidden) {
  MatchSession game(1, ClockMode::AMPMNormal, 0, 7);
  for (int question = 0; question < 3; ++question) {
    while (!game.QuestionOpen()) {
      // questParent can still be unset in the first frames, and a design is read only while it is
      // active. The check runs before every step, so even one frame showing "0000" fails.
      if (game.control->questParent && game.Question().activeInHierarchy()) {
        ASSERT_NE(game.QuestionDigits(), "0000") << "question " << question;
      }
      game.test.Step();
    }
    EXPECT_EQ(game.QuestionDigits().size(), 4u);
    // The right drop locks the question again, which makes the inner loop run for the next one.
    game.Carry(game.RightChoice(), game.Slot());
    game.test.Step();
  }
}

TEST(MatchTheClockTest, AWrongDropShowsTheCrossOverTheClockThatWentBack) {
  MatchSession game(0);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  GameObject& mark = *game.control->wrongMark;
  EXPECT_FALSE(mark.activeSelf());
  const int wrongChoice = 1 - game.RightChoice();
  game.Carry(wrongChoice, game.Slot());
  ASSERT_TRUE(mark.activeInHierarchy());
  // Only the place on the screen plane counts, so depth is dropped before the distance is
  // measured. The choice is back at its start by now, so the cross must lie there and not on the
  // slot.
  EXPECT_LT((mark.transform().position() - game.Choice(wrongChoice).transform().position())
                .xy()
                .Length(),
            0.01f);
  const auto& effect = game.control->audioSource[Control::kWrongDropSlot];
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_EQ(effect->clip->name(), "WrongAnswer");
  game.test.StepSeconds(1.1f);
  EXPECT_FALSE(mark.activeSelf());
  // The right drop after it shows no cross.
  game.Carry(game.RightChoice(), game.Slot());
  EXPECT_FALSE(mark.activeSelf());
  // A count of 1 also shows that the wrong drop before it added nothing.
  EXPECT_EQ(CompleteCountOf<Control>(), 1);
}

TEST(MatchTheClockTest, TheSoundOfTheTimeOfDayFollowsTheDialAngle) {
  struct Case {
    float dial;
    int slot;
  };
  // The cases sit close to the borders: 75 is already day and 74.75 still night, 279.5 is still
  // day and 280 is night again. Exactly 0 has a slot of its own, although the angles around it are
  // night.
  for (const Case& c : {Case{75.0f, Control::kDaySlot}, Case{74.75f, Control::kNightSlot},
                        Case{279.5f, Control::kDaySlot}, Case{280.0f, Control::kNightSlot},
                        Case{0.0f, Control::kMidnightSlot}, Case{180.0f, Control::kDaySlot},
                        Case{30.0f, Control::kNightSlot}}) {
    EXPECT_EQ(Control::TimeOfDaySlot(c.dial), c.slot) << c.dial;
  }
}

TEST(MatchTheClockTest, DigitalClocksWriteTheHourInTheChildsMode) {
  struct Case {
    float hourAngle;
    bool pm;
    ClockMode mode;
    const char* text;
  };
  // An hour is 30 degrees, and pm adds twelve in 24-hour mode: 90 gives 3 + 12 = 15. An angle
  // beyond one turn wraps, so 450 reads as 90, or "03". In a twelve-hour mode hour 0 is written as
  // 12.
  for (const Case& c :
       {Case{0, false, ClockMode::_24Hour, "00"}, Case{0, true, ClockMode::_24Hour, "12"},
        Case{90, true, ClockMode::_24Hour, "15"}, Case{450, false, ClockMode::_24Hour, "03"},
        Case{0, true, ClockMode::AMPMNormal, "12"}, Case{330, true, ClockMode::AMPMSimple, "11"}}) {
    EXPECT_EQ(Control::DigitalHour(c.hourAngle, c.pm, c.mode), c.text) << c.hourAngle;
  }
}

TEST(MatchTheClockTest, TheRightClockDroppedOnTheSlotIsRightAndTheNextQuestionFollows) {
  for (int direction : {0, 1}) {
    SCOPED_TRACE(direction);
    MatchSession game(direction);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    // Copied before the drop, because the control's field may change with the next question.
    const std::string right = game.control->correctClockName;
    game.Carry(game.RightChoice(), game.Slot());
    EXPECT_EQ(CompleteCountOf<Control>(), 1);
    EXPECT_TRUE(game.control->lockCheck);
    EXPECT_TRUE(game.control->blinkEffect->running());
    // The dropped clock does not stay on the slot itself: it is hidden, and the child of ansParent
    // with the same name is shown in its place.
    GameObject* shown = game.control->ansParent->FindChild(right);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(game.Choice(game.RightChoice()).activeSelf());
    game.test.StepSeconds(2.1f);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(game.control->blinkEffect->running());
    ASSERT_TRUE(game.WaitForOpenQuestion());
  }
}

TEST(MatchTheClockTest, TheRightClockDroppedOffTheSlotOrTheWrongOneOnItGoesBack) {
  MatchSession game(0);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  game.Carry(game.RightChoice(), game.OffTheSlot());
  EXPECT_EQ(CompleteCountOf<Control>(), 0);
  EXPECT_TRUE(game.Choice(game.RightChoice()).activeSelf());
  EXPECT_FALSE(game.control->lockCheck);

  // A missed drop leaves the question open, so the second carry works on the same question without
  // waiting.
  game.Carry(1 - game.RightChoice(), game.Slot());
  EXPECT_EQ(CompleteCountOf<Control>(), 0);
  EXPECT_TRUE(game.Choice(1 - game.RightChoice()).activeSelf());
  EXPECT_TRUE(game.control->audioSource[Control::kWrongDropSlot]->isPlaying());
  EXPECT_FALSE(game.control->playerClock);
}

TEST(MatchTheClockTest, TheWrongChoiceNeverShowsTheRightTime) {
  for (ClockMode mode : {ClockMode::_24Hour, ClockMode::AMPMNormal, ClockMode::AMPMSimple}) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      MatchSession game(0, mode, 0, seed);
      for (int question = 0; question < 3; ++question) {
        ASSERT_TRUE(game.WaitForOpenQuestion());
        // Hour and minute texts are joined, so a difference in either is enough. The wrong minutes
        // are "00", so when the right time is also on the hour the hours must differ: "0300"
        // against "0500".
        EXPECT_NE(game.control->hourTxt2 + game.control->minTxt2,
                  game.control->hourTxt + game.control->minTxt);
        EXPECT_EQ(game.control->minTxt2, "00");
        game.Carry(game.RightChoice(), game.Slot());
        game.test.StepSeconds(1.0f);
      }
    }
  }
}

TEST(MatchTheClockTest, TheHintLoopsFromTheRightChoiceUntilTheFirstPickUp) {
  MatchSession game(0);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  GameObject& hint = *game.control->hintHand;
  // The hand is sampled twice on its way: 0.6 seconds after the question opens it is near the
  // right choice, and 0.9 seconds later it is near the slot.
  game.test.StepSeconds(0.6f);
  ASSERT_TRUE(hint.activeSelf());
  const engine::Vec3 start = game.Choice(game.RightChoice()).transform().position();
  EXPECT_LT((hint.transform().position() - start).xy().Length(), 1.0f);
  game.test.StepSeconds(0.9f);
  EXPECT_LT((hint.transform().position() - game.Slot()).xy().Length(), 1.0f);
  // Picking up the wrong choice and missing the slot is enough to end the hint; it need not be an
  // answer. The three seconds after it leave time for another loop to show if one were still due.
  game.Carry(1 - game.RightChoice(), game.OffTheSlot());
  EXPECT_FALSE(hint.activeSelf());
  game.test.StepSeconds(3.0f);
  EXPECT_FALSE(hint.activeSelf());
}

TEST(MatchTheClockTest, TheThirdRightDropAsksForAGiftStepAndHomeResetsTheCount) {
  MatchSession game(1);
  for (int question = 0; question < 3; ++question) {
    ASSERT_TRUE(game.WaitForOpenQuestion());
    game.Carry(game.RightChoice(), game.Slot());
  }
  // The third right drop takes the count from 2 back to 0, never leaving a 3 to be read here.
  EXPECT_EQ(CompleteCountOf<Control>(), 0);
  game.test.StepSeconds(1.5f);
  EXPECT_TRUE(RewardControl::SceneLock());
  // The next question waits while the gift meter holds the screen.
  EXPECT_TRUE(game.control->lockCheck);
  EXPECT_EQ(GameUserManager::Player().giftProgress, 1);
  // Gives the gift meter time to finish and release the screen, without which no question would
  // open.
  game.test.StepSeconds(8.0f);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  game.Carry(game.RightChoice(), game.Slot());
  EXPECT_EQ(CompleteCountOf<Control>(), 1);
  game.Tap("Canvas/HomeButton");
  EXPECT_TRUE(game.test.StepUntilScene("MainScene"));
  // The count is read by control type and not through an object, so it can still be asked for
  // after the game's scene has gone.
  EXPECT_EQ(CompleteCountOf<Control>(), 0);
}

}  // namespace
