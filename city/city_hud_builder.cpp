#include <memory>
#include <string>

#include "city/camera_move.h"
#include "city/city_control_manager.h"
#include "city/city_scene_kit.h"
#include "city/city_scene_parts.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/slider.h"
#include "engine/render/text.h"
#include "services/ui/press_button.h"
#include "services/ui/ui_builder.h"

namespace {

using city_scene_kit::Bind;
using engine::GameObject;

constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr engine::Color kCoinInk = engine::Color::Hex(0x7a4a00);
constexpr engine::Vec2 kMinimapSize{900, 120};
constexpr float kHandleWidth = 150.0f;

std::string Ui(const char* name) {
  return std::string(city_scene_kit::kArt) + "UI/" + name;
}

void BuildMinimap(GameObject* canvas, CityControlManager& control, CameraMove& camera) {
  engine::Image* map =
      ui::MakeImage("MiniMap", canvas, ui::At(0.5f, 1, {0, -84}, kMinimapSize), Ui("minimap"));
  control.miniMap = &map->gameObject();
  GameObject* track = ui::MakeRect("Slider", &map->gameObject(), ui::Fill());
  auto* slider = track->AddComponent<engine::Slider>();
  // The handle's centre runs between the two ends of the map, never past them.
  GameObject* area =
      ui::MakeRect("HandleArea", track, {{0, 0}, {1, 1}, {0, 0}, {-kHandleWidth, 0}, {0.5f, 0.5f}});
  engine::Image* handle =
      ui::MakeImage("Handle", area, {{0, 0}, {0, 1}, {0, 0}, {kHandleWidth, 16}, {0.5f, 0.5f}},
                    Ui("minimap_frame"));
  slider->SetHandleRect(&handle->gameObject());
  slider->SetTargetGraphic(handle);
  slider->onValueChanged().Connect([camera = engine::Ref<CameraMove>(&camera)](float) {
    if (camera) camera->OnSliderValueChanged();
  });
  camera.minimapSlider = slider;
}

engine::Text* BuildPill(const char* name, GameObject* parent, const ui::Placement& at,
                        const char* icon, engine::Color ink) {
  engine::Image* pill = ui::MakeImage(name, parent, at, Ui("pill"));
  pill->SetRaycastTarget(false);
  ui::MakeImage("Icon", &pill->gameObject(), ui::At(0, 0.5f, {52, 0}, {84, 84}), Ui(icon))
      ->SetRaycastTarget(false);
  return ui::MakeText("Count", &pill->gameObject(), ui::At(0.5f, 0.5f, {34, 0}, {190, 80}), "0", 52,
                      ink);
}

std::shared_ptr<const engine::AnimatorController> RiseController() {
  auto clip = std::make_shared<engine::AnimationClip>("Rise", 0.4f, true);
  clip->AddTrack(engine::AnimationClip::UniformScale("", {{0, 1}, {0.2f, 1.25f}, {0.4f, 1}}));
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->defaultState = "Rise";
  controller->states.push_back({"Rise", clip});
  return controller;
}

void BuildCoins(GameObject* canvas, CityControlManager& control) {
  control.coinTopText =
      BuildPill("Coins", canvas, ui::At(1, 1, {-180, -84}, {300, 104}), "coin", kCoinInk);
  engine::Text* deduct = ui::MakeText("CoinDeduct", canvas, ui::At(1, 1, {-150, -180}, {240, 70}),
                                      "", 50, engine::Color::Hex(0xe53935));
  auto* animator = deduct->gameObject().AddComponent<engine::Animator>();
  animator->SetController(RiseController());
  animator->SetEnabled(false);
  control.coinTopDeductText = deduct;
  control.coinTopDeductAnimator = animator;
}

}  // namespace

void BuildCityHud(CityControlManager& control, CameraMove& camera) {
  GameObject* canvas = GameObject::Create("HudCanvas");
  ui::MakeCanvas(canvas, 10);
  Bind(ui::MakePressButton("HomeButton", canvas, ui::At(0, 1, {96, -92}, {150, 150}),
                           Ui("home_button")),
       control, &CityControlManager::backHome);
  control.timeText =
      BuildPill("Clock", canvas, ui::At(0, 1, {340, -84}, {300, 104}), "clock", kInk);
  control.timeText->SetFontSize(38);
  control.timeText->transform().SetSizeDelta({210, 80});
  control.timeText->transform().SetAnchoredPosition({50, 0});
  control.timeText->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  // Some languages' words for the half of the day are long; the time stays on one line.
  control.timeText->SetResizeTextForBestFit(true);
  control.timeText->SetResizeTextMinSize(18);
  control.timeText->SetResizeTextMaxSize(38);
  BuildMinimap(canvas, control, camera);
  BuildCoins(canvas, control);
  Bind(ui::MakePressButton("ShopButton", canvas, ui::At(1, 0, {-130, 130}, {200, 200}),
                           Ui("shop_button")),
       control, &CityControlManager::OpenShop);
}
