#include "games/clock/time_ui.h"

#include <stdexcept>

#include "services/player/game_user_manager.h"
#include "engine/core/log.h"
#include "engine/render/sprites.h"

namespace {

void SetPicture(const engine::Ref<engine::SpriteRenderer>& renderer, const std::string& path) {
  if (engine::SpriteRenderer* target = renderer.get())
    target->SetSprite(engine::Sprites::Load(path));
}

}  // namespace

void TimeUI::Start() {
  std::int32_t clockUI = 1;
  if (const PlayerProfile* player = GameUserManager::SelectedPlayer()) {
    clockUI = player->clockUI;
  } else {
    engine::Log::Warning("TimeUI: no child is selected; showing the first clock");
  }
  // Stored numbers come from a file; keep the arithmetic clear of overflow.
  selected = static_cast<std::int32_t>(static_cast<std::int64_t>(clockUI) - 1);
  ChangeClockUI(selected);
}

void TimeUI::ChangeClockUI(std::int32_t i) {
  const std::int64_t skinNumber = static_cast<std::int64_t>(i) + 1;
  SetPicture(clockBase, FacePath(skinNumber));
  SetPicture(hourHand, HourHandPath(skinNumber));
  SetPicture(minuteHand, MinuteHandPath(skinNumber));
}

std::string TimeUI::FacePath(std::int64_t skinNumber) {
  const std::string n = std::to_string(skinNumber);
  return "Clocks/Clock_" + n + "/c" + n;
}

std::string TimeUI::HourHandPath(std::int64_t skinNumber) {
  return FacePath(skinNumber) + "_hourhand";
}

std::string TimeUI::MinuteHandPath(std::int64_t skinNumber) {
  return FacePath(skinNumber) + "_minutehand";
}
