#include "engine/render/frame_builder.h"

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen_layers.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

struct WorldItem {
  WorldSortKey key;
  const SpriteRenderer* renderer;
};

void BuildWorld(DrawList& list, const Camera& camera) {
  std::vector<WorldItem> items;
  int index = 0;
  for (const Ref<Component>& component : Runtime::Current().AllComponents()) {
    ++index;
    auto* renderer = dynamic_cast<const SpriteRenderer*>(component.get());
    if (renderer && renderer->sprite() && renderer->isActiveAndEnabled())
      items.push_back({renderer->SortKey(index), renderer});
  }
  std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    return WorldSortKey::Below(a.key, b.key);
  });
  for (const WorldItem& item : items) item.renderer->AppendTo(list, camera);
}

}  // namespace

void FrameBuilder::Build(DrawList& list) {
  const Camera* camera = Camera::main();
  list.Clear(camera ? camera->backgroundColor() : Color::Black());
  if (camera && Runtime::Exists()) BuildWorld(list, *camera);
  for (ScreenLayer* layer : ScreenLayers::BottomToTop()) layer->Draw(list);
  list.DropCovered({0.0f, 0.0f, static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height())});
}

}  // namespace engine
