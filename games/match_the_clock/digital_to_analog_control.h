#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "games/clock/clock_face_model.h"
#include "games/frame/game_frame.h"
#include "services/input/i_control_collid_utils.h"
#include "services/input/i_control_move_utils.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine
class BlinkEffect;
class PlayerUtils;

// "Match the clock": one clock asks, two clocks of the other kind answer, and the child drags
// the one that shows the same time onto the answer slot. The lobby picks the direction.
class DigitalToAnalogControl : public GameFrame,
                               public IControlMoveUtils,
                               public IControlCollidUtils {
 public:
  static constexpr const char* kDirectionKey = "DigitalToAnalog";
  static constexpr const char* kDigitalToAnalogName = "Time_DigitalToAnalog";
  static constexpr const char* kAnalogToDigitalName = "Time_AnalogToDigital";
  // Audio slots.
  static constexpr int kTickSlot = 0;
  static constexpr int kAnalogRunEndSlot = 1;
  static constexpr int kDigitalRunEndSlot = 2;
  static constexpr int kDaySlot = 3;
  static constexpr int kMidnightSlot = 4;
  static constexpr int kNightSlot = 5;
  static constexpr int kWrongDropSlot = 6;
  static constexpr int kPickUpSlot = 7;
  static constexpr int kAudioSlots = 8;
  static constexpr float kFirstQuestionDelay = 1.0f;
  static constexpr float kFirstRunStepDelay = 0.01f;
  static constexpr float kChoicesDelay = 0.2f;
  static constexpr float kHintDelay = 0.5f;
  static constexpr float kWrongMarkSeconds = 1.0f;
  // Children of a direction's root, and of a digital design.
  static constexpr int kQuestion = 0;
  static constexpr int kFirstChoice = 1;
  static constexpr int kSecondChoice = 2;
  static constexpr int kAnswer = 3;
  static constexpr int kDigits = 4;
  static constexpr int kAmPmText = 4;


  // Scene settings.
  // Loops instead of the main music while the game runs.
  std::shared_ptr<const engine::AudioClip> backgroundMusic;
  engine::Ref<engine::GameObject> digitalToAnalogChoices;
  engine::Ref<engine::GameObject> analogToDigitalChoices;
  engine::Ref<PlayerUtils> controlCollid;
  engine::Ref<engine::GameObject> answerPlace;
  engine::Ref<BlinkEffect> blinkEffect;
  // The cross shown over a clock that went back after a wrong drop.
  engine::Ref<engine::GameObject> wrongMark;
  engine::Ref<engine::GameObject> rotateSky;
  engine::Ref<engine::SpriteRenderer> nightRoom;

  // Taken from the chosen direction's root when the game starts.
  engine::Ref<engine::GameObject> questParent;
  engine::Ref<engine::GameObject> choice_1;
  engine::Ref<engine::GameObject> choice_2;
  engine::Ref<engine::GameObject> ansParent;
  std::int32_t totalNumQuestChoices = 0;
  std::int32_t totalNumChoices = 0;
  bool isDigToAnalog = true;

  // The shown clock; twelve o'clock at night when the game opens.
  ClockFaceModel clock;
  // [0], [1] the hands the run turns; [2], [3] the wrong analogue choice's.
  std::array<engine::Ref<engine::GameObject>, 4> movingHands;
  bool noon = false;
  float hour = 0.0f;
  float min = 0.0f;
  std::string hourTxt, minTxt;
  std::string hourTxt2, minTxt2;
  bool wrongNoon = false;
  float wrongMin = 0.0f;
  float wrongHour = 0.0f;
  std::vector<std::int32_t> clockCount;
  std::array<std::int32_t, 2> selectedClockIndex{};
  std::int32_t correctClockIndex = 0;
  std::string correctClockName;
  std::int32_t randomQuestClockIndex = 0;

  engine::Ref<engine::CircleCollider2D> playerCollid;
  engine::Ref<engine::GameObject> playerClock;
  engine::Ref<engine::Collider2D> hitCollid;
  bool isEnterArea = false;
  bool isCorrect = false;

  DigitalToAnalogControl();

  void Start() override;
  std::int32_t& CompleteCount() override { return CompleteCountOf<DigitalToAnalogControl>(); }

  // Steps scheduled by name.
  void randomQuestionDigtoAnalog();
  void randomQuestionAnalogtoDig();
  void autoClock();
  void ShowDigitalClock();
  void ShowAnalogClock();
  void NewGame();
  void HideWrongMark();

  void randomTime();
  void countRotation(const ClockAngles& nextfinalAngle, bool pm);
  void PresentMatchingQuestion();
  void CorrectAnswer();

  // The sound of the time of day for a dial angle: day, midnight or night.
  static int TimeOfDaySlot(float dial);
  // The hour of a time as a digital clock writes it in `mode`, two digits.
  static std::string DigitalHour(float hourAngle, bool pm, ClockMode mode);

  void updateStartMove(engine::Vec2 click) override;
  void updateStayMove(engine::Vec2 click) override;
  void updateEndMove(engine::Vec2 click, bool isDrag) override;
  void updateHitCollider(engine::Collider2D& collision, bool isEnter) override;
  void updateActiveCollider(engine::Collider2D& collision, bool isEnter) override;

 protected:
  void ScheduleNextQuestion(float delay) override;

 private:
  static FrameSettings Settings();
  void ScheduleQuestionSetUp(float delay);
  void ShowQuestionDesign();
  void DrawChoices();
  engine::GameObject* ChoiceDesign(int choice) const;
  void DrawRun();
  void PlayTimeOfDay();
  void WriteDigital(engine::GameObject& design, const std::string& hourText,
                    const std::string& minuteText, bool pm) const;
  void MakeWrongDigitalTime();
  void HintFromRightChoice();
  void ShowWrongMark(const engine::GameObject& over);
  void PlaySlot(int slot);
};
