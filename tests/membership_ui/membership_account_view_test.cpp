/*
 * Tests the account view alone, with a recording callback in place of the modal. Facts go in
 * through Present, which picks the mode, and SetState, which sets the busy flag and the status;
 * input goes out through Send, which checks it and then calls ActionRequested. The view also
 * refits itself as frames pass when the screen or the keyboard changes, so layout tests change
 * those facts, step the runtime and read the elements' inline styles. Hiding the view ends what it
 * held on to, such as a requested sign-in form.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/screen.h"
#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/screen_facts.h"
#include "engine/uitk/text_field.h"
#include "membership_ui/membership_account_view.h"
#include "support/test_runtime.h"

namespace {

using engine::uitk::Element;
using engine::uitk::TextField;

// One emitted action with its input; the defaulted comparison lets a test check all three strings
// at once.
struct Sent {
  std::string action, email, password;
  bool operator==(const Sent&) const = default;
};

// The card on its own, presented for a signed-out parent who may create an account and close it.
class MembershipAccountViewTest : public ::testing::Test {
 protected:
  // The headless backend gives the screen its size before the view is created. The callback is set
  // before the first Present, so nothing the view emits can go unrecorded.
  MembershipAccountViewTest() {
    engine::HeadlessBackend::Install(test.runtime(), {1600, 900});
    view = MembershipAccountView::Create(nullptr);
    view->ActionRequested = [this](const std::string& action, const std::string& email,
                                   std::string password) {
      sent.push_back({action, email, password});
    };
    Present();
  }
  void Present(bool signedIn = false, bool preferCreation = false, bool needsEmail = false,
               bool allowCreation = true, bool allowClose = true) {
    view->Present(signedIn, preferCreation, needsEmail, allowCreation, allowClose);
  }
  // The lookups dereference the result without a check, so a name missing from the tree crashes
  // the test rather than failing it.
  Element& Named(const std::string& name) { return *view->root()->Q(name); }
  TextField& Email() { return *view->root()->Q<TextField>("account-email"); }
  TextField& Password() { return *view->root()->Q<TextField>("account-password"); }
  std::string Message() { return view->root()->Q<engine::uitk::Label>("account-message")->text(); }
  // Reads the element's own inline display. An element inside a hidden parent still counts as
  // shown.
  bool Shown(const std::string& name) { return Named(name).inlineStyleRead().display != engine::uitk::Display::None; }
  void Type(const std::string& email, const std::string& password) {
    Email().SetValue(email);
    Password().SetValue(password);
  }

  testing_support::TestRuntime test;
  MembershipAccountView* view = nullptr;
  std::vector<Sent> sent;
};

// An address needs an "@" with something before it, so "x" and "@x" are refused, and surrounding
// spaces are cut off: " a@b " goes out as "a@b". The 6 to 100 length rule holds where a password
// is being set: "12345" passes for a sign-in but is refused for a new account. A reset needs no
// password at all.
TEST_F(MembershipAccountViewTest, SendChecksTheAddressAndTheNewPasswordOnly) {
  struct Case {
    const char* mode;
    const char* action;
    std::string email, password;
    // Without a value the input must be refused; message is compared in that case alone.
    std::optional<Sent> emitted;
    const char* message;
  };
  // The two lengths on either side of the upper limit: 100 is accepted, 101 is not.
  const std::string p100(100, 'p'), p101(101, 'p');
  const Case cases[] = {
      {"email", "email-signin", " a@b ", "secret-1", Sent{"email-signin", "a@b", "secret-1"}, ""},
      {"email", "email-signin", "", "secret-1", std::nullopt, "Please enter your email address."},
      {"email", "email-signin", "x", "secret-1", std::nullopt, "Please enter your email address."},
      {"email", "email-signin", "@x", "secret-1", std::nullopt, "Please enter your email address."},
      {"email", "email-signin", "a@b", "", std::nullopt, "Please enter your password."},
      {"email", "email-signin", "a@b", "12345", Sent{"email-signin", "a@b", "12345"}, ""},
      {"create", "email-create", "a@b", "12345", std::nullopt,
       "Use a password between 6 and 100 characters."},
      {"create", "email-create", "a@b", "123456", Sent{"email-create", "a@b", "123456"}, ""},
      {"add-email", "email-add", "a@b", p100, Sent{"email-add", "a@b", p100}, ""},
      {"add-email", "email-add", "a@b", p101, std::nullopt,
       "Use a password between 6 and 100 characters."},
      {"reset", "reset-password", "a@b", "", Sent{"reset-password", "a@b", ""}, ""},
  };
  for (const Case& c : cases) {
    view->Show(c.mode);
    // Drops what the previous case emitted, so that the size check below counts this case alone.
    sent.clear();
    Type(c.email, c.password);
    view->Send(c.action);
    if (c.emitted) {
      ASSERT_EQ(sent.size(), 1u) << c.action << " " << c.email << " " << c.password.size();
      EXPECT_EQ(sent[0], *c.emitted);
      EXPECT_EQ(Password().value(), "") << "emptied before the action went out";
    } else {
      EXPECT_TRUE(sent.empty()) << c.action << " " << c.email;
      EXPECT_EQ(Message(), c.message) << c.action << " " << c.email;
      EXPECT_EQ(Email().value(), c.email) << "wrong input keeps the fields";
      EXPECT_EQ(Password().value(), c.password);
    }
  }
}

TEST_F(MembershipAccountViewTest, BusyOrClosingWhenNotAllowedEmitsNothing) {
  // The last argument forbids closing, so the "close" below has to be dropped even though the view
  // is not busy.
  Present(false, false, false, true, false);
  Type("a@b", "secret-1");
  view->Send("close");
  view->Send("apple-signin");
  view->SetState(true, std::nullopt);
  // The input is valid, so it is the busy flag that stops it. The password staying in its field
  // shows that the busy check comes before the field is emptied.
  view->Send("email-signin");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Password().value(), "secret-1");
  view->SetState(false, std::nullopt);
  Present(false, false, false, true, true);
  view->Send("close");
  EXPECT_EQ(sent.size(), 1u);
}

// A signed-in parent gets manage, or add-email if the account lacks an address; a signed-out one
// gets create if that is preferred and allowed, and email otherwise. A change that leaves the
// sign-in state and the creation preference alone does not replace a form already on screen.
TEST_F(MembershipAccountViewTest, TheModeFollowsThePresentedFacts) {
  view->Show("reset");
  Present(false, false, false, true, false);  // closing no longer allowed: a change
  EXPECT_EQ(view->mode(), "reset") << "the form being typed into stays";
  Present(true, false, false, false, false);
  EXPECT_EQ(view->mode(), "manage");
  Present(false, true, false, true, false);
  EXPECT_EQ(view->mode(), "create");
  Present(true, false, true, false, false);
  EXPECT_EQ(view->mode(), "add-email");
  view->Hide();
  Present(false, true, false, false, false);
  EXPECT_EQ(view->mode(), "email") << "creation preferred but not allowed";
  EXPECT_FALSE(Shown("account-switch-row"));
  // Asking for creation directly meets the same rule: while it is not allowed, the view falls back
  // to the sign-in form.
  view->Show("create-choice");
  EXPECT_EQ(view->mode(), "email");
}

// ShowSignIn outranks the presented facts. Creation stays preferred and later the parent even
// counts as signed in, yet the form does not change until Hide drops the request; the next Present
// then follows the facts again.
TEST_F(MembershipAccountViewTest, ASignInRequestHoldsUntilTheCardIsHidden) {
  view->Hide();
  Present(false, true);
  ASSERT_EQ(view->mode(), "create");
  view->ShowSignIn();
  EXPECT_EQ(view->mode(), "email");
  Present(false, true, false, true, false);
  EXPECT_EQ(view->mode(), "email");
  Present(true, true, false, false, false);
  EXPECT_EQ(view->mode(), "email") << "even a sign-in elsewhere keeps the asked-for form";
  view->Hide();
  Present(true, false, false, false, false);
  EXPECT_EQ(view->mode(), "manage");
}

// In manage the password flag is true although the form is hidden: the check reads the row's own
// display, not whether it can be seen. The submit button likewise keeps its sign-in text there.
TEST_F(MembershipAccountViewTest, EachModeShowsItsOwnPartsAndTexts) {
  struct Case {
    const char* mode;
    bool form, password, forgot, switchRow, back, manage;
    const char* submit;
  };
  const Case cases[] = {
      {"email", true, true, true, true, false, false, "Sign in  →"},
      {"create", true, true, false, true, false, false, "Create account"},
      {"reset", true, false, false, false, true, false, "Send reset link  →"},
      {"add-email", true, true, false, false, true, false, "Save email and password  →"},
      {"manage", false, true, false, false, false, true, "Sign in  →"},
  };
  for (const Case& c : cases) {
    view->Show(c.mode);
    const Element& passwordRow = *Named("account-password").parent();
    // The link is reached by position, as the second child of the password row, so a change to the
    // row's order breaks this test.
    const Element& forgot = *passwordRow.children()[1];
    EXPECT_EQ(forgot.inlineStyleRead().display != engine::uitk::Display::None, c.forgot) << c.mode;
    const Element& card = *Named("account-title").parent();
    // The back link sits right after the form in add-email and is the card's first child in the
    // other modes. Comparing with a std::string compares the text and not the pointers; the class
    // check below catches a wrong position.
    const Element& back = c.mode == std::string("add-email")
                              ? *card.children()[Named("account-submit").parent()->IndexInParent() + 1]
                              : *card.children()[0];
    EXPECT_TRUE(back.HasClass("account-link")) << c.mode;
    EXPECT_EQ(back.inlineStyleRead().display != engine::uitk::Display::None, c.back) << c.mode;
    EXPECT_EQ(Named("account-submit").parent()->inlineStyleRead().display !=
                  engine::uitk::Display::None, c.form) << c.mode;
    EXPECT_EQ(Named("account-password").parent()->inlineStyleRead().display !=
                  engine::uitk::Display::None, c.password) << c.mode;
    EXPECT_EQ(Shown("account-switch-row"), c.switchRow) << c.mode;
    EXPECT_EQ(Shown("manage"), c.manage) << c.mode;
    EXPECT_EQ(view->root()->Q<engine::uitk::Button>("account-submit")->text(), c.submit);
  }
}

TEST_F(MembershipAccountViewTest, AModeSwitchEmptiesTheStatusLineButKeepsTheLastStatus) {
  view->SetState(false, "We couldn't sign in. Check your email and password and try again.");
  EXPECT_TRUE(Shown("account-message"));
  view->Show("reset");
  EXPECT_EQ(Message(), "");
  EXPECT_FALSE(Shown("account-message"));
  // The view remembers the last status even though the line was emptied, so a repeat of it from
  // the owner does not bring an old failure back onto the new form.
  view->SetState(false, "We couldn't sign in. Check your email and password and try again.");
  EXPECT_EQ(Message(), "") << "the same status is not shown again";
  view->SetState(true, std::nullopt);
  view->SetState(false, "Signed out.");
  EXPECT_EQ(Message(), "Signed out.");
}

TEST(MembershipAccountViewFitTest, TheReferenceWidthFollowsTheScreensShape) {
  struct Case {
    float w, h, reference;
  };
  // The ratio of the sides decides, not the pixel count: 2400x1080 (2.22) and 1600x900 (1.78) both
  // get 852, while 2360x1640 (1.44) gets 1180. Portrait has its own pair, 393 and 820, and a
  // square counts as landscape.
  const Case cases[] = {{1080, 2400, 393}, {1640, 2360, 820}, {2400, 1080, 852},
                        {2360, 1640, 1180}, {1000, 1000, 1180}, {1600, 900, 852}};
  for (const Case& c : cases)
    EXPECT_EQ(MembershipAccountView::ReferenceWidth(c.w, c.h), c.reference) << c.w << "x" << c.h;
}

TEST(MembershipAccountViewFitTest, TheAreaAboveTheKeyboard) {
  struct Case {
    float keyboard;
    engine::Rect expected;
  };
  // The safe area runs from y 100 up to 2100, measured from the bottom of the screen as the
  // keyboard height is.
  const engine::Rect safe{0, 100, 1000, 2000};
  // A keyboard of 900 lifts the lower edge to 900 and leaves 2100 - 900 = 1200. One of 2500 would
  // pass the top, so the edge stops at 2100 and the height is kept at 1, not zero or negative.
  // Heights of -50 and 40 end below the safe area's own edge at 100 and change nothing.
  const Case cases[] = {{900, {0, 900, 1000, 1200}},
                        {2500, {0, 2100, 1000, 1}},
                        {-50, {0, 100, 1000, 2000}},
                        {40, {0, 100, 1000, 2000}}};
  for (const Case& c : cases)
    EXPECT_EQ(MembershipAccountView::AreaAboveKeyboard(safe, c.keyboard), c.expected) << c.keyboard;
}

TEST_F(MembershipAccountViewTest, TheScaleAndCompactLayoutFollowTheScreen) {
  struct Case {
    int w, h;
    bool compact;
  };
  const Case cases[] = {{1080, 2400, false}, {2400, 1080, true}, {2360, 1640, false}};
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    test.Step();
    // For example 2360 / 1180 = 2, and 2400 / 852 is about 2.82. At that second scale the screen
    // is only about 383 units high, and it is the one case with the compact layout.
    EXPECT_FLOAT_EQ(view->panel()->scale(),
                    c.w / MembershipAccountView::ReferenceWidth(c.w, c.h));
    const auto& header = Named("account-header");
    EXPECT_EQ(header.inlineStyleRead().position == engine::uitk::Position::Absolute, c.compact);
    EXPECT_EQ(header.IndexInParent() != 0, c.compact) << "compact puts the header last";
  }
}

TEST_F(MembershipAccountViewTest, KeyboardJitterDoesNotRefitAndARealChangeDoes) {
  test.Step();
  // Read after a first frame, so that the initial fit is not counted among those the keyboard
  // causes.
  const int fits = view->fitCount();
  engine::uitk::ScreenFacts::SetKeyboardArea(engine::Rect{0, 0, 1600, 0.4f});
  test.Step();
  EXPECT_EQ(view->fitCount(), fits + 1) << "the keyboard's visibility changed";
  engine::uitk::ScreenFacts::SetKeyboardArea(engine::Rect{0, 0, 1600, 0.4f});
  test.Step(3);
  EXPECT_EQ(view->fitCount(), fits + 1);
  engine::uitk::ScreenFacts::SetKeyboardArea(engine::Rect{0, 0, 1600, 300});
  test.Step();
  EXPECT_EQ(view->fitCount(), fits + 2);
  EXPECT_FLOAT_EQ(view->KeyboardObstruction(), 300);
}

// The status is set first, so the message has text to show and its absence is due to the keyboard.
// Taking the keyboard away brings it back without a new SetState.
TEST_F(MembershipAccountViewTest, WithTheKeyboardUpOnlyTheFormRemains) {
  view->SetState(false, "Signed out.");
  engine::uitk::ScreenFacts::SetKeyboardArea(engine::Rect{0, 0, 1600, 300});
  test.Step();
  for (const char* hidden : {"account-header", "welcome", "account-message", "account-switch-row",
                             "account-footer"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_TRUE(Shown("account-email"));
  engine::uitk::ScreenFacts::SetKeyboardArea(std::nullopt);
  test.Step();
  EXPECT_TRUE(Shown("account-header"));
  EXPECT_TRUE(Shown("account-message"));
}

}  // namespace
