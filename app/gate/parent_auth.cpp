/*
 * Runs the gate as a small state machine driven by Invoke. readyAuth draws the numbers and starts
 * popUpAnim, which slides the pop-up in; numberButton collects taps and, once three are lit,
 * schedules delayedCheck, which ends in Pass or in shakeAnim. popOutButton runs popUpAnim
 * backwards. The slide and the shake share animationCount, which works because animationLock lets
 * only one of them run at a time.
 */
#include "app/gate/parent_auth.h"

#include <algorithm>
#include <utility>

#include "services/input/i_control_parent.h"
#include "services/language/language_catalog.h"
#include "services/language/language_fonts.h"
#include "services/language/language_setting.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "services/spoken_time/common_used.h"

namespace {

// Compared with a squared distance, so a single channel may differ by just under 0.00001.
constexpr float kColorTolerance = 1e-10f;

bool SameColor(engine::Color a, engine::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < kColorTolerance;
}

// The shake's stages: where the pop-up starts and ends each one, left and right of centre.
struct ShakeStage {
  float from;
  float to;
};
// A stage moves linearly, so the fourth one, 150 to -50, stands at 50 when half done. The second
// and third both run from -150 to 150, so the pop-up jumps back to the left between them.
constexpr std::array<ShakeStage, 6> kShake{
    {{0, -150}, {-150, 150}, {-150, 150}, {150, -50}, {-50, 50}, {50, 0}}};
constexpr std::int32_t kLastShakeStage = static_cast<std::int32_t>(kShake.size()) - 1;
constexpr float kShakeStep = 1.0f / 6.0f;

}  // namespace

void ParentAuth::Awake() {
  panelIn = false;
  engine::GameObject& self = gameObject();
  // With fewer children the references stay empty, and SetPopUpPosition and SetDim then do
  // nothing.
  if (self.childCount() > 1) popUp = self.GetChild(1);
  if (self.childCount() > 0) blurSprite = self.GetChild(0)->GetComponent<engine::Image>();
  self.SetActive(false);
}

void ParentAuth::readyAuth(engine::Component* controlScript) {
  if (animationLock || panelIn) return;
  animationLock = true;
  gameControl = controlScript;
  DrawNumbers();
  SetAllButtons(checkColor[1]);
  animationCount = 0.0f;
  gameObject().SetActive(true);
  RefreshTexts();
  PlayOpeningSounds();
  popUpAnim();
}

// Fills security with button positions and shows the matching words. The shuffled tokens serve
// only to pick: if the first draw is j = 4, "Five" moves to slot 0, is found at position 4 of
// numTranslate and is shown as GateWord(5). The search returns the first match, so the entries of
// numTranslate must differ from one another.
void ParentAuth::DrawNumbers() {
  security.clear();
  inputSecurity.clear();
  std::array<std::string, kNumberCount> tokens = numTranslate;
  std::string words;
  for (int k = 0; k < kAskedCount; ++k) {
    // A partial shuffle: every ordered triple of different numbers is equally likely.
    const int j = engine::Random::Range(k, kNumberCount);
    std::swap(tokens[static_cast<std::size_t>(k)], tokens[static_cast<std::size_t>(j)]);
    const auto found =
        std::find(numTranslate.begin(), numTranslate.end(), tokens[static_cast<std::size_t>(k)]);
    const auto position = static_cast<std::int32_t>(found - numTranslate.begin());
    security.push_back(position);
    words += GateWord(position + 1);
    if (k < kAskedCount - 1) words += GateSeparator();
  }
  if (parentalCheck) parentalCheck->SetText(words);
}

void ParentAuth::SetAllButtons(engine::Color color) {
  for (const auto& button : buttonSettings)
    if (button) button->SetColor(color);
}

void ParentAuth::SetPopUpPosition(engine::Vec2 position) {
  if (popUp) popUp->transform().SetAnchoredPosition(position);
}

void ParentAuth::SetDim(float alpha) {
  if (blurSprite) blurSprite->SetColor({0, 0, 0, alpha});
}

void ParentAuth::RefreshTexts() {
  // The gate lives across scenes and language changes, so its texts follow the table each time
  // it opens.
  const bool wide = LanguageCatalog::Current().WideFont;
  for (engine::Text* text : {titleText.get(), instructionText.get()}) {
    if (!text) continue;
    // The text's name doubles as its translation key, so renaming the object changes what is
    // looked up.
    text->SetText(LanguageSetting::getTranslate(text->name()));
    LanguageFonts::Apply(text, wide);
  }
  LanguageFonts::Apply(parentalCheck.get(), wide);
}

void ParentAuth::PlayOpeningSounds() {
  if (audioSource) {
    audioSource->clip = CommonUsed::askAdultHelps();
    if (audioSource->clip) audioSource->Play();
  }
  if (sfxAudioSource) sfxAudioSource->Play();
}

// One step of the slide, in either direction. panelIn still holds the state before the slide:
// false counts up from 0 to 1, true counts down from 1 to 0. Halfway, the pop-up stands at y =
// 2000 with a dimming of 0.375. When the count leaves that range, the end position is set exactly,
// panelIn flips and the lock is released.
void ParentAuth::popUpAnim() {
  CancelInvoke(&ParentAuth::popUpAnim);
  const float c = std::clamp(animationCount, 0.0f, 1.0f);
  SetPopUpPosition({0.0f, kHiddenY * (1.0f - c)});
  SetDim(kDimAlpha * c);
  animationCount += panelIn ? -kStepSeconds : kStepSeconds;
  if (animationCount >= 0.0f && animationCount <= 1.0f) {
    Invoke(&ParentAuth::popUpAnim, kStepSeconds);
    return;
  }
  if (panelIn) {
    SetPopUpPosition({0.0f, kHiddenY});
    SetDim(0.0f);
  } else {
    SetPopUpPosition({0.0f, 0.0f});
    SetDim(kDimAlpha);
  }
  panelIn = !panelIn;
  gameObject().SetActive(panelIn);
  animationLock = false;
}

void ParentAuth::numberButton(engine::Image* button) {
  if (animationLock || !button) return;
  const int i = button->gameObject().GetSiblingIndex();
  if (i < 0 || i >= kNumberCount) return;
  engine::Image* image = buttonSettings[static_cast<std::size_t>(i)].get();
  if (!image) return;
  // The button's colour is the only record that it is lit, so the two entries of checkColor must
  // be distinguishable by SameColor. A second tap takes the number back, which is possible until
  // the third one is lit.
  if (SameColor(image->color(), checkColor[0])) {
    const auto first = std::find(inputSecurity.begin(), inputSecurity.end(), i);
    if (first != inputSecurity.end()) inputSecurity.erase(first);
    image->SetColor(checkColor[1]);
    return;
  }
  image->SetColor(checkColor[0]);
  inputSecurity.push_back(i);
  if (inputSecurity.size() != security.size()) return;
  // Locked until the check has run, so no tap can alter the entry during the delay. Order counts:
  // with 4, 0, 7 asked, the taps 0, 4, 7 fail.
  animationLock = true;
  isParent = std::equal(inputSecurity.begin(), inputSecurity.end(), security.begin());
  Invoke(&ParentAuth::delayedCheck, kCheckDelay);
}

void ParentAuth::delayedCheck() {
  CancelInvoke(&ParentAuth::delayedCheck);
  if (!isParent) {
    // Same numbers again: a wrong try only clears the entry and shakes the pop-up.
    inputSecurity.clear();
    SetAllButtons(checkColor[1]);
    animStage = 0;
    // The opening slide leaves the count above 1, so the shake has to start it afresh. The lock
    // stays held until shakeAnim ends.
    animationCount = 0.0f;
    shakeAnim();
    return;
  }
  Pass();
}

// Hides the gate at once, without the slide, and so sets by hand the state that popUpAnim would
// leave after closing.
void ParentAuth::Pass() {
  SetPopUpPosition({0.0f, kHiddenY});
  SetDim(0.0f);
  // readyAuth refuses while either flag is set, so both are cleared before the callback.
  animationLock = false;
  panelIn = false;
  gameObject().SetActive(false);
  // The requester may open the gate again from its callback, so it is let go of first.
  engine::Component* requester = std::exchange(gameControl, nullptr).get();
  // A requester that is gone or does not implement IControlParent gives null here and is skipped.
  if (auto* parent = dynamic_cast<IControlParent*>(requester)) parent->updateActionParent();
}

void ParentAuth::shakeAnim() {
  CancelInvoke(&ParentAuth::shakeAnim);
  const float c = std::clamp(animationCount, 0.0f, 1.0f);
  const ShakeStage& stage =
      kShake[static_cast<std::size_t>(std::clamp(animStage, 0, kLastShakeStage))];
  SetPopUpPosition({stage.from + (stage.to - stage.from) * c, 0.0f});
  animationCount += kShakeStep;
  if (animStage < kLastShakeStage) {
    if (animationCount > 1.0f) {
      ++animStage;
      animationCount = 0.0f;
    }
    Invoke(&ParentAuth::shakeAnim, kStepSeconds);
    return;
  }
  // The last stage has no successor: it repeats until the count reaches 1, then the pop-up is
  // centred and the lock released.
  if (animationCount < 1.0f) {
    Invoke(&ParentAuth::shakeAnim, kStepSeconds);
    return;
  }
  SetPopUpPosition({0.0f, 0.0f});
  animationLock = false;
}

void ParentAuth::popOutButton() {
  if (animationLock || !panelIn) return;
  // popUpAnim counts down from here; a count left above 1 by the slide or the shake could end the
  // closing on its first step.
  animationCount = 1.0f;
  animationLock = true;
  popUpAnim();
}

std::string ParentAuth::GateWord(std::int32_t number) {
  const std::string key = "parentgate_" + std::to_string(number);
  const std::string text = LanguageSetting::getTranslate(key);
  // An empty result or the key itself counts as untranslated, and the plain number, such as "3",
  // is looked up instead.
  if (text.empty() || text == key) return LanguageSetting::getTranslate(std::to_string(number));
  return text;
}

std::string ParentAuth::GateSeparator() {
  const std::string& code = LanguageCatalog::Current().Code;
  if (code == "ja" || code.starts_with("zh")) return "\u3001";
  return ", ";
}
