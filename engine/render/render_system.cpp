#include "engine/render/render_system.h"

#include <utility>

#include "engine/core/screen.h"
#include "engine/render/frame_builder.h"
#include "engine/render/screen_layers.h"

namespace engine {

void RenderSystem::EarlyUpdate() {
  for (ScreenLayer* layer : ScreenLayers::BottomToTop()) layer->UpdateLayout();
}

void RenderSystem::PostLateUpdate() {
  if (!target_.WantsFrame()) return;
  FrameBuilder::Build(list_);
  ScreenSize size{Screen::width(), Screen::height()};
  bool unchanged = presentedSize_ == size && list_ == presented_;
  if (unchanged && !target_.WantsUnchangedFrame()) return;
  target_.Present(list_);
  // The built list becomes the one to compare with; the old one's storage is reused.
  std::swap(presented_, list_);
  presentedSize_ = size;
}

}  // namespace engine
