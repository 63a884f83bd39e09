#include "city/dusk_layers.h"

#include <span>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/layer_blend.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace {

// `layers` over `base` as a sprite shaped like `shape`; null when they cannot be blended.
std::shared_ptr<const engine::Sprite> Blended(const engine::Sprite& shape,
                                              const engine::Texture* base,
                                              std::span<const engine::BlendLayer> layers) {
  auto texture = engine::BlendLayers(base, layers);
  if (!texture) return nullptr;
  engine::Rect rect = shape.rect();
  return std::make_shared<engine::Sprite>(shape.name(), std::move(texture),
                                          engine::Vec2{rect.width, rect.height}, shape.pivot(),
                                          shape.pixelsPerUnit());
}

}  // namespace

void DuskLayers::Attach(engine::SpriteRenderer* sky, engine::SpriteRenderer* tint,
                        Pictures pictures) {
  sky_ = sky;
  tint_ = tint;
  pictures_ = std::move(pictures);
  tint_->SetEnabled(false);
}

void DuskLayers::Show(const DayNightAlphas& alphas) {
  float evening = alphas.evening.value_or(evening_);
  float night = alphas.night.value_or(night_);
  if (preparations_ > 0 && evening == evening_ && night == night_) return;
  evening_ = evening;
  night_ = night;
  Prepare();
}

void DuskLayers::Prepare() {
  ++preparations_;
  if (!sky_ || !tint_) return;
  const Pictures& p = pictures_;
  if (!p.daySky || !p.eveningSky || !p.nightSky || !p.eveningTint || !p.nightTint) return;
  if (evening_ <= 0.0f && night_ <= 0.0f) {
    sky_->SetSprite(p.daySky);
    tint_->SetEnabled(false);
    return;
  }
  const engine::BlendLayer skies[] = {{p.eveningSky->texture().get(), evening_},
                                      {p.nightSky->texture().get(), night_}};
  const engine::BlendLayer tints[] = {{p.eveningTint->texture().get(), evening_},
                                      {p.nightTint->texture().get(), night_}};
  auto sky = Blended(*p.daySky, p.daySky->texture().get(), skies);
  auto tint = Blended(*p.eveningTint, nullptr, tints);
  if (!sky || !tint) {
    engine::Log::Warning("City: the evening and night pictures cannot be blended; the day shows");
    sky_->SetSprite(p.daySky);
    tint_->SetEnabled(false);
    return;
  }
  sky_->SetSprite(std::move(sky));
  tint_->SetSprite(std::move(tint));
  tint_->SetEnabled(true);
}
