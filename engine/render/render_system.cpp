#include "engine/render/render_system.h"

#include "engine/render/frame_builder.h"
#include "engine/render/screen_layers.h"

namespace engine {

void RenderSystem::EarlyUpdate() {
  for (ScreenLayer* layer : ScreenLayers::BottomToTop()) layer->UpdateLayout();
}

void RenderSystem::PostLateUpdate() {
  if (!target_.WantsFrame()) return;
  FrameBuilder::Build(list_);
  target_.Present(list_);
}

}  // namespace engine
