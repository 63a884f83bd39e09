// The city controller's clock text and the day-and-night layers that follow the local time.
#include "city/city_control_manager.h"
#include "city/day_night_tint.h"
#include "city/local_clock.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"

void CityControlManager::SetLayerAlpha(
    const std::vector<engine::Ref<engine::SpriteRenderer>>& layer, float alpha) {
  for (const auto& sprite : layer) {
    if (!sprite) continue;
    sprite->SetColor({1, 1, 1, alpha});
    // A layer that cannot be seen is not drawn at all.
    sprite->SetEnabled(alpha > 0.0f);
  }
}

void CityControlManager::HandleClock() {
  CancelInvoke(&CityControlManager::HandleClock);
  const LocalClockTime now = LocalClockNow();
  if (timeText) timeText->SetText(TwelveHourText(now));
  hour = now.hour;
  min = now.minute;
  const DayNightAlphas alphas = DayNightAlphasAt(hour, min);
  dusk.Show(alphas);
  if (alphas.night) SetLayerAlpha(nights, *alphas.night);
  Invoke(&CityControlManager::HandleClock, 1.0f);
}
