#include "engine/render/render_system.h"

#include <utility>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/frame_builder.h"
#include "engine/render/screen_layers.h"
#include "engine/render/sprites.h"

namespace engine {

void RenderSystem::EarlyUpdate() {
  for (ScreenLayer* layer : ScreenLayers::BottomToTop()) layer->UpdateLayout();
}

void RenderSystem::PostLateUpdate() {
  if (!target_.WantsFrame()) return;
  FrameBuilder::Build(list_);
  // What the screen shows stays awake, whether it is drawn again or not; the rest may rest.
  const double now = Time::unscaledTime();
  for (const DrawQuad& quad : list_.quads())
    if (quad.texture) quad.texture->MarkShown(now);
  Sprites::RestUnshown(now);
  ScreenSize size{Screen::width(), Screen::height()};
  bool unchanged = presentedSize_ == size && list_ == presented_;
  if (unchanged && !target_.WantsUnchangedFrame()) return;
  target_.Present(list_);
  // The built list becomes the one to compare with; the old one's storage is reused.
  std::swap(presented_, list_);
  presentedSize_ = size;
}

}  // namespace engine
