#include "services/ui/screen_refit.h"

#include <memory>

#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "services/ui/narrow_landscape_ui_bootstrap.h"
#include "services/ui/near_square_canvas_fit.h"
#include "services/ui/screen_fit_record.h"

void ScreenRefit::Install() {
  engine::Runtime::Current().AddSystem(
      std::make_unique<ScreenRefit>(engine::Screen::width(), engine::Screen::height()));
}

void ScreenRefit::EndFrame() {
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  engine::Runtime& runtime = engine::Runtime::Current();
  for (const engine::Ref<engine::Component>& component : runtime.AllComponents())
    if (auto* record = dynamic_cast<ScreenFitRecord*>(component.get())) record->Restore();
  engine::Scene& scene = runtime.activeScene();
  NearSquareCanvasFit::FitScene(scene);
  NarrowLandscapeUIBootstrap::Apply(scene);
}
