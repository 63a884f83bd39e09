#include <algorithm>
#include <memory>
#include <string>

#include "city/camera_move.h"
#include "city/city_animation_control.h"
#include "city/city_catalog.h"
#include "city/city_category.h"
#include "city/city_control_manager.h"
#include "city/city_scene_kit.h"
#include "city/city_scene_parts.h"
#include "city/item_confirm_cancel.h"
#include "city/items_move.h"
#include "city/price_tag.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"

namespace {

using city_scene_kit::kArt;
using city_scene_kit::MakeSprite;
using engine::GameObject;

constexpr int kPriceDigits = 4;
// The price tag's middle stands this far above the item's top, and no higher in the town than
// kHighestTagY: below the minimap on every screen shape.
constexpr float kTagAboveTop = 0.9f + 0.55f;
constexpr float kHighestTagY = 3.0f;
constexpr float kControlSize = 0.9f;

std::string ItemArt(const std::string& name) {
  return std::string(kArt) + "Items/" + name;
}

int BaseOrder(const std::string& category, int index) {
  if (category == city_category::kHouse) return 10 + index;
  if (category == city_category::kDeco) return 40 + index;
  return 70 + index;
}

// One controller shared by the walkers and one by the vehicles; each object puts its own clip
// in place of the placeholder.
std::shared_ptr<const engine::AnimatorController> PlaceholderController() {
  static const auto placeholder = std::make_shared<const engine::AnimationClip>(
      CityAnimationControl::kPlaceholderClip, 1.0f, true);
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->defaultState = "Move";
  controller->states.push_back({"Move", placeholder});
  return controller;
}

engine::ClipPtr WaddleClip(float seconds, float degrees) {
  auto clip = std::make_shared<engine::AnimationClip>("Waddle", seconds, true);
  clip->AddTrack(engine::AnimationClip::RotationZ(
      "", {{0, -degrees}, {seconds / 2, degrees}, {seconds, -degrees}}));
  return clip;
}

engine::ClipPtr WheelClip() {
  auto clip = std::make_shared<engine::AnimationClip>("Wheels", 0.6f, true);
  for (const char* wheel : {"WheelBack", "WheelFront"})
    clip->AddTrack(engine::AnimationClip::RotationZ(wheel, {{0, 0}, {0.6f, -360}}));
  return clip;
}

PriceTag* BuildPriceCanvas(GameObject* overlay, float top) {
  GameObject* canvas = GameObject::Create("Canvas", overlay);
  canvas->transform().SetLocalPosition({0, top + 0.55f, 0});
  MakeSprite("Bubble", canvas, std::string(kArt) + "UI/price_bubble", {0, 0, 0}, 40, "Low");
  GameObject* digits = GameObject::Create("Price", canvas);
  auto* tag = digits->AddComponent<PriceTag>();
  for (int d = 0; d <= 9; ++d)
    tag->digits.push_back(
        engine::Sprites::Load(std::string(kArt) + "UI/digit_" + std::to_string(d)));
  for (int i = 0; i < kPriceDigits; ++i)
    tag->places.push_back(MakeSprite("Digit", digits, "", {0, 0, 0}, 41, "Low"));
  return tag;
}

void BuildControl(GameObject* overlay, const char* tag, float x, float y, ItemsMove& mover) {
  const std::string picture =
      std::string(kArt) + "UI/" + (tag == std::string("Confirm") ? "confirm" : "cancel");
  engine::SpriteRenderer* sprite = MakeSprite(tag, overlay, picture, {x, y, 0}, 45, "Low");
  sprite->gameObject().SetTag(tag);
  auto* box = sprite->gameObject().AddComponent<engine::BoxCollider2D>();
  box->size = {kControlSize, kControlSize};
  sprite->gameObject().AddComponent<ItemConfirmCancel>()->itemsMove = &mover;
}

void BuildEditOverlay(GameObject* item, const CityItemSpec& spec, ItemsMove& mover) {
  GameObject* overlay = GameObject::Create("Edit", item);
  // Over the tallest houses the tag and the controls come down onto the house, so that the
  // minimap never hides them, on the widest screens either.
  const float top = std::min(spec.size.y / 2, kHighestTagY - kTagAboveTop - spec.place.y);
  BuildPriceCanvas(overlay, top + 0.9f);
  BuildControl(overlay, ItemConfirmCancel::kConfirmTag, -0.6f, top + 0.5f, mover);
  BuildControl(overlay, ItemConfirmCancel::kCancelTag, 0.6f, top + 0.5f, mover);
  overlay->SetActive(false);
}

void BuildVehicleParts(GameObject* item, const CityItemSpec& spec) {
  const float wheelY = -spec.size.y / 2 + 0.22f;
  const float wheelX = spec.size.x * 0.3f;
  MakeSprite("WheelBack", item, std::string(kArt) + "Items/wheel", {-wheelX, wheelY, 0}, 0,
             "Bottom");
  MakeSprite("WheelFront", item, std::string(kArt) + "Items/wheel", {wheelX, wheelY, 0}, 0,
             "Bottom");
  engine::SpriteRenderer* shadow = MakeSprite("Shadow", item, std::string(kArt) + "Items/shadow",
                                              {0, wheelY - 0.2f, 0}, 0, "Bottom");
  shadow->transform().SetLocalScale({spec.size.x / 2.0f, 1, 1});
}

void BuildNightGlow(GameObject* item, const std::string& name, CityControlManager& control) {
  engine::SpriteRenderer* glow =
      MakeSprite("Glow", item, ItemArt(name + "_glow"), {0, 0, 0}, 5, "Low");
  glow->SetColor({1, 1, 1, 0});
  glow->SetEnabled(false);
  control.nights.push_back(glow);
}

void BuildAnimation(GameObject* item, const CityItemSpec& spec) {
  if (spec.animation < 0) return;
  auto* anim = item->AddComponent<CityAnimationControl>();
  anim->currentAnim = spec.animation;
  anim->movableParts = {item};
  if (spec.animation == CityAnimationControl::kWalker) {
    item->AddComponent<engine::Animator>()->SetController(PlaceholderController());
    anim->replacementClip = {WaddleClip(0.5f + 0.05f * spec.index, 5.0f + spec.index)};
  } else if (spec.animation == CityAnimationControl::kVehicle) {
    item->AddComponent<engine::Animator>()->SetController(PlaceholderController());
    anim->replacementClip = {WheelClip()};
    auto* engineSound = item->AddComponent<engine::AudioSource>();
    engineSound->playOnAwake = false;
    engineSound->volume = 0.15f;
    anim->audioSource = engineSound;
  }
}

void BuildItem(GameObject* parent, const CityItemSpec& spec, CityControlManager& control,
               CameraMove& camera) {
  const std::string name = city_category::MakeName(spec.category, spec.index);
  GameObject* item = GameObject::Create(name, parent);
  item->SetTag(std::string(city_category::kStaticTagPrefix) + spec.category);
  item->transform().SetLocalPosition({spec.place.x, spec.place.y, 0});
  auto* sprite = item->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprites::Load(ItemArt(name)));
  sprite->SetSortingLayerName("Bottom");
  sprite->SetSortingOrder(BaseOrder(spec.category, spec.index));
  auto* mover = item->AddComponent<ItemsMove>();
  mover->cityControlManager = &control;
  mover->cameraMove = &camera;
  mover->category = spec.category;
  BuildEditOverlay(item, spec, *mover);
  if (city_category::KeepsPosition(spec.category)) {
    auto* box = item->AddComponent<engine::BoxCollider2D>();
    // A little narrower than the picture, so that neighbours may touch without blocking.
    box->size = {spec.size.x * 0.9f, spec.size.y};
    if (spec.glowsAtNight) BuildNightGlow(item, name, control);
  }
  if (spec.category == std::string(city_category::kVehicle)) BuildVehicleParts(item, spec);
  BuildAnimation(item, spec);
  item->SetActive(false);
}

}  // namespace

void BuildCityItems(CityControlManager& control, CameraMove& camera) {
  GameObject* town = GameObject::Create("Town");
  control.houseParent = GameObject::Create("Houses", town);
  control.decoParent = GameObject::Create("Decorations", town);
  control.charParent = GameObject::Create("Characters", town);
  control.vehicleParent = GameObject::Create("Vehicles", town);
  for (const CityItemSpec& spec : CityCatalog())
    BuildItem(control.CityParent(spec.category), spec, control, camera);
}
