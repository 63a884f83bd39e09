// The city's coins (what the child owns, and the pill that counts down to it), its sound effects
// and its fireworks.
#include <algorithm>
#include <exception>
#include <string>

#include "city/city_category.h"
#include "city/city_control_manager.h"
#include "city/city_firework.h"
#include "city/coin_count_down.h"
#include "city/shop_card.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "services/player/game_user_manager.h"

namespace {
constexpr engine::Color kTooDear{1, 0, 0, 1};
}  // namespace

void CityControlManager::ShowCoins(std::int32_t coins) {
  if (coinTopText) coinTopText->SetText(std::to_string(coins));
  if (coinBottomText) coinBottomText->SetText(std::to_string(coins));
}

void CityControlManager::SaveCoins() {
  PlayerProfile* player = GameUserManager::SelectedPlayer();
  if (!player) return;
  player->coinEarn = totalCoin;
  try {
    GameUserManager::SaveUserData([](bool) {});
  } catch (const std::exception& error) {
    // The record stays in memory and goes out with the next save that works.
    engine::Log::Warning(std::string("City: the profiles were not saved: ") + error.what());
  }
}

void CityControlManager::UpdateMoney() {
  shownCoin = totalCoin;
  ShowCoins(totalCoin);
  SaveCoins();
  for (const char* category : {city_category::kChar, city_category::kDeco, city_category::kVehicle,
                               city_category::kHouse}) {
    for (engine::GameObject* card : shop_card::Children(ScrollListParent(category))) {
      if (engine::Text* price = shop_card::PriceText(*card))
        price->SetColor(totalCoin < CardPrice(*card) ? kTooDear : engine::Color::White());
    }
  }
}

void CityControlManager::DeductCoin() {
  const std::int32_t price = std::clamp(price_deduct, 0, totalCoin);
  // The coins are the child's no longer from this moment on; the pill only catches up.
  totalCoin -= price;
  countDownLeft += price;
  SaveCoins();
  if (coinTopDeductText) {
    coinTopDeductText->SetText("-" + std::to_string(price));
    coinTopDeductText->gameObject().SetActive(true);
  }
  if (coinTopDeductAnimator) {
    coinTopDeductAnimator->SetEnabled(true);
    coinTopDeductAnimator->Play("Rise");
  }
  PlayFireworkAfterPurchased();
  if (static_cast<std::size_t>(kCoinSource) < sfxAudioSource.size() &&
      sfxAudioSource[kCoinSource] && sfxAudioClips.size() > kCoinsClip) {
    sfxAudioSource[kCoinSource]->clip = sfxAudioClips[kCoinsClip];
    sfxAudioSource[kCoinSource]->Play();
  }
  CountDownStep();
}

void CityControlManager::CountDownStep() {
  CancelInvoke(&CityControlManager::CountDownStep);
  const std::int32_t step = CoinCountDownStep(countDownLeft);
  shownCoin -= step;
  countDownLeft -= step;
  if (coinTopText) coinTopText->SetText(std::to_string(shownCoin));
  if (countDownLeft >= 1) {
    Invoke(&CityControlManager::CountDownStep, kCountDownStepSeconds);
    return;
  }
  if (coinTopDeductAnimator) coinTopDeductAnimator->SetEnabled(false);
  if (coinTopDeductText) coinTopDeductText->gameObject().SetActive(false);
  UpdateMoney();
}

void CityControlManager::PlayOneShot(int source, int clip) {
  if (static_cast<std::size_t>(source) >= sfxAudioSource.size() ||
      static_cast<std::size_t>(clip) >= sfxAudioClips.size())
    return;
  if (engine::AudioSource* audio = sfxAudioSource[static_cast<std::size_t>(source)].get())
    audio->PlayOneShot(sfxAudioClips[static_cast<std::size_t>(clip)]);
}

void CityControlManager::AudioSfx(std::string_view category, bool pick) {
  int clip = kOtherPlaceClip;
  if (category.empty())
    clip = kConfirmClip;
  else if (category == city_category::kHouse)
    clip = pick ? kHousePickClip : kHousePutClip;
  else if (category == city_category::kDeco && pick)
    clip = kDecoPickClip;
  PlayOneShot(kPlaceSource, clip);
}

void CityControlManager::CannotPlaceSfx() {
  PlayOneShot(kRefuseSource, kRefuseClip);
}

void CityControlManager::PlayFireworkAfterPurchased() {
  if (firework_count >= static_cast<std::int32_t>(fireworks.size())) {
    firework_count = 0;
    return;
  }
  CityFirework* firework = fireworks[static_cast<std::size_t>(firework_count)].get();
  const engine::Camera* camera = engine::Camera::main();
  if (firework && camera) {
    if (firework->isPlaying()) firework->Stop();
    const engine::Vec3 view = camera->transform().position();
    firework->transform().SetPosition({view.x + engine::Random::Range(-2.0f, 3.0f), view.y + 2, 0});
    firework->Play();
  }
  Invoke(&CityControlManager::PlayFireworkAfterPurchased, kFireworkChainSeconds);
  ++firework_count;
}

void CityControlManager::RandomPlayFirework() {
  if (!fireworks.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(fireworks.size()));
    CityFirework* firework = fireworks[static_cast<std::size_t>(pick)].get();
    if (firework && !firework->isPlaying()) firework->Play();
  }
  Invoke(&CityControlManager::RandomPlayFirework, kFireworkIdleSeconds);
}
