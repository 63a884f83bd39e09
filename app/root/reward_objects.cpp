#include "app/root/reward_objects.h"

#include <memory>
#include <string>

#include "app/anim/general_animation_scripts.h"
#include "app/reward/gift_burst.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "services/ui/art_when_shown.h"
#include "services/ui/ui_builder.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/text.h"

namespace reward_objects {
namespace {

constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr engine::Color kGold = engine::Color::Hex(0xffb000);
constexpr engine::Color kStepVeil{0, 0, 0, 0.45f};
constexpr int kAudioSources = 4;
constexpr int kBurstPieces = 18;
constexpr const char* kOpenState = "Open";
// Where the panel's parts sit around its middle; the pop scales these places with the parts, so
// the card keeps its composition while it grows and shrinks.
struct PanelPart {
  const char* name;
  engine::Vec2 position;
};
constexpr PanelPart kPanelParts[] = {
    {"Shine", {0, 40}},       {"Card", {0, -10}},    {"reward_congrats_title", {0, 210}},
    {"CoinPile", {-120, 30}}, {"Amount", {130, 30}}, {"ConfirmButton", {0, -200}}};

engine::Vec2 PlaceOf(std::string_view name) {
  for (const PanelPart& part : kPanelParts)
    if (name == part.name) return part.position;
  return {};
}
constexpr const char* kClaimState = "Claim";

// The bar runs from y = 60 to y = 700 inside the 200 x 760 meter; bulb n marks the top of step n.
constexpr float kBarBottom = 60.0f;
constexpr float kBarLength = 640.0f;

ui::Placement BottomCentre(engine::Vec2 position, engine::Vec2 size) {
  return {{0.5f, 0}, {0.5f, 0}, position, size, {0.5f, 0.5f}};
}

engine::AudioSource* QuietSource(engine::GameObject* object, std::string_view clip) {
  auto* source = object->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  if (!clip.empty()) source->clip = engine::AudioClips::Load(clip);
  return source;
}

// An image that shows `sprite` once its hidden part of the screen is first shown.
engine::Image* ImageWhenShown(ArtWhenShown& art, std::string name, engine::GameObject* parent,
                              const ui::Placement& at, const char* sprite,
                              engine::Color color = engine::Color::White()) {
  engine::Image* image = ui::MakeImage(std::move(name), parent, at, "", color);
  art.Add(image, sprite);
  return image;
}

void BuildBulbs(engine::GameObject* meter, RewardControl& reward, ArtWhenShown& art) {
  for (int n = 0; n < RewardControl::kSteps; ++n) {
    float y = kBarBottom + kBarLength * static_cast<float>(n + 1) / RewardControl::kSteps;
    if (n == RewardControl::kSteps - 1) y -= 30.0f;  // the last bulb sits inside the bar's end
    engine::Image* socket = ImageWhenShown(art, "Bulb" + std::to_string(n + 1), meter,
                                           BottomCentre({0, y}, {104, 104}), "Reward/bulb_off");
    engine::Image* light =
        ImageWhenShown(art, "Light", &socket->gameObject(), ui::Fill(), "Reward/bulb_on");
    light->gameObject().SetActive(false);
    reward.lightBulb.push_back(&light->gameObject());
  }
}

void BuildBurst(engine::GameObject* gift, ArtWhenShown& art) {
  engine::GameObject* burstObject = ui::MakeRect("Burst", gift, ui::At(0.5f, 0.5f, {0, 0}, {0, 0}));
  auto* burst = burstObject->AddComponent<GiftBurst>();
  burst->sound = QuietSource(burstObject, "Sounds/GiftOpen");
  const char* shapes[] = {"Reward/confetti_star", "Reward/confetti_dot", "Reward/confetti_strip"};
  const engine::Vec2 sizes[] = {{170, 170}, {110, 110}, {64, 150}};
  const engine::Color colours[] = {engine::Color::Hex(0xffd23c), engine::Color::Hex(0xff4f7b),
                                   engine::Color::Hex(0x4fc3f7), engine::Color::Hex(0x7fe05a),
                                   engine::Color::Hex(0xb388ff), engine::Color::Hex(0xff9d1a)};
  for (int i = 0; i < kBurstPieces; ++i) {
    engine::Image* piece =
        ImageWhenShown(art, "Piece" + std::to_string(i), burstObject,
                       ui::At(0.5f, 0.5f, {0, 0}, sizes[i % 3]), shapes[i % 3], colours[i % 6]);
    piece->SetRaycastTarget(false);
    piece->gameObject().SetActive(false);
    burst->pieces.push_back(piece);
  }
}

std::shared_ptr<engine::AnimationClip> PanelClip(const char* name,
                                                 std::vector<engine::AnimationTrack::Key> grow,
                                                 std::vector<engine::AnimationTrack::Key> veil,
                                                 float length) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length, false);
  for (const PanelPart& part : kPanelParts) {
    engine::AnimationTrack pop;
    pop.path = part.name;
    pop.keys = grow;
    pop.apply = [place = part.position](engine::GameObject& target, float size) {
      target.transform().SetLocalScale({size, size, 1});
      target.transform().SetAnchoredPosition(place * size);
    };
    clip->AddTrack(std::move(pop));
  }
  engine::AnimationTrack dim;
  dim.path = "Dim";
  dim.keys = std::move(veil);
  dim.apply = [](engine::GameObject& target, float alpha) {
    if (auto* image = target.GetComponent<engine::Image>()) {
      engine::Color colour = image->color();
      colour.a = alpha;
      image->SetColor(colour);
    }
  };
  clip->AddTrack(std::move(dim));
  return clip;
}

// The panel pops open; on "ClaimReward" it shrinks away and lets the badge show the count-up.
std::shared_ptr<const engine::AnimatorController> PanelController(engine::AudioSource* coinSound) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->defaultState = kOpenState;
  controller->states.push_back(
      {kOpenState, PanelClip(kOpenState, {{0, 0.6f}, {0.22f, 1.08f}, {0.35f, 1.0f}},
                             {{0, 0}, {0.45f, 0.6f}}, 0.45f)});
  auto claim = PanelClip(kClaimState, {{0, 1.0f}, {0.12f, 1.08f}, {0.4f, 0.0f}},
                         {{0, 0.6f}, {0.4f, 0.15f}}, 0.4f);
  claim->AddEvent(0.0f, [sound = engine::Ref<engine::AudioSource>(coinSound)] {
    if (sound) sound->Play();
  });
  controller->states.push_back({kClaimState, claim});
  controller->transitions.push_back(
      {kOpenState, kClaimState, {{engine::AnimatorCondition::Kind::BoolTrue, "ClaimReward"}}});
  return controller;
}

}  // namespace

std::vector<std::string> ArtShownAtStart() {
  return {"Reward/timer_frame", "Reward/stopwatch"};
}

void BuildTimer(engine::GameObject* root, CentralControl& control) {
  engine::GameObject* holder =
      ui::MakeRect("TimerRewardButton", root, ui::At(0, 1, {760, -92}, {300, 110}));
  engine::Button* timer = ui::MakeButton("Timer", holder, ui::Fill(), "Reward/timer_frame");
  // It is off while counting, which must not grey it out.
  engine::ColorBlock colours;
  colours.disabledColor = engine::Color::White();
  timer->SetColors(colours);
  timer->SetInteractable(false);
  timer->onClick().Connect([ref = engine::Ref<CentralControl>(&control)] {
    if (ref) ref->CollectCoins();
  });
  engine::GameObject* countdown = ui::MakeRect("Countdown", &timer->gameObject(), ui::Fill());
  ui::MakeImage("ClockIcon", countdown, ui::At(0, 0.5f, {58, 0}, {78, 78}), "Reward/stopwatch");
  ui::MakeText("CountdownText", countdown, ui::At(0.5f, 0.5f, {40, 0}, {200, 90}), "02:00:00", 44,
               kInk);
  engine::GameObject* claim = ui::MakeRect("ClaimSign", &timer->gameObject(), ui::Fill());
  auto* claimArt = claim->AddComponent<ArtWhenShown>();
  engine::Image* rays = ImageWhenShown(*claimArt, "Rays", claim,
                                       ui::At(0.5f, 0.5f, {0, 0}, {210, 210}), "Reward/rays");
  rays->SetRaycastTarget(false);
  ImageWhenShown(*claimArt, "CoinBag", claim, ui::At(0.5f, 0.5f, {0, 4}, {120, 120}),
                 "Reward/coin_bag")
      ->SetRaycastTarget(false);
  claim->SetActive(false);

  auto* attention = timer->gameObject().AddComponent<GeneralAnimationScripts>();
  attention->currentAnim = GeneralAnimationScripts::kRotation;
  attention->movableParts = {&rays->gameObject()};
}

void BuildGiftMeter(engine::GameObject* root, CentralControl& control) {
  engine::GameObject* overlay = ui::MakeRect("RewardControl", root, ui::Fill());
  auto* art = overlay->AddComponent<ArtWhenShown>();
  auto* reward = overlay->AddComponent<RewardControl>();
  reward->openCoinPanel = [ref = engine::Ref<CentralControl>(&control)] {
    if (!ref) return;
    if (ref->SceneLabel != SceneLabelEnum::MAIN_LOBBY) ref->EnablePlayer(true);
    ref->CollectCoins();
  };
  // The veil also keeps taps from the scene below while the meter owns the screen.
  reward->blurImage = ui::MakeImage("Veil", overlay, ui::Fill(), "", kStepVeil);

  engine::GameObject* meter =
      ui::MakeRect("Meter", overlay, ui::At(1, 0.5f, {-170, -60}, {200, 760}));
  ImageWhenShown(*art, "MeterFrame", meter, ui::Fill(), "Reward/meter_frame");
  ui::Placement bar = BottomCentre({0, kBarBottom}, {48, kBarLength});
  bar.pivot = {0.5f, 0};
  engine::Image* progress = ImageWhenShown(*art, "Progress", meter, bar, "Reward/meter_fill");
  progress->transform().SetLocalScale(reward->progressScale[0]);
  reward->currentProgress = &progress->gameObject();
  BuildBulbs(meter, *reward, *art);

  engine::Image* gift = ImageWhenShown(*art, "Gift", overlay,
                                       ui::At(1, 0.5f, {-170, 410}, {800, 800}), "Reward/gift");
  gift->transform().SetLocalScale({0.2f, 0.2f, 1});
  BuildBurst(&gift->gameObject(), *art);
  reward->gift = &gift->gameObject();

  for (int i = 0; i < kAudioSources; ++i) reward->audioSources.push_back(QuietSource(overlay, ""));
  for (int n = 1; n <= RewardControl::kSteps; ++n) {
    reward->audioClips.push_back(engine::AudioClips::Load("Sounds/BulbLight" + std::to_string(n)));
  }
  overlay->SetActive(false);
}

std::vector<engine::Ref<engine::Text>> BuildCoinPanel(engine::GameObject* root,
                                                      CentralControl& control) {
  engine::GameObject* panel = ui::MakeRect("TimeRewardCongratsUI", root, ui::Fill());
  auto* art = panel->AddComponent<ArtWhenShown>();
  ui::MakeImage("Dim", panel, ui::Fill(), "", engine::Color{0, 0, 0, 0.6f});
  engine::Image* shine = ImageWhenShown(
      *art, "Shine", panel, ui::At(0.5f, 0.5f, PlaceOf("Shine"), {1000, 1000}), "Reward/rays");
  shine->SetRaycastTarget(false);
  ImageWhenShown(*art, "Card", panel, ui::At(0.5f, 0.5f, PlaceOf("Card"), {760, 600}),
                 "Reward/panel_card");
  engine::Text* title =
      ui::MakeText("reward_congrats_title", panel,
                   ui::At(0.5f, 0.5f, PlaceOf("reward_congrats_title"), {560, 90}), "", 56,
                   engine::Color::White());
  title->SetShadow(engine::TextShadow{{0.55f, 0.08f, 0.2f, 0.8f}, {2, -3}});
  title->SetResizeTextForBestFit(true);
  title->SetResizeTextMinSize(28);
  title->SetResizeTextMaxSize(56);
  ImageWhenShown(*art, "CoinPile", panel, ui::At(0.5f, 0.5f, PlaceOf("CoinPile"), {240, 200}),
                 "Reward/coin_pile")
      ->SetRaycastTarget(false);
  engine::Text* amount = ui::MakeText(
      "Amount", panel, ui::At(0.5f, 0.5f, PlaceOf("Amount"), {280, 160}), "", 120, kGold);
  amount->SetShadow(engine::TextShadow{{0.48f, 0.23f, 0, 0.9f}, {3, -4}});
  engine::Button* confirm = ui::MakeButton(
      "ConfirmButton", panel, ui::At(0.5f, 0.5f, PlaceOf("ConfirmButton"), {340, 130}), "");
  art->Add(confirm->GetComponent<engine::Image>(), "Reward/button_green");
  confirm->onClick().Connect([ref = engine::Ref<CentralControl>(&control)] {
    if (ref) ref->CollectCoinsContinue();
  });
  engine::Text* collect =
      ui::MakeText("reward_collect", &confirm->gameObject(), ui::At(0.5f, 0.5f, {0, 6}, {290, 90}),
                   "", 48, engine::Color::White());
  collect->SetShadow(engine::TextShadow{{0.1f, 0.35f, 0.12f, 0.8f}, {2, -3}});
  collect->SetResizeTextForBestFit(true);
  collect->SetResizeTextMinSize(24);
  collect->SetResizeTextMaxSize(48);

  panel->AddComponent<engine::Animator>()->SetController(
      PanelController(QuietSource(panel, "Sounds/Coin")));
  auto* shineTurn = panel->AddComponent<GeneralAnimationScripts>();
  shineTurn->currentAnim = GeneralAnimationScripts::kRotation;
  shineTurn->speed = 2.0f;
  shineTurn->movableParts = {&shine->gameObject()};
  return {title, collect};
}

}  // namespace reward_objects
