#include "city/city_scene.h"

#include <string>

#include "city/camera_move.h"
#include "city/city_animation_control.h"
#include "city/city_control_manager.h"
#include "city/city_firework.h"
#include "city/city_scene_kit.h"
#include "city/city_scene_parts.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "services/input/movement_utils.h"
#include "services/language/language_translation.h"

namespace {

using city_scene_kit::kArt;
using city_scene_kit::MakeSprite;
using engine::GameObject;

constexpr float kViewHalfHeight = 5.12f;
constexpr float kCameraZ = -10.0f;
constexpr float kTileWidth = 20.0f;
constexpr float kTileOverlapScale = 1.003f;
constexpr float kViewLayerScale = 4.0f;
constexpr int kFireworkCount = 5;
constexpr int kSparksPerFirework = 14;

std::string Art(const char* name) {
  return std::string(kArt) + name;
}

// A layer that fills the view, drawn small and scaled up.
engine::SpriteRenderer* ViewLayer(const char* name, GameObject* camera, const char* picture,
                                  float z, int order, const char* layer = "Default") {
  engine::SpriteRenderer* sprite = MakeSprite(name, camera, Art(picture), {0, 0, z}, order, layer);
  sprite->transform().SetLocalScale({kViewLayerScale, kViewLayerScale, 1});
  return sprite;
}

// Sky, tints and the touch area travel with the camera, so they always fill the view.
void BuildCameraLayers(GameObject* camera, CityControlManager& control) {
  engine::SpriteRenderer* sky = ViewLayer("Sky", camera, "Scene/sky_day", 60, -100);
  engine::SpriteRenderer* tint = ViewLayer("Tint", camera, "Scene/tint_evening", 20, 0, "Low");
  control.dusk.Attach(sky, tint,
                      {.daySky = sky->sprite(),
                       .eveningSky = engine::Sprites::Load(Art("Scene/sky_evening")),
                       .nightSky = engine::Sprites::Load(Art("Scene/sky_night")),
                       .eveningTint = tint->sprite(),
                       .nightTint = engine::Sprites::Load(Art("Scene/tint_night"))});

  // Behind every item: a press here pans the town.
  GameObject* touch = GameObject::Create("TouchArea", camera);
  touch->transform().SetLocalPosition({0, 0, 70});
  auto* box = touch->AddComponent<engine::BoxCollider2D>();
  box->size = {80.0f, kViewHalfHeight * 2};
  box->isTrigger = false;
  touch->AddComponent<MovementUtils>();
}

CameraMove* BuildCamera(CityControlManager& control) {
  GameObject* object = GameObject::Create("Main Camera");
  object->SetTag(engine::Camera::kMainCameraTag);
  object->transform().SetLocalPosition({0, 0, kCameraZ});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(kViewHalfHeight);
  camera->SetBackgroundColor(engine::Color::Hex(0x8fd3f4));
  auto* move = object->AddComponent<CameraMove>();
  move->cityControlManager = &control;
  control.cameraMove = move;
  BuildCameraLayers(object, control);
  return move;
}

void BuildCloud(GameObject* parent, int index) {
  const float y = 3.0f + 0.35f * static_cast<float>(index % 4);
  const std::string picture = Art("Scene/cloud_") + std::to_string(index % 3);
  engine::SpriteRenderer* cloud =
      MakeSprite("Cloud", parent, picture, {-70.0f + 30.0f * index, y, 30}, -80);
  auto* anim = cloud->gameObject().AddComponent<CityAnimationControl>();
  anim->currentAnim = CityAnimationControl::kCloud;
  anim->movableParts = {&cloud->gameObject()};
}

void BuildBackdrop() {
  GameObject* backdrop = GameObject::Create("Backdrop");
  for (float x = -80.0f; x <= 80.0f; x += kTileWidth) {
    for (engine::SpriteRenderer* tile :
         {MakeSprite("Hills", backdrop, Art("Scene/hills"), {x, -0.6f, 40}, -60),
          MakeSprite("Street", backdrop, Art("Scene/street"), {x, -3.6f, 35}, -40)}) {
      // A hair wider than the step, so that rounding to whole pixels never opens a seam.
      const engine::Vec3 scale = tile->transform().localScale();
      tile->transform().SetLocalScale({scale.x * kTileOverlapScale, scale.y, scale.z});
    }
  }
  for (int i = 0; i < 6; ++i) BuildCloud(backdrop, i);
}

void BuildFireworks(CityControlManager& control) {
  GameObject* sky = GameObject::Create("Fireworks");
  const char* colours[] = {"spark_red", "spark_gold", "spark_blue", "spark_pink", "spark_green"};
  for (int i = 0; i < kFireworkCount; ++i) {
    GameObject* burst = GameObject::Create("Firework", sky);
    burst->transform().SetLocalPosition({-6.0f + 3.0f * i, 3.0f, 0});
    auto* firework = burst->AddComponent<CityFirework>();
    for (int s = 0; s < kSparksPerFirework; ++s) {
      engine::SpriteRenderer* spark =
          MakeSprite("Spark", burst, Art("Scene/") + colours[(i + s) % 5], {0, 0, 0}, 20, "Low");
      spark->gameObject().SetActive(false);
      firework->sparks.push_back(spark);
    }
    control.fireworks.push_back(firework);
  }
}

void BuildSounds(CityControlManager& control) {
  static constexpr const char* kClips[CityControlManager::kClipCount] = {
      "Sounds/CityPlace",   "Sounds/CityHousePick",  "Sounds/CityHousePut", "Sounds/CityDecoPick",
      "Sounds/CityPut",     "Sounds/CityBuyVehicle", "Sounds/CityBuyHouse", "Sounds/CityBuyDeco",
      "Sounds/CityBuyChar", "Sounds/CityCoins",      "Sounds/CityRefuse"};
  for (const char* clip : kClips) control.sfxAudioClips.push_back(engine::AudioClips::Load(clip));
  for (int i = 0; i < 4; ++i) {
    auto* source = control.gameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    control.sfxAudioSource.push_back(source);
  }
  control.backgroundMusic = engine::AudioClips::Load("Music/City");
}

}  // namespace

void BuildCityScene() {
  // The controller comes first: the camera's start reads whether the tutorial runs.
  GameObject* root = GameObject::Create("CityControlManager");
  auto* control = root->AddComponent<CityControlManager>();
  auto* texts = root->AddComponent<LanguageTranslation>();
  CameraMove* camera = BuildCamera(*control);
  BuildBackdrop();
  BuildCityItems(*control, *camera);
  BuildFireworks(*control);
  BuildSounds(*control);
  BuildCityHud(*control, *camera);
  BuildCityShop(*control, *texts);
  BuildCityTutorial(*control, *texts);
}
