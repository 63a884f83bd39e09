#include "app/root/central_control_object.h"

#include "app/anim/general_animation_scripts.h"
#include "app/gate/parent_auth_object.h"
#include "app/music/central_bgm_object.h"
#include "app/reward/mobile_notifs.h"
#include "app/root/central_control.h"
#include "app/root/reward_objects.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "services/language/language_translation.h"
#include "services/language/name_label.h"
#include "services/ui/ui_builder.h"

namespace {

constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr int kNameMinSize = 24;

void BuildBadge(engine::GameObject* root, CentralControl& control) {
  engine::GameObject* badge = ui::MakeRect("Player", root, ui::At(0, 1, {310, -112}, {560, 180}));
  // The badge slides as a whole: out of view when a game opens, back when the lobby returns.
  badge->AddComponent<GeneralAnimationScripts>()->movableParts = {badge};
  engine::Image* background = ui::MakeImage("PlayerUI", badge, ui::Fill(), "UI/badge");
  engine::GameObject* display = &background->gameObject();
  control.playerUI = display;
  control.playerAvatar =
      ui::MakeImage("Avatar", display, ui::At(0, 0.5f, {82, 4}, {128, 128}), "Avatar/Avatar_00");
  control.playerName = ui::MakeText("Name", display, ui::At(0, 0.5f, {330, 38}, {340, 56}), "", 40,
                                    kInk, engine::TextAnchor::MiddleLeft);
  NameLabel::On(control.playerName.get(), kNameMinSize);
  control.playerDiffLvl =
      ui::MakeText("Level", display, ui::At(0, 0.5f, {330, -6}, {340, 40}), "", 28,
                   engine::Color::Hex(0x3d6fb6), engine::TextAnchor::MiddleLeft);
  ui::MakeImage("CoinIcon", display, ui::At(0, 0.5f, {186, -46}, {44, 44}), "UI/coin");
  control.playerCoinsEarned =
      ui::MakeText("Coins", display, ui::At(0, 0.5f, {380, -46}, {300, 44}), "0", 32,
                   engine::Color::Hex(0xb87600), engine::TextAnchor::MiddleLeft);
  engine::Button* profile = ui::MakeButton("ProfileButton", display, ui::Fill(), "");
  profile->GetComponent<engine::Image>()->SetColor(engine::Color::Clear());
  profile->onClick().Connect([ref = engine::Ref<CentralControl>(&control)] {
    if (ref) ref->LoadPlayerProfile(CentralControl::kChildProfileRequest);
  });
}

}  // namespace

engine::GameObject* BuildCentralControl() {
  engine::GameObject* root = engine::GameObject::Create("CentralControl");
  ui::MakeCanvas(root, 50);
  auto* control = root->AddComponent<CentralControl>();
  reward_objects::BuildTimer(root, *control);
  reward_objects::BuildGiftMeter(root, *control);
  BuildCentralBGM(root);
  BuildBadge(root, *control);
  // The root's own texts come again from each language table that loads.
  auto* translation = root->AddComponent<LanguageTranslation>();
  translation->dontDestroy = true;
  translation->textTranslations = reward_objects::BuildCoinPanel(root, *control);
  BuildAuthParent(root);
  engine::GameObject::Create("MobileNotification", root)->AddComponent<MobileNotifs>();
  return root;
}
