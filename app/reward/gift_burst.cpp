#include "app/reward/gift_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/image.h"

namespace {

constexpr float kTurnsPerPiece = 0.61803398875f;  // golden-ratio spacing: no two pieces overlap
constexpr float kFall = 260.0f;
constexpr float kSpinDegrees = 540.0f;

}  // namespace

void GiftBurst::Play() {
  playing_ = true;
  elapsed_ = 0.0f;
  for (const auto& piece : pieces)
    if (piece) piece->gameObject().SetActive(true);
  Place(0.0f);
  if (sound) sound->Play();
}

void GiftBurst::Update() {
  if (!playing_) return;
  elapsed_ += engine::Time::deltaTime();
  float t = duration > 0.0f ? elapsed_ / duration : 1.0f;
  if (t >= 1.0f) {
    Hide();
    return;
  }
  Place(t);
}

void GiftBurst::Place(float t) {
  // Fast out, so the pieces clear the coin panel as it opens, then a little drop as they fade.
  float rest = 1.0f - t;
  float out = 1.0f - rest * rest * rest;
  for (size_t i = 0; i < pieces.size(); ++i) {
    engine::Image* piece = pieces[i].get();
    if (!piece) continue;
    float angle = 2.0f * 3.14159265f * std::fmod(static_cast<float>(i) * kTurnsPerPiece, 1.0f);
    float distance = reach * (0.55f + 0.45f * static_cast<float>(i % 3) / 2.0f) * out;
    engine::Transform& rect = piece->transform();
    rect.SetAnchoredPosition(
        {std::cos(angle) * distance, std::sin(angle) * distance - kFall * t * t});
    rect.SetLocalEulerZ(kSpinDegrees * t * (i % 2 == 0 ? 1.0f : -1.0f));
    float size = 1.0f - 0.4f * t;
    rect.SetLocalScale({size, size, 1.0f});
    engine::Color colour = piece->color();
    colour.a = 1.0f - t * t;
    piece->SetColor(colour);
  }
}

void GiftBurst::Hide() {
  playing_ = false;
  for (const auto& piece : pieces)
    if (piece) piece->gameObject().SetActive(false);
}
