#include "app/root/central_control_object.h"

#include "app/anim/general_animation_scripts.h"
#include "app/gate/parent_auth.h"
#include "app/music/central_bgm_control.h"
#include "app/reward/mobile_notifs.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "app/ui/ui_builder.h"
#include "engine/audio/audio_source.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/text.h"

namespace {

constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);

// The reward timer: a button whose first child is the countdown (its second child holds the
// text) and whose second child is the claim sign.
void BuildTimer(engine::GameObject* root) {
  engine::GameObject* holder =
      ui::MakeRect("TimerHolder", root, ui::At(0, 1, {760, -92}, {300, 110}));
  engine::Button* timer = ui::MakeButton("Timer", holder, ui::Fill(), "UI/panel");
  timer->gameObject().AddComponent<GeneralAnimationScripts>();
  engine::GameObject* countdown = ui::MakeRect("Countdown", &timer->gameObject(), ui::Fill());
  ui::MakeImage("ClockIcon", countdown, ui::At(0, 0.5f, {56, 0}, {76, 76}), "Splash/splash_clock");
  ui::MakeText("CountdownText", countdown, ui::At(0.5f, 0.5f, {40, 0}, {190, 90}), "2:00:00", 44,
               kInk);
  engine::GameObject* claim = ui::MakeRect("ClaimSign", &timer->gameObject(), ui::Fill());
  ui::MakeImage("Coin", claim, ui::At(0.5f, 0.5f, {0, 0}, {90, 90}), "UI/coin");
  claim->SetActive(false);
}

void BuildBadge(engine::GameObject* root, CentralControl& control) {
  engine::GameObject* badge = ui::MakeRect("Player", root, ui::At(0, 1, {310, -112}, {560, 180}));
  badge->AddComponent<GeneralAnimationScripts>();
  engine::Image* background = ui::MakeImage("PlayerUI", badge, ui::Fill(), "UI/badge");
  engine::GameObject* display = &background->gameObject();
  control.playerUI = display;
  control.playerAvatar =
      ui::MakeImage("Avatar", display, ui::At(0, 0.5f, {82, 4}, {128, 128}), "Avatar/Avatar_00");
  control.playerName = ui::MakeText("Name", display, ui::At(0, 0.5f, {330, 38}, {340, 56}), "", 40,
                                    kInk, engine::TextAnchor::MiddleLeft);
  control.playerDiffLvl =
      ui::MakeText("Level", display, ui::At(0, 0.5f, {330, -6}, {340, 40}), "", 28,
                   engine::Color::Hex(0x3d6fb6), engine::TextAnchor::MiddleLeft);
  ui::MakeImage("CoinIcon", display, ui::At(0, 0.5f, {186, -46}, {44, 44}), "UI/coin");
  control.playerCoinsEarned =
      ui::MakeText("Coins", display, ui::At(0, 0.5f, {350, -46}, {300, 44}), "0", 32,
                   engine::Color::Hex(0xb87600), engine::TextAnchor::MiddleLeft);
  engine::Button* profile = ui::MakeButton("ProfileButton", display, ui::Fill(), "");
  profile->GetComponent<engine::Image>()->SetColor(engine::Color::Clear());
  profile->onClick().Connect([ref = engine::Ref<CentralControl>(&control)] {
    if (ref) ref->LoadPlayerProfile(CentralControl::kChildProfileRequest);
  });
}

void BuildCoinPanel(engine::GameObject* root) {
  engine::GameObject* panel = ui::MakeRect("TimeRewardCongratsUI", root, ui::Fill());
  ui::MakeImage("Dim", panel, ui::Fill(), "", engine::Color{0, 0, 0, 0.45f});
  ui::MakeImage("Card", panel, ui::At(0.5f, 0.5f, {0, 0}, {720, 520}), "UI/panel");
}

}  // namespace

engine::GameObject* BuildCentralControl() {
  engine::GameObject* root = engine::GameObject::Create("CentralControl");
  ui::MakeCanvas(root, 50);
  auto* control = root->AddComponent<CentralControl>();
  BuildTimer(root);
  engine::GameObject::Create("RewardControl", root)->AddComponent<RewardControl>();
  engine::GameObject* music = engine::GameObject::Create("CentralBGM", root);
  music->AddComponent<CentralBGMControl>();
  music->AddComponent<engine::AudioSource>();
  engine::GameObject::Create("CrossSceneAudio", music)->AddComponent<engine::AudioSource>();
  BuildBadge(root, *control);
  BuildCoinPanel(root);
  engine::GameObject::Create("AuthParent", root)->AddComponent<ParentAuth>();
  engine::GameObject::Create("MobileNotification", root)->AddComponent<MobileNotifs>();
  return root;
}
