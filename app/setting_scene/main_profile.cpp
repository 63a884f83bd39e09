#include "app/setting_scene/main_profile.h"

#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"
#include "services/language/name_label.h"
#include "services/player/game_user_manager.h"

void MainProfile::prepareProfile() {
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  if (!player) return;
  prepareProfile(player->playerName, player->playerAge, player->playerIcon);
}

void MainProfile::prepareProfile(const std::optional<std::string>& name,
                                 const std::optional<std::string>& age,
                                 const std::optional<std::string>& avatar) {
  if (profileAvatar)
    profileAvatar->SetSprite(engine::Sprites::Load("Avatar/" + avatar.value_or(kDefaultAvatar)));
  if (profileText[0] && profileText[1]) {
    engine::Color ink = profileText[0]->color();
    ink.a = 1.0f;
    if (auto* label = profileText[0]->gameObject().GetComponent<NameLabel>())
      label->SetName(name.value_or(""));
    profileText[1]->SetText(age.value_or(""));
    profileText[0]->SetColor(ink);
    profileText[1]->SetColor(ink);
  }
  gameObject().SetActive(true);
  if (itemsControl[2]) itemsControl[2]->SetActive(true);
  if (itemsControl[3]) itemsControl[3]->SetActive(false);
}

void MainProfile::selectedProfile(bool isClicked) {
  if (engine::GameObject* list = gameObject().parent()) {
    for (const auto& sibling : list->children()) {
      if (!sibling->activeSelf() || sibling.get() == &gameObject()) continue;
      if (auto* card = sibling->GetComponent<MainProfile>()) card->unselectProfile();
    }
  }
  if (itemsControl[0]) itemsControl[0]->SetActive(true);
  if (itemsControl[1]) itemsControl[1]->SetActive(false);
  if (isClicked) GameUserManager::SetProfileID(PlayerIndex());
}

void MainProfile::unselectProfile() {
  if (itemsControl[0]) itemsControl[0]->SetActive(false);
  if (itemsControl[1]) itemsControl[1]->SetActive(true);
}

int MainProfile::PlayerIndex() const {
  return gameObject().GetSiblingIndex() - kFirstCardPosition;
}

void MainProfile::deleteProfile() {
  engine::GameObject* list = gameObject().parent();
  transform().SetAsLastSibling();
  if (list) {
    LayOutList(*list, &gameObject());
    if (list->childCount() > kFirstCardPosition + 1) {
      if (auto* first = list->GetChild(kFirstCardPosition)->GetComponent<MainProfile>())
        first->selectedProfile(false);
    }
  }
  engine::GameObject::Destroy(&gameObject());
}

void MainProfile::LayOutList(engine::GameObject& list, const engine::GameObject* leaving) {
  float y = kFirstCardY;
  // With no card left the add button goes back to where the first card stands.
  float lastY = kFirstCardY + kAddButtonGap;
  for (int position = kFirstCardPosition; position < list.childCount(); ++position) {
    engine::GameObject* card = list.GetChild(position);
    if (card == leaving) continue;
    const float x = card->transform().anchoredPosition().x;
    card->transform().SetAnchoredPosition({x, y});
    lastY = y;
    y -= kCardStep;
  }
  if (engine::GameObject* add = list.GetChild(1)) {
    const float x = add->transform().anchoredPosition().x;
    add->transform().SetAnchoredPosition({x, lastY - kAddButtonGap});
  }
  const engine::Vec2 size = list.transform().sizeDelta();
  list.transform().SetSizeDelta({size.x, kListBase - lastY});
}
