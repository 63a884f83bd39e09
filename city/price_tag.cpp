#include "city/price_tag.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

void PriceTag::SetValue(std::int32_t value) {
  value_ = value;
  const std::string text = std::to_string(value < 0 ? 0 : value);
  const float start = -kDigitAdvance * static_cast<float>(text.size() - 1) * 0.5f;
  for (std::size_t i = 0; i < places.size(); ++i) {
    engine::SpriteRenderer* place = places[i].get();
    if (!place) continue;
    const bool used = i < text.size();
    place->gameObject().SetActive(used);
    if (!used) continue;
    const auto digit = static_cast<std::size_t>(text[i] - '0');
    place->SetSprite(digit < digits.size() ? digits[digit] : nullptr);
    engine::Vec3 at = place->transform().localPosition();
    place->transform().SetLocalPosition(
        {start + kDigitAdvance * static_cast<float>(i), at.y, at.z});
  }
}
