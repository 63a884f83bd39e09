/*
 * Builds the headless game the membership UI tests run in and turns element names into pointer
 * taps and typed text. The constructor sets up plug-in, screen and root scene; StartMembership
 * then starts the app and waits for its runtime, after which the host can be used. Clicks look an
 * element up, convert its box to screen pixels and hand the point to the shared pointer script.
 */
#include "ui_host_fixture.h"

#include "app/gate/parent_auth.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/input/key_input.h"
#include "engine/render/canvas.h"
#include "engine/render/screen_layers.h"
#include "engine/render/image.h"
#include "engine/uitk/element.h"
#include "engine/uitk/panel.h"
#include "main/pellmoor_membership_app.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "membership_ui/membership_account_modal.h"
#include "membership_ui/membership_account_view.h"
#include "support/step_until.h"

namespace membership_ui_tests {
namespace {

constexpr char kRootScene[] = "AccountHostRoot";

}  // namespace

// The plug-in and the screen are installed before the scene loads, and the scene is registered
// before it is loaded by name. The closing step gives the new objects their first frame.
UiHostFixture::UiHostFixture() {
  engine::NativeMembershipPlugin::Install(plugin_);
  screen_ = &engine::HeadlessBackend::Install(test().runtime(), {1600, 900});
  engine::SceneManager::Register(kRootScene, [] { BuildCentralControl(); });
  test().runtime().LoadSceneNow(kRootScene);
  test().Step();
}

UiHostFixture::~UiHostFixture() = default;

void UiHostFixture::StartMembership() {
  PellmoorMembershipApp::Initialize();
  ASSERT_TRUE(OrvaneMembershipUiHost::Instance());
  // Initialized() is polled because start-up finishes over several steps.
  ASSERT_TRUE(StepUntil([] { return MembershipRuntime::Host()->Initialized(); }));
}

ParentAuth& UiHostFixture::gate() {
  return *CentralControl::Instance()->parentAuth();
}

MembershipAccountView* UiHostFixture::view() {
  OrvaneMembershipUiHost* host = OrvaneMembershipUiHost::Instance();
  // Null while there is no host or the host has no account, so a test can ask at any time.
  return host && host->HasAccount() ? host->Account().View() : nullptr;
}

engine::uitk::Element& UiHostFixture::Element(const std::string& name) {
  engine::uitk::Element* element = view()->panel()->root().Q(name);
  if (!element) ADD_FAILURE() << "no element " << name;
  return *element;
}

namespace {

// Refreshes the panel first so the box is current, then scales panel units to pixels and flips y,
// since boxes count down from the top and the pointer counts up from the bottom. At scale 2 on a
// 900 high screen, a box at (100, 50) sized 200x40 gives (400, 760).
engine::Vec2 ScreenCentre(engine::uitk::Panel& panel, const engine::uitk::Element& element) {
  panel.Refresh();
  engine::uitk::Box box = element.worldBox();
  const float s = panel.scale();
  return {(box.x + box.width / 2) * s,
          static_cast<float>(engine::Screen::height()) - (box.y + box.height / 2) * s};
}

}  // namespace

// Searches from the bottom layer up, so when two shown panels hold the same name the lower one
// wins. Layers that aren't panels and panels not displayed are skipped; null means nobody shows
// it.
engine::uitk::Element* UiHostFixture::FindShown(const std::string& name) {
  for (engine::ScreenLayer* layer : engine::ScreenLayers::BottomToTop()) {
    auto* panel = dynamic_cast<engine::uitk::Panel*>(layer);
    if (!panel || !panel->root().displayed()) continue;
    if (engine::uitk::Element* found = panel->root().Q(name)) return found;
  }
  return nullptr;
}

void UiHostFixture::ClickAny(const std::string& name) {
  engine::uitk::Element* element = FindShown(name);
  ASSERT_NE(element, nullptr) << name;
  pointer_.Tap(ScreenCentre(*element->panel(), *element));
}

void UiHostFixture::TypeAny(const std::string& field, const std::string& text) {
  ClickAny(field);
  // The click comes first to put the focus on the field; the text then travels as one key event
  // without a key code, and the step lets it be read.
  engine::KeyInputQueue::Push({.code = engine::KeyInput::Code::None, .shift = false, .text = text});
  Step();
}

void UiHostFixture::Click(const std::string& name) {
  engine::uitk::Panel& panel = *view()->panel();
  panel.Refresh();
  engine::uitk::Box box = Element(name).worldBox();
  const float s = panel.scale();
  const engine::Vec2 centre{(box.x + box.width / 2) * s,
                            static_cast<float>(engine::Screen::height()) -
                                (box.y + box.height / 2) * s};
  pointer_.Tap(centre);
}

void UiHostFixture::Type(const std::string& field, const std::string& text) {
  Click(field);
  engine::KeyInputQueue::Push({.code = engine::KeyInput::Code::None, .shift = false, .text = text});
  Step();
}

void UiHostFixture::PassGate() {
  // The gate spells its numbers out; the buttons are its children in keypad order.
  ParentAuth& shown = gate();
  StepFramesUntil([&] { return shown.panelIn && !shown.animationLock; });
  // Loops over a copy, so the taps may change the gate's own list without upsetting the iteration.
  for (int position : std::vector<int>(shown.security)) {
    engine::GameObject& button = shown.buttonSettings[position]->gameObject();
    engine::Canvas* canvas = button.GetComponentInParent<engine::Canvas>()->rootCanvas();
    pointer_.Tap(canvas->WorldToScreen(button.transform().position()));
  }
}

bool UiHostFixture::StepUntil(const std::function<bool()>& done) {
  return testing_support::StepUntil(test(), done);
}

// Tests the condition before each frame, so nothing is stepped when it already holds, and once
// more at the end, so a condition met by the last allowed frame still counts. The default 600
// frames are ten seconds at 60 Hz.
bool UiHostFixture::StepFramesUntil(const std::function<bool()>& done, int maxFrames) {
  for (int frame = 0; frame < maxFrames && !done(); ++frame) test().Step();
  return done();
}

}  // namespace membership_ui_tests
