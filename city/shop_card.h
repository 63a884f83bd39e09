#pragma once

#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The parts of a shop card: child 0 its highlight, child 3 holds the price text as its child 1,
// child 4 its sold mark.
namespace shop_card {

inline constexpr int kHighlight = 0;
inline constexpr int kPriceHolder = 3;
inline constexpr int kPriceText = 1;
inline constexpr int kSoldMark = 4;

engine::Text* PriceText(const engine::GameObject& card);
void ShowSoldMark(engine::GameObject& card);
// The children of `parent` in their order now (none for no parent), safe to reorder meanwhile.
std::vector<engine::GameObject*> Children(const engine::GameObject* parent);

}  // namespace shop_card
