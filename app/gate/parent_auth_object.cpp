#include "app/gate/parent_auth_object.h"

#include <string>

#include "app/gate/parent_auth.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "services/ui/art_when_shown.h"
#include "services/ui/button_utils.h"
#include "services/ui/canvas_scale_fit.h"
#include "services/ui/click_sound.h"
#include "services/ui/press_button.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr engine::Color kCalm = engine::Color::Hex(0x3d6fb6);
constexpr engine::Color kWords = engine::Color::Hex(0xe0482d);
constexpr float kButtonSize = 196.0f;
constexpr float kButtonSpacing = 222.0f;
// The words stand on the left half of the pop-up, the number pad on the right.
constexpr float kTextColumnX = -370.0f;
constexpr float kTextColumnWidth = 660.0f;
// The words' white box is about 630 wide; the words keep a margin inside it.
constexpr float kWordsWidth = 560.0f;
constexpr float kScreenMargin = 30.0f;

void AddClickSound(engine::GameObject* button, const char* clip) {
  button->AddComponent<ClickSound>()->sound = engine::AudioClips::Load(clip);
}

engine::Text* MakeGateText(std::string key, engine::GameObject* popUp, float y, float height,
                           int fontSize, engine::Color color) {
  engine::Text* text = ui::MakeText(
      std::move(key), popUp, ui::At(0.5f, 0.5f, {kTextColumnX, y}, {kTextColumnWidth, height}), "",
      fontSize, color);
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(fontSize / 2);
  text->SetResizeTextMaxSize(fontSize);
  return text;
}

// Number k is child k - 1 of the grid, laid out like a phone's keypad.
void BuildNumberButtons(engine::GameObject* popUp, ParentAuth& gate, ArtWhenShown& art) {
  engine::GameObject* grid =
      ui::MakeRect("Numbers", popUp, ui::At(0.5f, 0.5f, {390, -10}, {660, 660}));
  for (int k = 1; k <= ParentAuth::kNumberCount; ++k) {
    const float column = static_cast<float>((k - 1) % 3) - 1.0f;
    const float row = 1.0f - static_cast<float>((k - 1) / 3);
    engine::Button* button =
        ui::MakePressButton("Number" + std::to_string(k), grid,
                            ui::At(0.5f, 0.5f, {column * kButtonSpacing, row * kButtonSpacing},
                                   {kButtonSize, kButtonSize}),
                            "", SoundClips::kGateNumber);
    engine::Image* image = button->GetComponent<engine::Image>();
    gate.buttonSettings[static_cast<std::size_t>(k - 1)] = image;
    art.Add(image, "Gate/number_button");
    ui::MakeText("Digit", &button->gameObject(), ui::Fill(), std::to_string(k), 100, kInk);
    button->onClick().Connect(
        [gateRef = engine::Ref<ParentAuth>(&gate), imageRef = engine::Ref<engine::Image>(image)] {
          if (gateRef) gateRef->numberButton(imageRef.get());
        });
  }
}

void BuildCloseButton(engine::GameObject* popUp, ParentAuth& gate, ArtWhenShown& art) {
  engine::Button* close =
      ui::MakeButton("CloseButton", popUp, ui::At(1, 1, {-36, -36}, {124, 124}), "");
  art.Add(close->GetComponent<engine::Image>(), "Gate/close_button");
  close->gameObject().AddComponent<ButtonUtils>();
  AddClickSound(&close->gameObject(), SoundClips::kClick);
  close->onClick().Connect([gateRef = engine::Ref<ParentAuth>(&gate)] {
    if (gateRef) gateRef->popOutButton();
  });
}

}  // namespace

engine::GameObject* BuildAuthParent(engine::GameObject* root) {
  engine::GameObject* object = ui::MakeRect("AuthParent", root, ui::Fill());
  // The dimming takes every tap outside the pop-up, so nothing behind the gate reacts.
  ui::MakeImage("Dim", object, ui::Fill(), "", engine::Color::Clear());
  engine::Image* panel =
      ui::MakeImage("PopUp", object, ui::At(0.5f, 0.5f, {0, ParentAuth::kHiddenY}, {1560, 880}), "");
  engine::GameObject* popUp = &panel->gameObject();
  // Shrunk on a squarer window, so the whole gate and its close button stay on screen.
  CanvasScaleFit::Apply(popUp, CanvasScaleFit::Mode::Contain, kScreenMargin);
  engine::Image* lock =
      ui::MakeImage("Lock", popUp, ui::At(0.5f, 0.5f, {kTextColumnX, 262}, {170, 170}), "");
  lock->SetRaycastTarget(false);

  auto* gate = object->AddComponent<ParentAuth>();
  // Read when the gate first opens, not at start: after the gate, which hides itself on waking.
  auto* art = object->AddComponent<ArtWhenShown>();
  art->Add(panel, "Gate/gate_panel");
  art->Add(lock, "Gate/gate_lock");
  gate->titleText = MakeGateText("parentgate_title", popUp, 130, 90, 68, kInk);
  gate->instructionText = MakeGateText("parentgate_instruction", popUp, 26, 92, 42, kCalm);
  gate->parentalCheck = MakeGateText("ParentalCheck", popUp, -110, 140, 72, kWords);
  gate->parentalCheck->transform().SetSizeDelta({kWordsWidth, 140});
  // The words line is set in code; break marks would only get in the way of its separators.
  gate->parentalCheck->SetSupportRichText(false);
  BuildNumberButtons(popUp, *gate, *art);
  BuildCloseButton(popUp, *gate, *art);

  gate->audioSource = object->AddComponent<engine::AudioSource>();
  gate->audioSource->playOnAwake = false;
  gate->sfxAudioSource = object->AddComponent<engine::AudioSource>();
  gate->sfxAudioSource->playOnAwake = false;
  gate->sfxAudioSource->clip = engine::AudioClips::Load(SoundClips::kGatePopUp);
  return object;
}
