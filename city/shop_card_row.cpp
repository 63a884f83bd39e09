#include "city/shop_card_row.h"

#include "engine/core/game_object.h"

void ShopCardRow::Arrange() {
  engine::GameObject& row = gameObject();
  for (int i = 0; i < row.childCount(); ++i) {
    engine::Transform& card = row.GetChild(i)->transform();
    card.SetAnchoredPosition({start + cardWidth / 2 + step * static_cast<float>(i), 0});
  }
  const engine::Vec2 size = row.transform().sizeDelta();
  row.transform().SetSizeDelta(
      {start * 2 + step * static_cast<float>(row.childCount()) - (step - cardWidth), size.y});
}
