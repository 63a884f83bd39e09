#include "city/city_scene_kit.h"

#include <utility>

#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"

namespace city_scene_kit {

engine::SpriteRenderer* MakeSprite(std::string name, engine::GameObject* parent,
                                   const std::string& path, engine::Vec3 position, int order,
                                   const char* layer) {
  engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
  object->transform().SetLocalPosition(position);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  if (!path.empty()) renderer->SetSprite(engine::Sprites::Load(path));
  renderer->SetSortingOrder(order);
  renderer->SetSortingLayerName(layer);
  return renderer;
}

}  // namespace city_scene_kit
