#include "city/shop_card.h"

#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/render/text.h"

namespace shop_card {

engine::Text* PriceText(const engine::GameObject& card) {
  if (card.childCount() <= kPriceHolder) return nullptr;
  const engine::GameObject* holder = card.GetChild(kPriceHolder);
  if (holder->childCount() <= kPriceText) return nullptr;
  return holder->GetChild(kPriceText)->GetComponent<engine::Text>();
}

void ShowSoldMark(engine::GameObject& card) {
  if (card.childCount() <= kSoldMark) return;
  if (auto* mark = card.GetChild(kSoldMark)->GetComponent<engine::Image>()) mark->SetEnabled(true);
}

std::vector<engine::GameObject*> Children(const engine::GameObject* parent) {
  std::vector<engine::GameObject*> children;
  if (!parent) return children;
  for (int i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i));
  return children;
}

}  // namespace shop_card
