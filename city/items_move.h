#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/pointer_handlers.h"
#include "engine/physics2d/trigger_handler_2d.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine
class CameraMove;
class CityControlManager;
class PriceTag;

// One city item's placing: the first placement after a purchase, lifting an owned house or
// decoration by a 0.6-second hold, dragging it along the town with the camera scrolling at the
// screen's edges, showing overlaps with items of its own category, and storing where it stands.
class ItemsMove : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler,
                  public engine::ITriggerHandler2D {
 public:
  static constexpr float kHoldSeconds = 0.6f;
  static constexpr float kEdgeLow = 0.1f;
  static constexpr float kEdgeHigh = 0.9f;
  static constexpr float kEdgeInset = 2.0f;
  static constexpr engine::Color kFree{0, 1, 0, 1};
  static constexpr engine::Color kBlocked{1, 0, 0, 1};

  // Scene settings.
  engine::Ref<CityControlManager> cityControlManager;
  engine::Ref<CameraMove> cameraMove;
  float curr_minX = -78.75f;
  float curr_maxX = 78.75f;
  bool isRelease = false;

  std::string category;
  std::string curr_gameObjTag;
  bool isFirst = false;
  bool isStartDrag = false;
  bool isHolding = false;
  bool isEdit = false;
  bool isMouseUp = true;
  bool isMouseDrag = false;
  bool isCollide = false;
  std::int32_t coinsDeduct = 0;
  std::int32_t numOfCollision = 0;
  float startTime = 0.0f;
  float currTime = 0.0f;
  engine::Ref<engine::GameObject> editTrans;
  engine::Ref<engine::GameObject> priceCanvas;
  engine::Ref<PriceTag> price;
  float minX = 0.0f;
  float maxX = 0.0f;
  engine::Vec3 initPosition;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void FirstPurchaseInEditMode(std::int32_t coins, const std::string& itemCategory);
  void FirstPurchase(std::int32_t coins, const std::string& itemCategory);
  void ConfirmButton();
  void CancelButton();

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  // A drag that starts on a placed item pans the town, as it would beside the item.
  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  std::string StaticTag() const;
  std::string MoveTag() const;

 private:
  void EnsureParts();
  void BeginEdit();
  void WhileHeld();
  void Release();
  void PutDown();
  void SetColor(engine::Color color);
  void SetSortingLayer(const char* layer);
  void SetTrigger(bool trigger);
  void ShowOverlay(bool shown);
  void SettleStatic();
  // Ends the item's trigger contacts at once instead of at the next physics step.
  void EndContactsNow();
  void StoreConfirmed();
  void AnimateAfterMove(bool first);
  void TutorialAfterPlacing(bool confirmed);
  void ClearScrollRequest();
  bool SameCategory(const engine::Collider2D& other, bool staticTag, bool moveTag) const;
  engine::Vec2 PointerWorld() const;
  bool PanDragsAllowed() const;

  int pressedPointer_ = 0;
  bool panning_ = false;
};
