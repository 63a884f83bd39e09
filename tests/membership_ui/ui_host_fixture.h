#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/math.h"
#include "membership_ui/orvane_membership_ui_host.h"
#include "support/fake_backend_setup.h"
#include "support/pointer_script.h"
#include "support/recording_membership_plugin.h"

class ParentAuth;
class MembershipAccountView;

namespace engine::uitk {
class Element;
}

namespace membership_ui_tests {

// The game as far as the account screens meet it: a headless 1600x900 screen, the app root with
// its parent gate, the fake backend and a native plug-in that keeps the session in memory. The
// membership start-up step runs when a test asks for it.
class UiHostFixture : public ::testing::Test {
 protected:
  UiHostFixture();
  ~UiHostFixture() override;

  // The game's start-up step, then the frames until the saved session is restored.
  void StartMembership();
  OrvaneMembershipUiHost& host() { return *OrvaneMembershipUiHost::Instance(); }
  ParentAuth& gate();
  MembershipAccountView* view();
  engine::uitk::Element& Element(const std::string& name);

  // Clicks the centre of a card element through the event system, as a mouse would.
  void Click(const std::string& name);
  void Type(const std::string& field, const std::string& text);
  // The same on whichever shown panel holds an element of that name (the parent area's too).
  engine::uitk::Element* FindShown(const std::string& name);
  void ClickAny(const std::string& name);
  void TypeAny(const std::string& field, const std::string& text);
  // Taps the gate's numbers in the asked order, then lets it slide away.
  void PassGate();
  void Step(int frames = 1) { test().Step(frames); }
  // Until done, without moving the clock, waiting for the fake backend's replies.
  bool StepUntil(const std::function<bool()>& done);
  // Until done, one 60 Hz frame at a time, so animations move on.
  bool StepFramesUntil(const std::function<bool()>& done, int maxFrames = 600);

  testing_support::TestRuntime& test() { return setup_.test(); }
  testing_support::FakePlayFabBackend& backend() { return setup_.backend(); }

  testing_support::FakeBackendSetup setup_;
  std::shared_ptr<testing_support::RecordingMembershipPlugin> plugin_ =
      std::make_shared<testing_support::RecordingMembershipPlugin>();
  engine::HeadlessBackend* screen_ = nullptr;
  testing_support::PointerScript pointer_{setup_.test()};
};

}  // namespace membership_ui_tests
