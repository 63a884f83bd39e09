#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

// The parent gate on the app root's child "AuthParent": a pop-up that spells out three numbers
// which an adult must tap in that order. A pass hides the gate and calls the requester's
// IControlParent::updateActionParent once; nothing else ever calls back.
class ParentAuth : public engine::Component {
 public:
  static constexpr int kNumberCount = 9;
  static constexpr int kAskedCount = 3;
  static constexpr float kHiddenY = 4000.0f;
  static constexpr float kDimAlpha = 0.75f;
  static constexpr float kStepSeconds = 1.0f / 60.0f;
  static constexpr float kCheckDelay = 0.5f;

  // Scene settings. The button of number k is the child k - 1 of its parent, and
  // buttonSettings[k - 1] its image.
  std::array<engine::Ref<engine::Image>, kNumberCount> buttonSettings;
  engine::Ref<engine::Text> parentalCheck;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> instructionText;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioSource> sfxAudioSource;
  // [0] a lit button, [1] an idle one.
  std::array<engine::Color, 2> checkColor{engine::Color{0.0f, 1.0f, 213.0f / 255.0f, 1.0f},
                                          engine::Color::White()};
  std::array<std::string, kNumberCount> numTranslate{"One", "Two",   "Three", "Four", "Five",
                                                     "Six", "Seven", "Eight", "Nine"};

  // Found when the gate wakes: the pop-up is child 1 of the gate object, the dimming child 0.
  engine::Ref<engine::GameObject> popUp;
  engine::Ref<engine::Image> blurSprite;

  // The numbers asked and the lit buttons, as positions 0 to 8, in order.
  std::vector<std::int32_t> security;
  std::vector<std::int32_t> inputSecurity;
  // Busy with a slide, the check delay or the shake: taps, requests and closing are refused.
  bool animationLock = false;
  bool panelIn = false;
  bool isParent = false;
  std::int32_t animStage = 0;
  float animationCount = 0.0f;
  // The requester of the current opening; a destroyed one is never called.
  engine::Ref<engine::Component> gameControl;

  void Awake() override;

  // Opens the gate for `controlScript`, unless it is busy or already open: then nothing happens
  // and nothing will be called back.
  void readyAuth(engine::Component* controlScript);
  void numberButton(engine::Image* button);
  void delayedCheck();
  void popUpAnim();
  // Closes an open, idle gate without passing; does nothing otherwise.
  void popOutButton();
  void shakeAnim();

  // The number 1 to 9 in words in the current language.
  static std::string GateWord(std::int32_t number);
  static std::string GateSeparator();

 private:
  void DrawNumbers();
  void SetAllButtons(engine::Color color);
  void SetPopUpPosition(engine::Vec2 position);
  void SetDim(float alpha);
  void RefreshTexts();
  void PlayOpeningSounds();
  void Pass();
};
