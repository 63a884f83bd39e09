#include "app/lobby/main_scene.h"

#include "app/lobby/main_control.h"
#include "app/ui/ui_builder.h"
#include "engine/render/camera.h"

void BuildMainScene() {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::Hex(0x7fd3f5));
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  ui::MakeCanvas(canvas, 0);
  ui::MakeImage("Background", canvas, ui::Fill(), "Splash/splash_day");
  engine::GameObject::Create("MainControl")->AddComponent<MainControl>();
}
