#include <string>

#include "city/city_catalog.h"
#include "city/city_category.h"
#include "city/city_control_manager.h"
#include "city/city_scene_kit.h"
#include "city/city_scene_parts.h"
#include "city/shop_card_row.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/rect_mask_2d.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"
#include "services/language/language_translation.h"
#include "services/ui/press_button.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

using city_scene_kit::Bind;
using engine::GameObject;

constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr engine::Vec2 kBoardSize{1720, 900};
constexpr engine::Vec2 kListSize{1560, 470};
constexpr engine::Vec2 kCardSize{270, 400};
constexpr const char* kTabKeys[4] = {"city_shop_houses", "city_shop_decorations",
                                     "city_shop_characters", "city_shop_vehicles"};
constexpr const char* kTabIcons[4] = {"tab_house", "tab_deco", "tab_char", "tab_vehicle"};

std::string Ui(const std::string& name) {
  return std::string(city_scene_kit::kArt) + "UI/" + name;
}

engine::Text* AddText(LanguageTranslation& texts, const char* key, GameObject* parent,
                      const ui::Placement& at, int size, engine::Color colour) {
  engine::Text* text = ui::MakeText(key, parent, at, "", size, colour);
  texts.textTranslations.push_back(text);
  return text;
}

// Child 0 the highlight, child 3 holds the price as its child 1, child 4 the sold mark.
void BuildCard(GameObject* list, const CityItemSpec& spec, CityControlManager& control) {
  const std::string name = city_category::MakeName(spec.category, spec.index);
  engine::Button* card = ui::MakePressButton(
      name, list, {{0, 0.5f}, {0, 0.5f}, {0, 0}, kCardSize, {0.5f, 0.5f}}, Ui("card"));
  GameObject* object = &card->gameObject();
  engine::Image* glow = ui::MakeImage("Highlight", object, ui::Fill(), Ui("card_highlight"));
  glow->SetRaycastTarget(false);
  glow->SetEnabled(false);
  engine::Image* picture = ui::MakeImage("Picture", object, ui::At(0.5f, 0.5f, {0, 40}, {220, 230}),
                                         std::string(city_scene_kit::kArt) + "Items/" + name);
  picture->SetPreserveAspect(true);
  picture->SetRaycastTarget(false);
  ui::MakeImage("Ground", object, ui::At(0.5f, 0.5f, {0, -82}, {200, 30}), Ui("card_ground"))
      ->SetRaycastTarget(false);
  GameObject* holder = ui::MakeRect("Price", object, ui::At(0.5f, 0, {0, 58}, {230, 80}));
  ui::MakeImage("Coin", holder, ui::At(0, 0.5f, {36, 0}, {64, 64}), Ui("coin"))
      ->SetRaycastTarget(false);
  ui::MakeText("Amount", holder, ui::At(0.5f, 0.5f, {30, 0}, {150, 70}), std::to_string(spec.price),
               50, engine::Color::White())
      ->SetShadow(engine::TextShadow{{0, 0, 0, 0.45f}, {2, -2}});
  engine::Image* sold = ui::MakeImage("Sold", object, ui::Fill(), Ui("card_sold"));
  sold->SetRaycastTarget(false);
  sold->SetEnabled(false);
  card->onClick().Connect([control = engine::Ref<CityControlManager>(&control),
                           card = engine::Ref<GameObject>(object)] {
    if (control && card) control->PurchaseHouse(card.get());
  });
}

engine::ScrollRect* BuildList(GameObject* board, int tab, CityControlManager& control) {
  engine::Image* view = ui::MakeImage("Scroll View", board, ui::At(0.5f, 0.5f, {0, -10}, kListSize),
                                      "", engine::Color::Clear());
  auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
  scroll->SetVertical(false);
  GameObject* viewport = ui::MakeRect("Viewport", &view->gameObject(), ui::Fill());
  viewport->AddComponent<engine::RectMask2D>();
  scroll->SetViewport(viewport);
  GameObject* content =
      ui::MakeRect("Content", viewport, {{0, 0}, {0, 1}, {0, 0}, {kListSize.x, 0}, {0, 0.5f}});
  scroll->SetContent(content);
  content->AddComponent<ShopCardRow>();
  const char* category = city_category::kWords[static_cast<std::size_t>(tab)];
  for (const CityItemSpec& spec : CityCatalog())
    if (spec.category == std::string(category)) BuildCard(content, spec, control);
  content->GetComponent<ShopCardRow>()->Arrange();
  if (tab == 0) {
    // Where the tutorial's hand points: the first place of the first list.
    GameObject* point = ui::MakeRect("FirstCard", viewport, ui::At(0, 0.5f, {175, -30}, {10, 10}));
    control.handPointTo.push_back(point);
  }
  engine::Ref<GameObject>* lists[4] = {&control.houseScrollListParent,
                                       &control.decoScrollListParent, &control.charScrollListParent,
                                       &control.vehicleScrollListParent};
  *lists[tab] = content;
  return scroll;
}

void BuildTab(GameObject* board, int tab, CityControlManager& control, LanguageTranslation& texts) {
  engine::Button* button = ui::MakePressButton(
      "Tab", board, ui::At(0.5f, 1, {-540.0f + 360.0f * tab, -90}, {330, 120}), Ui("tab_off"));
  GameObject* object = &button->gameObject();
  ui::MakeImage("Icon", object, ui::At(0, 0.5f, {60, 0}, {80, 80}), Ui(kTabIcons[tab]))
      ->SetRaycastTarget(false);
  engine::Text* label =
      AddText(texts, kTabKeys[tab], object, ui::At(0.5f, 0.5f, {50, 0}, {200, 90}), 38, kInk);
  label->SetRaycastTarget(false);
  // Long words (French, German) shrink to fit beside the icon.
  label->SetResizeTextForBestFit(true);
  label->SetResizeTextMinSize(22);
  label->SetResizeTextMaxSize(38);
  auto* audio = object->AddComponent<engine::AudioSource>();
  audio->playOnAwake = false;
  audio->clip = engine::AudioClips::Load("Sounds/CityTab");
  button->onClick().Connect([control = engine::Ref<CityControlManager>(&control), tab,
                             audio = engine::Ref<engine::AudioSource>(audio)] {
    if (!control) return;
    control->UpdateSelectedPanelChoices(tab);
    if (audio && audio->enabled()) audio->Play();
  });
  control.shopPanelChoices.push_back(button);
}

void BuildInsufficientPanel(GameObject* canvas, CityControlManager& control,
                            LanguageTranslation& texts) {
  GameObject* panel = ui::MakeRect("InsufficientCoins", canvas, ui::Fill());
  ui::MakeImage("Dim", panel, ui::Fill(), "", engine::Color{0.05f, 0.1f, 0.25f, 0.6f});
  engine::Image* card =
      ui::MakeImage("Card", panel, ui::At(0.5f, 0.5f, {0, 0}, {900, 520}), Ui("message_card"));
  ui::MakeImage("Coin", &card->gameObject(), ui::At(0.5f, 0.5f, {0, 130}, {150, 150}),
                Ui("coin_empty"))
      ->SetRaycastTarget(false);
  AddText(texts, "city_not_enough_coins", &card->gameObject(),
          ui::At(0.5f, 0.5f, {0, -20}, {800, 150}), 44, kInk);
  engine::Button* ok = ui::MakePressButton("OkButton", &card->gameObject(),
                                           ui::At(0.5f, 0, {0, 90}, {300, 110}), Ui("ok_button"));
  AddText(texts, "city_ok", &ok->gameObject(), ui::Fill(), 46, engine::Color::White())
      ->SetRaycastTarget(false);
  Bind(ok, control, &CityControlManager::CloseInsufficientCoinPanel);
  auto* audio = panel->AddComponent<engine::AudioSource>();
  audio->playOnAwake = false;
  audio->clip = engine::AudioClips::Load("Sounds/CityNoCoins");
  control.insufficientCoinPanel = panel;
}

}  // namespace

void BuildCityShop(CityControlManager& control, LanguageTranslation& texts) {
  GameObject* canvas = GameObject::Create("ShopCanvas");
  ui::MakeCanvas(canvas, 20);
  GameObject* shop = ui::MakeRect("Shop", canvas, ui::Fill());
  ui::MakeImage("Dim", shop, ui::Fill(), "", engine::Color{0, 0, 0, 0.8f});
  engine::Image* board =
      ui::MakeImage("Board", shop, ui::At(0.5f, 0.5f, {0, -30}, kBoardSize), Ui("shop_board"));
  GameObject* inside = &board->gameObject();
  AddText(texts, "city_shop_title", shop, ui::At(0.5f, 1, {0, -60}, {800, 100}), 60,
          engine::Color::White());
  control.panelImages = {engine::Sprites::Load(Ui("tab_on")), engine::Sprites::Load(Ui("tab_off"))};
  for (int tab = 0; tab < 4; ++tab) BuildTab(inside, tab, control, texts);
  for (int tab = 0; tab < 4; ++tab)
    control.shopPanelScroll.push_back(BuildList(inside, tab, control));
  control.coinBottomText = ui::MakeText("Coins", inside, ui::At(0.5f, 0, {80, 70}, {300, 90}), "0",
                                        52, engine::Color::Hex(0x7a4a00));
  ui::MakeImage("CoinIcon", inside, ui::At(0.5f, 0, {-80, 70}, {80, 80}), Ui("coin"))
      ->SetRaycastTarget(false);
  engine::Button* close = ui::MakePressButton(
      "CloseButton", inside, ui::At(1, 1, {-20, -20}, {130, 130}), Ui("close_button"));
  Bind(close, control, &CityControlManager::CloseShop);
  control.closeShopButton = close;
  control.shop = shop;
  BuildInsufficientPanel(canvas, control, texts);
}
