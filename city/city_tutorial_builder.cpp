#include <string>

#include "city/city_control_manager.h"
#include "city/city_scene_kit.h"
#include "city/city_scene_parts.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "services/language/language_translation.h"
#include "services/ui/press_button.h"
#include "services/ui/ui_builder.h"

namespace {

using city_scene_kit::Bind;
using engine::GameObject;

constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);

std::string Ui(const char* name) {
  return std::string(city_scene_kit::kArt) + "Tutorial/" + name;
}

GameObject* Picture(const char* name, GameObject* parent, const ui::Placement& at,
                    const char* art) {
  engine::Image* image = ui::MakeImage(name, parent, at, Ui(art));
  image->SetRaycastTarget(false);
  image->SetPreserveAspect(true);
  return &image->gameObject();
}

// The guide: child 1 waves, child 2 points.
GameObject* BuildGuide(GameObject* panel) {
  GameObject* guide = ui::MakeRect("Guide", panel, ui::At(0, 0, {190, 230}, {320, 420}));
  Picture("Body", guide, ui::Fill(), "guide");
  Picture("Wave", guide, ui::Fill(), "guide_wave");
  Picture("Point", guide, ui::Fill(), "guide_point");
  return guide;
}

GameObject* BuildHand(const char* name, GameObject* panel, const ui::Placement& at,
                      const char* frame0, const char* frame1) {
  GameObject* hand = ui::MakeRect(name, panel, at);
  Picture("Frame0", hand, ui::Fill(), frame0);
  Picture("Frame1", hand, ui::Fill(), frame1);
  return hand;
}

// Children 1 and 2 are the rings of a press that is held.
GameObject* BuildHoldHand(GameObject* panel) {
  GameObject* hand = ui::MakeRect("HoldHand", panel, ui::At(0.5f, 0.42f, {0, 0}, {150, 150}));
  Picture("Hand", hand, ui::At(0.5f, 0.5f, {30, -50}, {150, 150}), "hand_press");
  Picture("Ring", hand, ui::At(0.5f, 0.5f, {0, 0}, {90, 90}), "ring_small");
  Picture("BigRing", hand, ui::At(0.5f, 0.5f, {0, 0}, {150, 150}), "ring_big");
  return hand;
}

// The swipe runs on a row below the minimap; the hand's finger reaches up to it.
GameObject* BuildSwipeHand(GameObject* panel) {
  GameObject* hand = ui::MakeRect("SwipeHand", panel, ui::At(0.5f, 0.5f, {0, 180}, {150, 150}));
  Picture("Hand", hand, ui::At(0.5f, 0.5f, {0, 190}, {150, 150}), "hand_point");
  return hand;
}

void BuildDialog(GameObject* panel, CityControlManager& control, LanguageTranslation& texts) {
  engine::Button* bubble =
      ui::MakePressButton("Dialog", panel, ui::At(0, 0, {860, 130}, {980, 230}), Ui("bubble"));
  control.tutorialDialog = ui::MakeText("Text", &bubble->gameObject(),
                                        ui::At(0.5f, 0.5f, {20, 14}, {860, 180}), "", 40, kInk);
  control.tutorialDialog->SetRaycastTarget(false);
  engine::Text* hint =
      ui::MakeText("city_tutorial_tap", &bubble->gameObject(), ui::At(1, 0, {-140, 34}, {300, 50}),
                   "", 30, engine::Color::Hex(0x5b7bb5));
  hint->SetRaycastTarget(false);
  texts.textTranslations.push_back(hint);
  Bind(bubble, control, &CityControlManager::TutorialProgress);
}

}  // namespace

void BuildCityTutorial(CityControlManager& control, LanguageTranslation& texts) {
  GameObject* canvas = GameObject::Create("TutorialCanvas");
  ui::MakeCanvas(canvas, 30);
  // Nothing here but the dialog takes a press: the town, the shop and the minimap stay usable
  // under the panel while it shows the way.
  GameObject* panel = ui::MakeRect("TutorialPanel", canvas, ui::Fill());
  control.tutorialPanel = panel;
  control.tutorialHighlight = {
      Picture("DialogFrame", panel, ui::At(0, 0, {860, 130}, {1040, 290}), "frame_wide"),
      Picture("ShopFrame", panel, ui::At(1, 0, {-130, 130}, {260, 260}), "frame_round"),
      Picture("CardFrame", panel, ui::At(0.5f, 0.5f, {-605, -40}, {320, 450}), "frame_card"),
      // Its own picture of the minimap's shape, so that the frame goes round the whole map.
      Picture("MinimapFrame", panel, ui::At(0.5f, 0.5f, {0, 456}, {980, 180}), "frame_minimap"),
  };
  control.tutorialCharacter = BuildGuide(panel);
  BuildDialog(panel, control, texts);
  control.tutorialHand = {
      BuildHand("ShopHand", panel, ui::At(1, 0, {-250, 250}, {150, 150}), "hand_point", "hand_tap"),
      BuildHand("CardHand", panel, ui::At(0.5f, 0.5f, {0, 0}, {150, 150}), "hand_point",
                "hand_tap"),
      BuildHoldHand(panel),
      BuildSwipeHand(panel),
  };
  control.handPointTo.push_back(
      ui::MakeRect("HoldPoint", panel, ui::At(0.5f, 0.42f, {0, 0}, {10, 10})));
  control.handPointTo.push_back(control.miniMap);
  for (auto& frame : control.tutorialHighlight) frame->SetActive(false);
  for (auto& hand : control.tutorialHand) hand->SetActive(false);
  panel->SetActive(false);
}
