#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "services/input/i_control_collid_utils.h"
#include "services/input/i_control_move_utils.h"

namespace engine {
class AudioSource;
class CircleCollider2D;
class Collider2D;
class SpriteRenderer;
}  // namespace engine
class PlayerUtils;

// The puzzle picker: the designs on an endless strip that the child drags sideways; the one
// nearest the centre grows and settles there, and a tap on it opens its puzzle.
class TimePuzzleMain : public engine::Component,
                       public IControlMoveUtils,
                       public IControlCollidUtils {
 public:
  static constexpr const char* kPuzzleScene = "TimePuzzle";
  static constexpr const char* kHomeScene = "MainScene";
  static constexpr float kStepSeconds = 1.0f / 60.0f;
  static constexpr float kEaseStep = 0.05f;
  // Anchored units of the strip per world unit of finger movement.
  static constexpr float kDragFactor = 200.0f;

  // The design that was tapped last; the puzzle loads its pieces by this name.
  static std::string puzzleConfig;

  // Scene settings.
  engine::Ref<engine::GameObject> panel;
  std::vector<engine::Ref<engine::Collider2D>> button;
  engine::Ref<engine::GameObject> center;
  engine::Ref<PlayerUtils> controlCollid;
  engine::Ref<engine::CircleCollider2D> playerCollid;
  std::vector<engine::Ref<engine::AudioSource>> audioSource;
  // Beyond this many world units from the centre marker a design wraps to the strip's other end.
  float maxBound = 30.0f;
  float enlargeSize = 1.3f;
  float shrinkSize = 1.0f;

  std::int32_t bttnLength = 0;
  std::int32_t bttnDistance = 0;
  std::vector<float> distReposition;
  std::vector<float> distance;
  std::int32_t minButtonNum = 0;
  float newPositionX = 0.0f;
  // Progress of [0] the centring, [1] the growing and [2] the shrinking.
  std::array<float, 3> animationCount{};
  // The strip eases to the centre; input is ignored meanwhile.
  bool animationLock = false;
  engine::Vec2 firstClick;
  bool isScroll = false;
  engine::Ref<engine::Collider2D> hitCollid;
  engine::Ref<engine::SpriteRenderer> hitSprite;
  // Per design: its picture and the picture's hour and minute hands.
  std::vector<engine::Ref<engine::SpriteRenderer>> buttonSprite;
  std::vector<engine::Ref<engine::SpriteRenderer>> hourSprite;
  std::vector<engine::Ref<engine::SpriteRenderer>> minuteSprite;

  void Start() override;

  void updateStartMove(engine::Vec2 click) override;
  void updateStayMove(engine::Vec2 click) override;
  void updateEndMove(engine::Vec2 click, bool isDrag) override;
  void updateHitCollider(engine::Collider2D& collision, bool isEnter) override;
  void updateActiveCollider(engine::Collider2D& collision, bool isEnter) override;

  // Steps scheduled by name.
  void EnlargeButton();
  void ShrinkButton();
  void LerpToButton();

  // The scene's back button.
  void backHome();

  // Moves every design that lies beyond the bound to the strip's other end.
  void WrapPass();
  // The design nearest the centre marker; a tie goes to the later one.
  std::int32_t NearestButton() const;

 private:
  void FollowFinger(engine::Vec2 click);
  void ForgetTouch();
  void Tint(std::size_t index, float grey);
  engine::Vec2 StripPosition() const;
  void SetStripX(float x);
};
