#pragma once

#include <memory>

#include "city/day_night_tint.h"
#include "engine/core/object.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

// The town's sky and the tint over it from evening to morning, each one prepared picture. The
// evening and night versions are blended into them when the hour moves them (at most once a
// minute), so a frame at dusk draws one sky and one tint, as many as by day plus the tint.
class DuskLayers {
 public:
  struct Pictures {
    std::shared_ptr<const engine::Sprite> daySky;
    std::shared_ptr<const engine::Sprite> eveningSky;
    std::shared_ptr<const engine::Sprite> nightSky;
    std::shared_ptr<const engine::Sprite> eveningTint;
    std::shared_ptr<const engine::Sprite> nightTint;
  };

  // `sky` shows the day sky as built; `tint` is hidden until evening.
  void Attach(engine::SpriteRenderer* sky, engine::SpriteRenderer* tint, Pictures pictures);
  // A missing alpha keeps what it had.
  void Show(const DayNightAlphas& alphas);

  // How strongly the evening and the night show now.
  float evening() const { return evening_; }
  float night() const { return night_; }
  // How many times the layers were prepared: once a change, never for an unchanged hour.
  int preparations() const { return preparations_; }

 private:
  void Prepare();

  engine::Ref<engine::SpriteRenderer> sky_;
  engine::Ref<engine::SpriteRenderer> tint_;
  Pictures pictures_;
  float evening_ = 0.0f;
  float night_ = 0.0f;
  int preparations_ = 0;
};
