#include "games/time_puzzle_main/time_puzzle_main.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "services/input/player_utils.h"
#include "services/language/language_translation.h"
#include "services/shell/game_shell.h"

namespace {

const bool kResetRegistered =
    (engine::ProcessState::AddResetHook([] { TimePuzzleMain::puzzleConfig.clear(); }), true);

constexpr const char* kHitZone = "HitZone";
constexpr const char* kUntagged = "Untagged";
constexpr float kIdleGrey = 0.7f;
constexpr float kPressedGrey = 0.5f;

float Lerp(float from, float to, float t) {
  return from + (to - from) * t;
}

engine::SpriteRenderer* PictureOf(const engine::GameObject& buttonObject) {
  engine::GameObject* picture = buttonObject.FindChild("Sprite");
  return picture ? picture->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// The picture's child `index`: 0 the hour hand, 1 the minute hand.
engine::SpriteRenderer* HandOf(const engine::SpriteRenderer* picture, int index) {
  if (!picture || picture->gameObject().childCount() <= index) return nullptr;
  return picture->gameObject().GetChild(index)->GetComponent<engine::SpriteRenderer>();
}

}  // namespace

std::string TimePuzzleMain::puzzleConfig;

void TimePuzzleMain::Start() {
  static_cast<void>(kResetRegistered);
  if (auto* translation = GetComponent<LanguageTranslation>()) translation->updateTranslation();
  if (GameShell* shell = GameShell::Current()) shell->SetSceneLabel(SceneLabelEnum::GAME);
  bttnLength = static_cast<std::int32_t>(button.size());
  distance.assign(button.size(), 0.0f);
  distReposition.assign(button.size(), 0.0f);
  if (button.size() > 1 && button[0] && button[1]) {
    bttnDistance = static_cast<std::int32_t>(std::abs(button[1]->transform().localPosition().x -
                                                      button[0]->transform().localPosition().x));
  }
  WrapPass();
  for (const engine::Ref<engine::Collider2D>& design : button) {
    engine::SpriteRenderer* picture = design ? PictureOf(design->gameObject()) : nullptr;
    buttonSprite.push_back(picture);
    hourSprite.push_back(HandOf(picture, 0));
    minuteSprite.push_back(HandOf(picture, 1));
  }
  minButtonNum = 0;
  for (std::size_t i = 0; i < button.size(); ++i) Tint(i, kIdleGrey);
  EnlargeButton();
  LerpToButton();
  if (GameShell* shell = GameShell::Current()) shell->InitLoading(false);
}

engine::Vec2 TimePuzzleMain::StripPosition() const {
  return panel ? panel->transform().anchoredPosition() : engine::Vec2{};
}

void TimePuzzleMain::SetStripX(float x) {
  if (panel) panel->transform().SetAnchoredPosition({x, StripPosition().y});
}

void TimePuzzleMain::WrapPass() {
  const float centreX = center ? center->transform().position().x : 0.0f;
  const float stripLength = static_cast<float>(bttnDistance) * static_cast<float>(bttnLength);
  for (std::size_t i = 0; i < button.size(); ++i) {
    if (!button[i]) continue;
    engine::Transform& t = button[i]->transform();
    distReposition[i] = centreX - t.position().x;
    distance[i] = std::abs(distReposition[i]);
    engine::Vec3 local = t.localPosition();
    if (distReposition[i] > maxBound) local.x += stripLength;
    if (distReposition[i] < -maxBound) local.x -= stripLength;
    local.z = 0.0f;
    t.SetLocalPosition(local);
  }
}

std::int32_t TimePuzzleMain::NearestButton() const {
  std::int32_t nearest = 0;
  for (std::size_t i = 1; i < distance.size(); ++i) {
    if (distance[i] <= distance[static_cast<std::size_t>(nearest)])
      nearest = static_cast<std::int32_t>(i);
  }
  return nearest;
}

void TimePuzzleMain::updateStartMove(engine::Vec2 click) {
  firstClick = click;
  isScroll = false;
}

void TimePuzzleMain::updateHitCollider(engine::Collider2D& collision, bool isEnter) {
  if (!isEnter || animationLock || hitCollid) return;
  if (!audioSource.empty() && audioSource[0]) audioSource[0]->Play();
  hitSprite = PictureOf(collision.gameObject());
  if (engine::SpriteRenderer* picture = hitSprite.get())
    picture->SetColor({kPressedGrey, kPressedGrey, kPressedGrey, 1});
  hitCollid = &collision;
}

void TimePuzzleMain::updateActiveCollider(engine::Collider2D& /*collision*/, bool /*isEnter*/) {}

void TimePuzzleMain::FollowFinger(engine::Vec2 click) {
  WrapPass();
  minButtonNum = NearestButton();
  SetStripX(StripPosition().x + kDragFactor * (click.x - firstClick.x));
  firstClick = click;
  const auto& nearest = button[static_cast<std::size_t>(minButtonNum)];
  newPositionX = nearest ? -nearest->transform().anchoredPosition().x : 0.0f;
  Invoke(&TimePuzzleMain::ShrinkButton, 0.0f);
  Invoke(&TimePuzzleMain::EnlargeButton, 0.0f);
}

void TimePuzzleMain::ForgetTouch() {
  if (controlCollid) {
    if (auto* finger = controlCollid->GetComponent<engine::SpriteRenderer>())
      finger->SetSprite(nullptr);
  }
  hitSprite = nullptr;
  hitCollid = nullptr;
}

void TimePuzzleMain::updateStayMove(engine::Vec2 click) {
  if (!animationLock && !button.empty()) {
    if (!isScroll) {
      isScroll = true;
      // A touch that has moved can no longer land on a design.
      if (playerCollid) playerCollid->SetEnabled(false);
    }
    FollowFinger(click);
  }
  ForgetTouch();
}

void TimePuzzleMain::updateEndMove(engine::Vec2 click, bool /*isDrag*/) {
  if (!animationLock && !button.empty()) {
    FollowFinger(click);
    Invoke(&TimePuzzleMain::LerpToButton, 0.0f);
    if (engine::Collider2D* tapped = hitCollid.get()) {
      puzzleConfig = tapped->gameObject().name();
      // The puzzle runs without music.
      if (GameShell* shell = GameShell::Current()) shell->StopMusic();
      engine::SceneManager::LoadScene(kPuzzleScene);
    }
  }
  ForgetTouch();
}

void TimePuzzleMain::Tint(std::size_t index, float grey) {
  const engine::Color color{grey, grey, grey, 1};
  for (auto* list : {&buttonSprite, &hourSprite, &minuteSprite}) {
    if (index < list->size()) {
      if (engine::SpriteRenderer* sprite = (*list)[index].get()) sprite->SetColor(color);
    }
  }
}

void TimePuzzleMain::EnlargeButton() {
  CancelInvoke(&TimePuzzleMain::EnlargeButton);
  const auto index = static_cast<std::size_t>(minButtonNum);
  if (index < button.size() && button[index]) {
    engine::Transform& t = button[index]->transform();
    const float step = std::clamp(animationCount[1], 0.0f, 1.0f);
    const engine::Vec3 scale = t.localScale();
    t.SetLocalScale({Lerp(scale.x, enlargeSize, step), Lerp(scale.y, enlargeSize, step), 0.0f});
    Tint(index, 1.0f);
  }
  animationCount[1] += kEaseStep;
  if (animationCount[1] < 1.0f) {
    Invoke(&TimePuzzleMain::EnlargeButton, kStepSeconds);
    return;
  }
  animationCount[1] = 0.0f;
}

void TimePuzzleMain::ShrinkButton() {
  CancelInvoke(&TimePuzzleMain::ShrinkButton);
  for (std::size_t i = 0; i < button.size(); ++i) {
    if (static_cast<std::int32_t>(i) == minButtonNum || !button[i]) continue;
    engine::Transform& t = button[i]->transform();
    const engine::Vec3 scale = t.localScale();
    if (scale.x <= shrinkSize) continue;
    const float step = std::clamp(animationCount[2], 0.0f, 1.0f);
    t.SetLocalScale({Lerp(scale.x, shrinkSize, step), Lerp(scale.y, shrinkSize, step), 0.0f});
    Tint(i, kIdleGrey);
    button[i]->gameObject().SetTag(kUntagged);
    // The progress moves once for every design treated.
    animationCount[2] += kEaseStep;
    if (animationCount[2] < 1.0f) {
      Invoke(&TimePuzzleMain::ShrinkButton, kStepSeconds);
    } else {
      animationCount[2] = 0.0f;
    }
  }
}

void TimePuzzleMain::LerpToButton() {
  CancelInvoke(&TimePuzzleMain::LerpToButton);
  animationLock = true;
  const float step = std::clamp(animationCount[0], 0.0f, 1.0f);
  SetStripX(Lerp(StripPosition().x, newPositionX, step));
  animationCount[0] += kEaseStep;
  if (animationCount[0] < 1.0f) {
    Invoke(&TimePuzzleMain::LerpToButton, kStepSeconds);
    return;
  }
  animationLock = false;
  const auto index = static_cast<std::size_t>(minButtonNum);
  if (index < button.size() && button[index]) button[index]->gameObject().SetTag(kHitZone);
  animationCount[0] = 0.0f;
}

void TimePuzzleMain::backHome() {
  if (GameShell* shell = GameShell::Current()) {
    shell->EnablePlayer(true);
    shell->PlayMainMusic();
  }
  GameShell::LeaveFor(kHomeScene, true);
}
