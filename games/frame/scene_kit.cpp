#include "games/frame/scene_kit.h"

#include <utility>

#include "engine/render/canvas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "services/ui/ui_builder.h"

namespace scene_kit {

engine::SpriteRenderer* MakeSprite(std::string name, engine::GameObject* parent,
                                   const std::string& path, engine::Vec3 position, float scale,
                                   int order) {
  engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
  object->transform().SetLocalPosition(position);
  object->transform().SetLocalScale({scale, scale, 1});
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  if (!path.empty()) renderer->SetSprite(engine::Sprites::Load(path));
  renderer->SetSortingOrder(order);
  return renderer;
}

engine::Canvas* MakeGameCanvas(engine::GameObject* object, engine::Camera* camera) {
  engine::Canvas* canvas = ui::MakeCanvas(object, 0);
  canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  return canvas;
}

}  // namespace scene_kit
