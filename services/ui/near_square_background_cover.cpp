#include "services/ui/near_square_background_cover.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "services/ui/screen_shape.h"

namespace {

float TallestSprite(const engine::GameObject& object) {
  float tallest = 0.0f;
  for (const auto* renderer : object.GetComponents<engine::SpriteRenderer>()) {
    if (!renderer->sprite()) continue;
    tallest = std::max(tallest, renderer->sprite()->bounds().height *
                                    std::fabs(object.transform().localScale().y));
  }
  for (const auto& child : object.children()) tallest = std::max(tallest, TallestSprite(*child));
  return tallest;
}

}  // namespace

NearSquareBackgroundCover* NearSquareBackgroundCover::Apply(engine::GameObject* background) {
  if (!background) return nullptr;
  if (auto* existing = background->GetComponent<NearSquareBackgroundCover>()) return existing;
  auto* cover = background->AddComponent<NearSquareBackgroundCover>();
  cover->Record();
  cover->FitToCanvas();
  return cover;
}

void NearSquareBackgroundCover::Record() {
  authoredScale_ = transform().localScale();
  tallestSprite_ = TallestSprite(gameObject());
  recorded_ = true;
}

void NearSquareBackgroundCover::FitToCanvas() {
  if (!recorded_) return;
  float height = 0.0f;
  float designHeight = 0.0f;
  if (!canvas_.Measure(gameObject(), height, designHeight)) return;
  coverHeight_ = std::max(designHeight, tallestSprite_);
  const float factor = std::max(1.0f, height / coverHeight_);
  if (screen_shape::Approximately(factor, appliedFactor_)) return;
  factor_ = factor;
  appliedFactor_ = factor;
  transform().SetLocalScale(
      {factor * authoredScale_.x, factor * authoredScale_.y, authoredScale_.z});
}
