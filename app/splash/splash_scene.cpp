#include "app/splash/splash_scene.h"

#include "app/root/central_control_object.h"
#include "app/splash/splash_screen_control.h"
#include "app/ui/ui_builder.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"

void BuildSplashScene() {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::Hex(0x7fd3f5));

  engine::GameObject* canvas = engine::GameObject::Create("Canvas", cameraObject);
  ui::MakeCanvas(canvas, 0);
  ui::MakeImage("Background", canvas, ui::Fill(), "Splash/splash_day");
  engine::GameObject* logo = ui::MakeRect("Logo", canvas, ui::At(0.5f, 0.5f, {0, 90}, {900, 520}));
  ui::MakeImage("LogoClock", logo, ui::At(0.5f, 0.5f, {0, 70}, {360, 360}), "Splash/splash_clock");
  engine::Text* title = ui::MakeText("app_name", logo, ui::At(0.5f, 0, {0, 60}, {1000, 170}),
                                     "", 96,
                                     engine::Color::Hex(0x1f3b70));
  title->SetShadow(engine::TextShadow{engine::Color{1, 1, 1, 0.8f}, {3, -3}});

  BuildCentralControl();
  auto* control = engine::GameObject::Create("SplashScreen")->AddComponent<SplashScreenControl>();
  control->title = title;
}
