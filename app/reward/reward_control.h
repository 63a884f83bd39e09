#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
}  // namespace engine

// The gift meter on the app root's child "RewardControl": five bulbs and a bar that fill one
// step per cycle of right answers; the fifth step brings the gift and the coin panel. While it
// owns the screen, SceneLock is set and the games wait.
class RewardControl : public engine::Component {
 public:
  static constexpr int kSteps = 5;
  // currentAnim values past the fills.
  static constexpr std::int32_t kGiftFlyIn = 5;
  static constexpr std::int32_t kGiftJiggle = 6;
  static constexpr std::int32_t kGiftBurst = 7;
  static constexpr std::int32_t kCoinPanelOpen = 8;

  // Scene settings.
  engine::Ref<engine::GameObject> currentProgress;
  std::vector<engine::Ref<engine::GameObject>> lightBulb;
  // A picture whose first child carries the burst (GiftBurst).
  engine::Ref<engine::GameObject> gift;
  engine::Ref<engine::Image> blurImage;
  std::vector<engine::Ref<engine::AudioSource>> audioSources;
  std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;

  // The bar's scale with n steps filled.
  std::array<engine::Vec3, kSteps + 1> progressScale{
      engine::Vec3{1, 0.0f, 1}, engine::Vec3{1, 0.2f, 1}, engine::Vec3{1, 0.4f, 1},
      engine::Vec3{1, 0.6f, 1}, engine::Vec3{1, 0.8f, 1}, engine::Vec3{1, 1.0f, 1}};
  // The gift's resting place and size inside the overlay, taken when the overlay first starts.
  engine::Vec3 initPos;
  engine::Vec3 initScale{1, 1, 1};
  // What the app root does once the gift has burst: the coin panel.
  std::function<void()> openCoinPanel;
  std::int32_t currentAnim = 0;
  std::int32_t countJiggle = 0;
  std::array<float, 2> animationCount{};
  bool animationDirec = true;

  // Set from getReward until the overlay lets go of the screen.
  static bool SceneLock();

  void Start() override;

  // At lobby start: shows the selected child's bulbs, and replays an uncollected fifth step.
  void Init();
  // One step of the meter; SceneLock is set when it returns.
  void getReward();
  void startAnim();
  void unlockAnimation();
  // The coin panel's confirm of a full meter: lets go of the screen and empties the meter.
  void CloseRewardControl();

 private:
  void FillStep();
  void FlyInStep();
  void JiggleStep();
  void BurstStep();
  void OpenCoinPanel();
  void LightBulb(int index, bool lit);
  void resetClaimed();
  // The middle of the screen in the overlay's own space, at the gift's depth.
  engine::Vec3 GiftTarget() const;
  void BindCanvasToMainCamera();
};
