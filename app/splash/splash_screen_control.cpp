/*
 * Runs the splash from its start to the jump to the lobby. The stored language index picks the
 * animator trigger and, through the language code, whether a picture logo replaces the default
 * one; that logo pops in by a coroutine here, not by the animator. A timer taken from the music's
 * length then switches the background music on and loads the main scene. The splash can be played
 * again: a running pop-in is stopped and the picture logo object is reused.
 */
#include "app/splash/splash_screen_control.h"

#include <algorithm>

#include "services/language/language_catalog.h"
#include "services/language/language_setting.h"
#include "app/music/central_bgm_control.h"
#include "app/root/central_control.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "engine/render/raw_image.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"

namespace {

constexpr float kLogoRise = 340.0f;
constexpr engine::Vec2 kLogoBox{1500.0f, 760.0f};
constexpr float kEntranceDelay = 1.333333f;
constexpr float kEntranceSeconds = 0.333333f;
constexpr float kOvershoot = 1.08f;

// Smoothstep: 0 gives 0, 0.5 gives 0.5 and 1 gives 1, with no slope at either end, so the two
// halves of the pop-in join without a jerk.
float Smooth(float x) {
  const float c = std::clamp(x, 0.0f, 1.0f);
  return c * c * (3.0f - 2.0f * c);
}

bool HasLocalizedLogo(const std::string& language) {
  return language == "ja" || language == "zh-Hans" || language == "zh-Hant";
}

// Any index outside 1 to 3 plays the English variant, so a language without a car of its own still
// gets a moving splash.
const char* TriggerFor(std::int32_t languageIndex) {
  switch (languageIndex) {
    case 1:
      return "isFrench";
    case 2:
      return "isGerman";
    case 3:
      return "isSpanish";
    default:
      return "isEnglish";
  }
}

}  // namespace

void SplashScreenControl::Start() {
  if (CentralControl* root = CentralControl::Instance()) {
    root->SceneLabel = SceneLabelEnum::SPLASHSCREEN;
    root->SetActivePlayer(false);
  }
  if (title) title->SetText(LanguageSetting::getTranslate("app_name"));
  PlaySplashScreen();
  // Without music this is 4 - 1 = 3 seconds.
  Invoke(&SplashScreenControl::LoadMain, SplashSeconds() - kLeaveBeforeMusicEnds);
}

void SplashScreenControl::OnDestroy() {
  engine::Sprites::Release("Splash/");
  engine::Sprites::Release("ZovLogos/");
}

float SplashScreenControl::SplashSeconds() const {
  if (bgm && bgm->clip) return bgm->clip->length();
  // Without its music the splash would never move on; it keeps a fixed length instead.
  engine::Log::Warning("The splash has no music clip; the lobby follows after a fixed time");
  return kSplashSecondsWithoutMusic;
}

void SplashScreenControl::PlaySplashScreen() {
  const std::int32_t language = engine::Prefs::GetInt(LanguageCatalog::kLanguagePref, 0);
  if (logoEntrance) {
    StopCoroutine(logoEntrance);
    logoEntrance = {};
  }
  if (ConfigureLocalizedLogo(LanguageCatalog::ByIndex(language).Code)) {
    logoEntrance = StartCoroutine(AnimateLocalizedLogo());
  }
  // Fired even when the localized logo shows, because the clip also moves the sun, the clouds and
  // the car.
  if (splashscreen_Animator) splashscreen_Animator->SetTrigger(TriggerFor(language));
}

void SplashScreenControl::LoadMain() {
  if (CentralControl* root = CentralControl::Instance()) {
    if (CentralBGMControl* music = root->CentralBGM()) music->SetEnabled(true);
  }
  engine::SceneManager::LoadScene("MainScene");
}

engine::GameObject* SplashScreenControl::FindDefaultLogo() const {
  if (!splashscreen_Animator) return nullptr;
  engine::Transform* logo = splashscreen_Animator->transform().Find(kDefaultLogoPath);
  return logo ? &logo->gameObject() : nullptr;
}

bool SplashScreenControl::ConfigureLocalizedLogo(const std::string& language) {
  engine::GameObject* defaultLogo = FindDefaultLogo();
  if (!defaultLogo) return false;
  if (localizedLogo) localizedLogo->SetActive(false);
  // The default logo comes back first, so each later return of false leaves it showing.
  defaultLogo->SetActive(true);
  if (!HasLocalizedLogo(language)) return false;

  const std::string path = "ZovLogos/" + language;
  // Checked first so that a missing logo gives our own warning rather than the loader's.
  auto sprite =
      engine::Resources::Resolve(path, {".svg", ".png"}) ? engine::Sprites::Load(path) : nullptr;
  if (!sprite || !sprite->texture()) {
    engine::Log::Warning("Missing localized splash logo: " + language);
    return false;
  }
  const auto& texture = sprite->texture();
  engine::GameObject* logo = localizedLogo ? localizedLogo.get() : MakeLocalizedLogo(*defaultLogo);
  auto* image = logo->GetComponent<engine::RawImage>();
  image->SetTexture(texture);
  image->SetRaycastTarget(false);

  engine::Transform& rect = logo->transform();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(defaultLogo->transform().anchoredPosition() +
                           engine::Vec2{0, kLogoRise});
  const float width = static_cast<float>(texture->width());
  const float height = static_cast<float>(texture->height());
  // The smaller ratio keeps the proportions inside the box: a 3000 by 1000 texture gets min(0.5,
  // 0.76) = 0.5 and becomes 1500 by 500.
  const float fit = std::min(kLogoBox.x / width, kLogoBox.y / height);
  rect.SetSizeDelta({width * fit, height * fit});
  // Active but invisible until AnimateLocalizedLogo grows it after its delay.
  rect.SetLocalScale({0, 0, 0});

  logo->SetActive(true);
  defaultLogo->SetActive(false);
  return true;
}

engine::GameObject* SplashScreenControl::MakeLocalizedLogo(engine::GameObject& defaultLogo) {
  engine::GameObject* parent = defaultLogo.parent();
  engine::GameObject* logo = engine::GameObject::Create(kLocalizedLogoName, parent);
  logo->SetLayer(defaultLogo.layer());
  // ConfigureLocalizedLogo sets the anchors, pivot and size on this rect right after the object is
  // made.
  logo->transform().MakeRect();
  logo->SetSiblingIndex(defaultLogo.GetSiblingIndex() + 1);
  logo->AddComponent<engine::RawImage>();
  localizedLogo = logo;
  return logo;
}

engine::Routine SplashScreenControl::AnimateLocalizedLogo() {
  co_await engine::WaitSeconds(kEntranceDelay);
  float elapsed = 0.0f;
  while (elapsed < kEntranceSeconds) {
    const float p = elapsed / kEntranceSeconds;
    // Rises to 1.08 at halfway, then settles towards 1: p = 0.25 gives 0.54 and p = 0.75 gives
    // 1.04.
    const float scale = p < 0.5f ? kOvershoot * Smooth(2.0f * p)
                                 : kOvershoot + (1.0f - kOvershoot) * Smooth(2.0f * p - 1.0f);
    if (localizedLogo) localizedLogo->transform().SetLocalScale({scale, scale, scale});
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
  // The loop stops without drawing p = 1, so the exact final size is set here.
  if (localizedLogo) localizedLogo->transform().SetLocalScale({1, 1, 1});
  // Cleared so that PlaySplashScreen does not try to stop a finished routine.
  logoEntrance = {};
}
