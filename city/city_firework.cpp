#include "city/city_firework.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

void CityFirework::ShowSparks(bool shown) {
  for (auto& spark : sparks)
    if (spark) spark->gameObject().SetActive(shown);
}

void CityFirework::Play() {
  velocities_.clear();
  const float count = static_cast<float>(sparks.size());
  for (std::size_t i = 0; i < sparks.size(); ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / count;
    const float pace = burstSpeed * engine::Random::Range(0.7f, 1.0f);
    velocities_.push_back({std::cos(angle) * pace, std::sin(angle) * pace});
    if (sparks[i]) sparks[i]->transform().SetLocalPosition({0, 0, 0});
  }
  age_ = 0.0f;
  playing_ = true;
  ShowSparks(true);
}

void CityFirework::Stop() {
  playing_ = false;
  ShowSparks(false);
}

void CityFirework::Update() {
  if (!playing_) return;
  age_ += engine::Time::deltaTime();
  if (age_ >= kLifeSeconds) {
    Stop();
    return;
  }
  const float fade = 1.0f - age_ / kLifeSeconds;
  for (std::size_t i = 0; i < sparks.size() && i < velocities_.size(); ++i) {
    engine::SpriteRenderer* spark = sparks[i].get();
    if (!spark) continue;
    const engine::Vec2 v = velocities_[i];
    spark->transform().SetLocalPosition(
        {v.x * age_, v.y * age_ - 0.5f * kGravity * age_ * age_, 0});
    engine::Color color = spark->color();
    color.a = fade;
    spark->SetColor(color);
  }
}
