/*
 * Checks the game in which a child reads a clock and sets hour, minute and, in one mode, half of
 * the day on drum wheels. TellSession opens the scene in a given clock mode and turns the wheels
 * with simulated swipes; TurnAndLetGo calls the drag handlers directly where an exact distance
 * matters. An answer can be given once the lock is open and the clock has stopped travelling. The
 * tests then compare what the wheels show, what the control reads from them and how the check
 * button judges it.
 */
#include "games/tell_the_time/tell_the_time_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/reward/reward_control.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/render/rect_mask_2d.h"
#include "engine/render/text.h"
#include "games/tell_the_time/tell_the_time_scene.h"
#include "services/player/game_user_manager.h"
#include "support/game_session.h"

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr int kHour = ClockFaceModel::kHour;
constexpr int kMinute = ClockFaceModel::kMinute;
// Indexed by the control's wheel constants, so the order must stay hour, minute, half of the day.
constexpr const char* kWheelPaths[] = {"Canvas/AnswerCard/Wheels/WheelSet/HourWheel",
                                       "Canvas/AnswerCard/Wheels/WheelSet/MinuteWheel",
                                       "Canvas/AnswerCard/Wheels/WheelSet/AmPmWheel"};

// Adds finger gestures on the wheels to the shared game session. Helpers that answer read the time
// from the clock itself, so a test need not know which time was drawn.
class TellSession : public testing_support::GameSession {
 public:
  explicit TellSession(ClockMode mode, std::int32_t level = 0, std::uint32_t seed = 1234)
      : testing_support::GameSession(mode, level, "en", seed) {
    Open(kTellTheTimeSceneName);
    control = ControlOf<TimeTellControl>();
  }

  // Both conditions are needed: the lock guards the check, while a clock that is still travelling
  // does not yet show the time to be answered.
  bool QuestionOpen() const { return !control->lockCheck && !control->clock.isAnimating(); }
  bool WaitForOpenQuestion() {
    for (int frame = 0; frame < 60 * 30 && !QuestionOpen(); ++frame) test.Step();
    return QuestionOpen();
  }

  // Swipes a wheel with the finger by `units` of its drum (up positive) and lets go.
  void Swipe(int wheel, float units) {
    const GameObject& holder = *GameObject::Find(kWheelPaths[wheel]);
    const engine::Vec3 from = holder.transform().position();
    const float world = units / TimeWheel::kDragGain;
    pointer.Down(ScreenOf(from));
    test.Step(2);
    constexpr int kMoves = 8;
    for (int i = 1; i <= kMoves; ++i)
      pointer.Move(ScreenOf(from + engine::Vec3{0, world * i / kMoves, 0}));
    pointer.Up(ScreenOf(from + engine::Vec3{0, world, 0}));
  }

  // Turns a number wheel to `value` the short way round, a few cells per swipe.
  void TurnTo(int wheel, const TimeWheel& model, int value) {
    const int modulus = model.modulus();
    // The double modulo keeps the difference from 0 to modulus - 1 even when the value is below
    // the current one. From 50 to 0 on a wheel of 60 it gives 10 cells up. From 0 to 50 it gives
    // 50, which is more than half, so the next line makes it 10 down.
    int cells = ((value - model.Value(TimeWheel::kMiddle)) % modulus + modulus) % modulus;
    if (cells > modulus / 2) cells -= modulus;
    while (cells != 0) {
      // At most three cells a swipe, so ten cells go as 3, 3, 3 and 1. The position was read once
      // at the start, so each swipe has to move exactly the cells it stands for.
      const int swipe = std::clamp(cells, -3, 3);
      // The 10 extra units carry the drum a little past the cell's centre, still well inside the
      // range that snaps back to that cell on letting go.
      Swipe(wheel, TimeWheel::kCellStep * static_cast<float>(swipe) + (swipe > 0 ? 10.0f : -10.0f));
      cells -= swipe;
    }
  }

  // The clock's time as the wheels write it in the child's mode.
  int ShownHourValue(bool otherHalf = false) const {
    const int hour = static_cast<int>(control->clock.finalAngle()[kHour] / 30.0f);
    const bool pm = control->clock.isNoon() != otherHalf;
    return control->clockMode == ClockMode::_24Hour ? hour + (pm ? 12 : 0) : hour;
  }
  int ShownMinute() const { return static_cast<int>(control->clock.finalAngle()[kMinute] / 6.0f); }

  // Answers on the wheels with the finger.
  void AnswerWithWheels(bool otherHalf = false) {
    TurnTo(TimeTellControl::kHourWheel, control->hourWheel, ShownHourValue(otherHalf));
    TurnTo(TimeTellControl::kMinuteWheel, control->minuteWheel, ShownMinute());
    // The third wheel matters in this mode alone and is swiped just when it shows the wrong half.
    // Up turns to the afternoon and down to the morning; 200 units are beyond the turning point
    // both ways.
    if (control->clockMode == ClockMode::AMPMNormal) {
      const bool pm = control->clock.isNoon() != otherHalf;
      if (control->ampmWheel.pm() != pm) Swipe(TimeTellControl::kAmPmWheel, pm ? 200.0f : -200.0f);
    }
  }

  void PressCheck() { Tap("Canvas/CheckButton"); }

  TimeTellControl* control = nullptr;
};

// The label of the cell of `wheel` drawn nearest its window's middle line, as the child sees it.
std::string NearestTheMiddleLine(const TimeTellControl& control, int wheel) {
  const float middle = GameObject::Find(kWheelPaths[wheel])->transform().position().y;
  const int first = wheel == TimeTellControl::kAmPmWheel ? 0 : wheel * TimeWheel::kCells;
  const int cells = wheel == TimeTellControl::kAmPmWheel ? AmPmWheel::kCells : TimeWheel::kCells;
  std::string nearest;
  float best = 1e9f;
  for (int cell = first; cell < first + cells; ++cell) {
    const engine::Text& text = wheel == TimeTellControl::kAmPmWheel
                                   ? *control.ampmText[static_cast<std::size_t>(cell)]
                                   : *control.ansText[static_cast<std::size_t>(cell)];
    const float distance = std::abs(text.transform().position().y - middle);
    if (distance < best) {
      best = distance;
      nearest = text.text();
    }
  }
  return nearest;
}

// Turns a wheel by `units` with the relays' calls, checks which cell is drawn nearest the middle
// line while the finger is still down, and lets go.
struct HeldTurn {
  std::string drawn;
  std::string kept;
};
HeldTurn TurnAndLetGo(TellSession& game, int wheel, float units) {
  TimeTellControl& control = *game.control;
  GameObject& holder = *GameObject::Find(kWheelPaths[wheel]);
  const Vec2 from = holder.transform().position().xy();
  // The handlers need this order: the start point, then the wheel that was hit, then the movement.
  // No frame passes in between, so the result depends on the distance alone.
  control.updateStartMove(from);
  control.updateHitCollider(*holder.GetComponent<engine::Collider2D>(), true);
  control.updateStayMove(from + Vec2{0, units / TimeWheel::kDragGain});
  HeldTurn turn{NearestTheMiddleLine(control, wheel), ""};
  control.updateEndMove(from, true);
  turn.kept = NearestTheMiddleLine(control, wheel);
  return turn;
}

// The turning points are not symmetric: a cell gives way at about 120 units up but 150 down. The
// next ones lie a full cell of 270 further, at 390 and -420. The cases sit one unit to either
// side, so 119 keeps 20 and 121 gives 21.
TEST(TellTheTimeTest, TheCellDrawnNearestTheMiddleLineIsTheOneALetGoKeeps) {
  struct Case {
    float units;
    int shift;
  };
  for (const Case& c : {Case{119, 0}, Case{121, 1}, Case{149, 1}, Case{-149, 0}, Case{-151, -1},
                        Case{389, 1}, Case{391, 2}, Case{-419, -1}, Case{-421, -2}}) {
    SCOPED_TRACE(c.units);
    TellSession game(ClockMode::AMPMSimple);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    // Fill takes the value of the first cell, so subtracting the middle index puts 20 on the
    // middle line.
    game.control->minuteWheel.Fill(20 - TimeWheel::kMiddle);
    const HeldTurn turn = TurnAndLetGo(game, TimeTellControl::kMinuteWheel, c.units);
    EXPECT_EQ(turn.drawn, turn.kept);
    EXPECT_EQ(game.control->minuteWheel.Chosen(), 20 + c.shift);
    EXPECT_EQ(turn.kept, game.control->minuteWheel.Label(TimeWheel::kMiddle));
  }
}

// The same turning points hold for this wheel, but it has two ends instead of going round: 200
// units down from the morning, or up from the afternoon, change nothing.
TEST(TellTheTimeTest, TheHalfOfTheDayDrawnNearestTheMiddleLineIsTheOneKept) {
  struct Case {
    bool pm;
    float units;
    bool keptPm;
  };
  for (const Case& c : {Case{false, 119, false}, Case{false, 121, true}, Case{false, -200, false},
                        Case{true, -149, true}, Case{true, -151, false}, Case{true, 200, true}}) {
    SCOPED_TRACE(std::to_string(c.pm) + " by " + std::to_string(c.units));
    TellSession game(ClockMode::AMPMNormal);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    // Brings the wheel to the afternoon first; the assertion below makes sure that the case starts
    // from the half it names.
    if (c.pm) TurnAndLetGo(game, TimeTellControl::kAmPmWheel, 200);
    ASSERT_EQ(game.control->ampmWheel.pm(), c.pm);
    const HeldTurn turn = TurnAndLetGo(game, TimeTellControl::kAmPmWheel, c.units);
    EXPECT_EQ(turn.drawn, turn.kept);
    EXPECT_EQ(game.control->ampmWheel.pm(), c.keptPm);
  }
}

TEST(TellTheTimeTest, EveryCellIsClippedToItsWheelsWindow) {
  TellSession game(ClockMode::AMPMNormal);
  std::vector<const engine::Text*> cells;
  for (const auto& cell : game.control->ansText) cells.push_back(cell.get());
  for (const auto& cell : game.control->ampmText) cells.push_back(cell.get());
  for (const engine::Text* cell : cells) {
    // Looks up the parents for the mask that clips the cell. Without one, labels outside the
    // window would be drawn over the card.
    const auto* mask = cell->gameObject().GetComponentInParent<engine::RectMask2D>();
    ASSERT_NE(mask, nullptr) << cell->name();
    EXPECT_EQ(mask->gameObject().name(), "Window");
  }
}

TEST(TellTheTimeTest, TheClocksTimeTurnedOnTheWheelsIsARightAnswerInEveryMode) {
  for (ClockMode mode : {ClockMode::_24Hour, ClockMode::AMPMNormal, ClockMode::AMPMSimple}) {
    SCOPED_TRACE(std::string(ClockModeName(mode)));
    TellSession game(mode, 4);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    game.AnswerWithWheels();
    // The 24-hour wheel can show 15 where the dial shows 3, and the remainder by 12 makes the two
    // comparable in each mode.
    EXPECT_EQ(game.control->hourWheel.Chosen() % 12,
              static_cast<int>(game.control->clock.finalAngle()[kHour] / 30.0f));
    game.test.StepSeconds(3.0f);
    game.PressCheck();
    EXPECT_EQ(game.control->corrects, 1);
    EXPECT_EQ(game.control->wrongs, 0);
    EXPECT_EQ(game.control->correct->text(), "1");
  }
}

// The swapped half differs on the 24-hour wheel, 3 against 15, and on the half-of-day wheel. The
// simple mode has neither sign of it, so the same turn counts as right there.
TEST(TellTheTimeTest, TheOtherHalfOfTheDayIsWrongAndHintedExceptInTheSimpleMode) {
  struct Case {
    ClockMode mode;
    bool right;
  };
  for (const Case& c : {Case{ClockMode::_24Hour, false}, Case{ClockMode::AMPMNormal, false},
                        Case{ClockMode::AMPMSimple, true}}) {
    SCOPED_TRACE(std::string(ClockModeName(c.mode)));
    TellSession game(c.mode, 2);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    game.AnswerWithWheels(true);
    game.test.StepSeconds(3.0f);
    // Kept to show that a wrong answer does not bring in another question.
    const ClockAngles before = game.control->clock.finalAngle();
    game.PressCheck();
    EXPECT_EQ(game.control->corrects, c.right ? 1 : 0);
    EXPECT_EQ(game.control->hintPanel->activeSelf(), !c.right);
    if (c.right) continue;
    // The same question stays and the wheels keep the answer.
    game.test.StepSeconds(3.0f);
    EXPECT_EQ(game.control->clock.finalAngle(), before);
    EXPECT_FALSE(game.control->lockCheck);
  }
}

TEST(TellTheTimeTest, ATwentyFourHourWheelShowingFifteenCountsAsThreeInTheAfternoon) {
  TellSession game(ClockMode::_24Hour);
  // The middle line is two cells below the first value: 13 puts 15 there, and 58 goes on through
  // 59 to 0. The answer must then be 90 degrees for the hour, 0 for the minute and the afternoon
  // flag.
  game.control->hourWheel.Fill(13);
  game.control->minuteWheel.Fill(58);
  game.control->ReadAnswer();
  EXPECT_EQ(game.control->ansAngle[1], 90.0f);
  EXPECT_EQ(game.control->ansAngle[0], 0.0f);
  EXPECT_TRUE(game.control->ansIsNoon);
}

TEST(TellTheTimeTest, TheAnswerIsReadBackAfterTheWheelRestsAndACheckCancelsTheReadBack) {
  TellSession game(ClockMode::AMPMSimple);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  engine::AudioSource& voice = *game.control->audioSource[1];
  // One cell of 270 units plus 10, enough to change the minute and to schedule the voice.
  game.Swipe(TimeTellControl::kMinuteWheel, 280.0f);
  EXPECT_TRUE(game.control->IsInvoking(&TimeTellControl::OnEndDragVoiceClockTime));
  game.test.StepSeconds(0.3f);
  EXPECT_TRUE(voice.isPlaying());
  // Lets the first reading end, so that a silent source at the close of the test can be put down
  // to the cancelled one.
  game.test.StepSeconds(4.0f);

  game.Swipe(TimeTellControl::kMinuteWheel, 280.0f);
  game.PressCheck();
  EXPECT_FALSE(game.control->IsInvoking(&TimeTellControl::OnEndDragVoiceClockTime));
  game.test.StepSeconds(0.3f);
  EXPECT_FALSE(voice.isPlaying());
}

TEST(TellTheTimeTest, TheFirstQuestionIsEarlyMorningAndEachQuestionTurnsThreeToSixHoursOn) {
  TellSession game(ClockMode::_24Hour, 4, 99);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  const ClockAngles& shown = game.control->clock.finalAngle();
  // 90 to 150 degrees are three, four and five o'clock, and the flag below rules out the
  // afternoon.
  EXPECT_GE(shown[kHour], 90.0f);
  EXPECT_LE(shown[kHour], 150.0f);
  EXPECT_FALSE(game.control->clock.isNoon());
  for (int question = 0; question < 2; ++question) {
    game.AnswerWithWheels();
    game.test.StepSeconds(3.0f);
    game.PressCheck();
    ASSERT_EQ(game.control->corrects, question + 1);
    // Just past the pause after a right answer, so the clock has set off but most of its way is
    // still ahead. count() is the number of minutes left, and 359 is one short of six hours.
    game.test.StepSeconds(1.02f);
    ASSERT_TRUE(game.control->clock.isAnimating());
    EXPECT_GE(game.control->clock.count(), 120);
    EXPECT_LE(game.control->clock.count(), 359);
    ASSERT_TRUE(game.WaitForOpenQuestion());
  }
}

TEST(TellTheTimeTest, TheFirstQuestionsClockSettlesWithinFourSeconds) {
  for (std::uint32_t seed : {3u, 99u, 1234u, 777u}) {
    SCOPED_TRACE(seed);
    TellSession game(ClockMode::_24Hour, 4, seed);
    // Starts at one for the frame already stepped when the scene opened.
    int frames = 1;
    bool travelled = false;
    for (; frames < 60 * 10; ++frames) {
      // A clock that has not set off yet is not animating either, so the loop may end only after
      // it has been seen moving. If it never moves, the count runs to 600 and fails the limit of
      // 240.
      travelled = travelled || game.control->clock.isAnimating();
      if (travelled && !game.control->clock.isAnimating()) break;
      game.test.Step();
    }
    EXPECT_LE(frames, 60 * 4);
    // It still shows a time between three and six in the morning, on whole minutes.
    const ClockAngles& shown = game.control->clock.finalAngle();
    EXPECT_GE(shown[kHour], 90.0f);
    EXPECT_LE(shown[kHour], 150.0f);
    // A minute is 6 degrees, so no remainder means that the hand rests on a minute mark.
    EXPECT_EQ(std::fmod(shown[kMinute], 6.0f), 0.0f);
    EXPECT_FALSE(game.control->clock.isNoon());
  }
}

TEST(TellTheTimeTest, TheHintSlidesAfterEveryUnlockUntilAWheelIsTouched) {
  TellSession game(ClockMode::AMPMSimple);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  GameObject& hint = *game.control->hintHand;
  game.test.StepSeconds(1.2f);
  EXPECT_TRUE(hint.activeSelf());
  const float low = hint.transform().position().y;
  game.test.StepSeconds(0.5f);
  EXPECT_GT(hint.transform().position().y, low);
  // Ten units are far too few to change the cell, so it is the touch that puts the hint away and
  // not a new value.
  game.Swipe(TimeTellControl::kHourWheel, 10.0f);
  EXPECT_FALSE(hint.activeSelf());
  EXPECT_FALSE(game.control->isFirst);
  game.test.StepSeconds(5.0f);
  EXPECT_FALSE(hint.activeSelf());
}

TEST(TellTheTimeTest, TheThirdRightAnswerWaitsForTheGiftMeterAndGoingHomeResetsTheCount) {
  TellSession game(ClockMode::AMPMSimple);
  for (int question = 0; question < 3; ++question) {
    ASSERT_TRUE(game.WaitForOpenQuestion());
    game.AnswerWithWheels();
    game.test.StepSeconds(3.0f);
    game.PressCheck();
  }
  EXPECT_EQ(game.control->corrects, 3);
  game.test.StepSeconds(1.5f);
  // The reward holds the scene, so the clock must not set off for the next question yet, although
  // an ordinary one would have begun by now.
  EXPECT_TRUE(RewardControl::SceneLock());
  EXPECT_EQ(GameUserManager::Player().giftProgress, 1);
  EXPECT_FALSE(game.control->clock.isAnimating());
  game.test.StepSeconds(6.0f);
  EXPECT_FALSE(RewardControl::SceneLock());

  ASSERT_TRUE(game.WaitForOpenQuestion());
  game.AnswerWithWheels();
  game.test.StepSeconds(3.0f);
  game.PressCheck();
  // The fourth right answer counts as 1, which shows that the gift had already set the count back.
  // Going home then has something left to clear.
  EXPECT_EQ(CompleteCountOf<TimeTellControl>(), 1);
  game.Tap("Canvas/HomeButton");
  EXPECT_TRUE(game.test.StepUntilScene("MainScene"));
  EXPECT_EQ(CompleteCountOf<TimeTellControl>(), 0);
}

}  // namespace
