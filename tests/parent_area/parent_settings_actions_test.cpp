/*
 * Sends named actions with a string argument to the parent area through a recording view, and
 * checks the page, the confirmation, the message and the calls that reach the app's hooks. SetUp
 * signs in a parent with two children, builds the area and opens Settings; each table row then
 * arranges, taps and checks from there. Several rows swap a hook or link after the area is built,
 * so the area has to look at the bindings when the tap arrives. The last two tests send a whole
 * list of actions while a save is pending and during a first-profile flow, where nearly all must
 * be ignored.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "membership/accounts/membership_text.h"
#include "membership/collection/membership_collection_runtime.h"
#include "membership/transport/membership_exception.h"
#include "parent_area_fixture.h"

namespace {

using parent_area_tests::Child;
using parent_area_tests::ParentAreaTest;

// The app's side of the actions: what each hook was asked.
struct AppCalls {
  // Sound and music get one "on" or "off" per call, so a comparison with a one-item list checks
  // the value and the number of calls together.
  std::vector<std::string> sound;
  std::vector<std::string> music;
  std::vector<std::string> languages;
  int emailChecks = 0;
  int resends = 0;
  int deletions = 0;
  std::vector<std::string> resets;
};

class ParentSettingsActionsTest : public ParentAreaTest {
 protected:
  AppCalls app;

  void SetUp() override {
    ParentAreaTest::SetUp();
    auto& b = *bindings;
    // The getters return fixed values and don't follow the setters; the rows look at the recorded
    // calls instead.
    b.SoundEnabled = [] { return true; };
    b.SetSoundEnabled = [this](bool on) { app.sound.push_back(on ? "on" : "off"); };
    b.MusicEnabled = [] { return false; };
    b.SetMusicEnabled = [this](bool on) { app.music.push_back(on ? "on" : "off"); };
    // These are the labels a parent sees, and the language action carries one of them as its
    // argument.
    b.Languages = {"English", "Français"};
    b.SetLanguage = [this](const std::string& label) { app.languages.push_back(label); };
    b.RefreshEmailVerificationAsync = [this](engine::CancellationToken) {
      ++app.emailChecks;
      return engine::CompletedTask();
    };
    b.ResendVerificationAsync = [this](engine::CancellationToken) {
      ++app.resends;
      return engine::FromResult(MembershipEmailResendResult{"requested", 60});
    };
    b.SendPasswordResetAsync = [this](std::string email, engine::CancellationToken) {
      app.resets.push_back(email);
      return engine::CompletedTask();
    };
    b.DeleteParentAccountAsync = [this](engine::CancellationToken) {
      ++app.deletions;
      // Signing out inside the hook means the account is already gone when the task completes,
      // which is the state the area must cope with after a deletion.
      SignOut();
      return engine::CompletedTask();
    };
    // The account and its children have to be in place before the area is built and opened, since
    // the rows count on a loaded list.
    SignIn("parent-1", {Child(1), Child(2)});
    Build();
    OpenSettings();
    // Cleared last, so a message recorded during setup can't be taken for the result of a row's
    // tap.
    view->messages.clear();
  }

  // A tap can start asynchronous work, so three frames run before the caller looks at the result.
  void Tap(const std::string& action, const std::string& argument = "") {
    view->Tap(action, argument);
    Frames(3);
  }
};

// The row type names the fixture in its callbacks and the fixture takes the row type as its
// parameter, so one of them has to be declared ahead.
class ActionTableTest;

// One row of the table: the action and argument to tap, with a callback on either side.
struct ActionCase {
  // Becomes part of the GoogleTest name, so it has to be unique within the table and made of
  // letters, digits or underscores.
  const char* name;
  const char* action;
  std::string argument;
  // Run before the tap, on the open Settings page of a parent with two loaded children.
  std::function<void(ActionTableTest&)> arrange;
  // Called without a test for null, unlike arrange, so every row must supply it; an empty
  // std::function would throw.
  std::function<void(ActionTableTest&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* os) {
  *os << c.name;
}

// The row callbacks are plain lambdas outside the class, so whatever they touch has to be public
// here.
class ActionTableTest : public ParentSettingsActionsTest,
                        public testing::WithParamInterface<ActionCase> {
 public:
  // The test body reaches the fixture's members through these.
  using ParentSettingsActionsTest::account;
  using ParentSettingsActionsTest::app;
  using ParentSettingsActionsTest::area;
  using ParentSettingsActionsTest::bindings;
  using ParentSettingsActionsTest::gateAnswer;
  using ParentSettingsActionsTest::gateCalls;
  using ParentSettingsActionsTest::opened;
  using ParentSettingsActionsTest::selections;
  using ParentSettingsActionsTest::signInScreens;
  using ParentSettingsActionsTest::store;
  using ParentSettingsActionsTest::view;
  // Forwards to the protected Tap, frames included, so a row can tap again while arranging or
  // checking.
  void TapNow(const std::string& action, const std::string& argument = "") {
    Tap(action, argument);
  }
  // Lets a row move the clock without exposing the runtime itself.
  void Advance(float seconds) { runtime.StepSeconds(seconds); }
};

TEST_P(ActionTableTest, DoesWhatItsRowSays) {
  const auto& c = GetParam();
  if (c.arrange) c.arrange(*this);
  Tap(c.action, c.argument);
  c.check(*this);
}

using T = ActionTableTest;
using Page = ParentSettingsPage;

// Serves directly as a row's check. It looks at the page, the visibility and the confirmation, but
// not at messages or hook calls.
void Unchanged(T& t) {
  EXPECT_EQ(t.view->page, Page::Settings);
  EXPECT_TRUE(t.view->visible);
  EXPECT_FALSE(t.view->confirmation.has_value());
}

constexpr char kKeepOne[] = "Keep at least one child profile. You can change its name or avatar.";

INSTANTIATE_TEST_SUITE_P(
    Rows, ActionTableTest,
    testing::Values(
        ActionCase{"SoundOn", "sound", "on", nullptr,
                   [](T& t) { EXPECT_EQ(t.app.sound, std::vector<std::string>{"on"}); }},
        ActionCase{"SoundAnythingElseIsOff", "sound", "yes", nullptr,
                   [](T& t) { EXPECT_EQ(t.app.sound, std::vector<std::string>{"off"}); }},
        ActionCase{"Music", "music", "on", nullptr,
                   [](T& t) { EXPECT_EQ(t.app.music, std::vector<std::string>{"on"}); }},
        ActionCase{"MusicWithoutSetterOnlyRedraws", "music", "on",
                   [](T& t) {
                     // An app may leave this hook unset, and the tap must then get by without
                     // calling it.
                     t.bindings->SetMusicEnabled = nullptr;
                     // Counting restarts here, so the single redraw expected below belongs to the
                     // tap.
                     t.view->redraws = 0;
                   },
                   [](T& t) {
                     EXPECT_TRUE(t.app.music.empty());
                     EXPECT_EQ(t.view->redraws, 1);
                   }},
        ActionCase{"LanguageInTheList", "language", "Français", nullptr,
                   [](T& t) {
                     // The hook receives the label while MembershipText moves to a code, so
                     // "Français" has to end up as "fr" on the way.
                     EXPECT_EQ(t.app.languages, std::vector<std::string>{"Français"});
                     EXPECT_EQ(MembershipText::Language(), "fr");
                     // The language outlives the test, and a row that ran later would otherwise
                     // see French.
                     MembershipText::SetLanguage("en");
                   }},
        ActionCase{"LanguageNotInTheList", "language", "Deutsch", nullptr,
                   [](T& t) {
                     EXPECT_TRUE(t.app.languages.empty());
                     // A label that isn't offered changes neither the app's language nor the
                     // texts.
                     EXPECT_EQ(MembershipText::Language(), "en");
                   }},
        ActionCase{"Settings", "settings", "", [](T& t) { t.TapNow("help"); },
                   [](T& t) { EXPECT_EQ(t.view->page, Page::Settings); }},
        ActionCase{"Profiles", "profiles", "", nullptr,
                   [](T& t) { EXPECT_EQ(t.view->page, Page::Profiles); }},
        ActionCase{"Help", "help", "", nullptr,
                   [](T& t) { EXPECT_EQ(t.view->page, Page::Help); }},
        ActionCase{"ParentChecksTheEmail", "parent", "", nullptr,
                   [](T& t) {
                     EXPECT_EQ(t.view->page, Page::ParentAccount);
                     // Merely opening this page runs one email check; no separate action asks for
                     // it.
                     EXPECT_EQ(t.app.emailChecks, 1);
                   }},
        ActionCase{"Close", "close", "", nullptr,
                   [](T& t) { EXPECT_FALSE(t.area->IsOpen()); }},
        ActionCase{"SelectKnownChild", "select", Child(2).id,
                   [](T& t) {
                     // Starting from Profiles makes the return to Settings visible, as the area
                     // would otherwise be there already.
                     t.TapNow("profiles");
                     // Drops selections recorded before the tap, so the count of one below is its
                     // own.
                     t.selections.clear();
                   },
                   [](T& t) {
                     EXPECT_EQ(t.view->page, Page::Settings);
                     ASSERT_EQ(t.selections.size(), 1u);
                     EXPECT_EQ(t.selections[0]->id, Child(2).id);
                     // The app's hook and the view's snapshot have to agree on the new child.
                     EXPECT_EQ(t.view->snapshot->Selected->id, Child(2).id);
                   }},
        ActionCase{"SelectUnknownIdIsContained", "select", "profile_nobody",
                   [](T& t) {
                     t.TapNow("profiles");
                     t.selections.clear();
                     t.view->redraws = 0;
                   },
                   [](T& t) {
                     EXPECT_EQ(t.view->page, Page::Profiles);
                     // One redraw and no page change: the unknown id is absorbed and the list is
                     // simply drawn again.
                     EXPECT_EQ(t.view->redraws, 1);
                     EXPECT_TRUE(t.selections.empty());
                     // The first child was selected from the start and stays so.
                     EXPECT_EQ(t.view->snapshot->Selected->id, Child(1).id);
                   }},
        ActionCase{"AddSignedOutOpensTheAccountCard", "add", "",
                   [](T& t) { t.account.signedIn = false; },
                   [](T& t) {
                     // The area steps aside for the sign-in card instead of opening a form that
                     // couldn't be saved to an account.
                     EXPECT_FALSE(t.view->visible);
                     EXPECT_EQ(t.signInScreens, 1);
                   }},
        ActionCase{"AddWithProfilesLoadedOpensAnEmptyForm", "add", "", nullptr,
                   [](T& t) {
                     EXPECT_EQ(t.view->page, Page::EditProfile);
                     // An empty optional is what tells the view that the form is for a new child.
                     EXPECT_FALSE(t.view->formProfile.has_value());
                   }},
        ActionCase{"AddWithoutProfilesAsksForThem", "add", "",
                   [](T& t) {
                     // The store refuses the reload, so the list is no longer loaded.
                     t.store->failNext =
                         std::make_exception_ptr(MembershipException("service_unavailable", 503));
                     // SetUp has already loaded the list, so only a failed reload can take the
                     // area back to having none.
                     t.TapNow("reload-profiles");
                   },
                   [](T& t) {
                     EXPECT_EQ(t.view->Message(),
                               "Please load your child profiles before adding another.");
                     // The tap explains itself with a message and stays put; it doesn't start a
                     // load of its own accord.
                     EXPECT_EQ(t.view->page, Page::Settings);
                   }},
        ActionCase{"EditKnownChild", "edit", Child(2).id, nullptr,
                   [](T& t) {
                     EXPECT_EQ(t.view->page, Page::EditProfile);
                     ASSERT_TRUE(t.view->formProfile.has_value());
                     // The form is given the child whose id was tapped, here the second in the
                     // list, not the selected first one.
                     EXPECT_EQ(t.view->formProfile->id, Child(2).id);
                   }},
        ActionCase{"EditUnknownChild", "edit", "profile_nobody", nullptr,
                   [](T& t) {
                     EXPECT_EQ(t.view->Message(),
                               "We couldn’t find that profile. Please reload your profiles.");
                     Unchanged(t);
                   }},
        ActionCase{"DeleteAsksFirst", "delete", Child(2).id, nullptr,
                   [](T& t) {
                     // The first tap only raises a question; the deletion waits for the action
                     // stored in it.
                     ASSERT_TRUE(t.view->confirmation.has_value());
                     EXPECT_EQ(t.view->confirmation->title, "Delete this profile?");
                     EXPECT_EQ(t.view->confirmation->text,
                               "This removes the child from your profile list.");
                     EXPECT_EQ(t.view->confirmation->action, "confirm-delete");
                     // The id travels with the question, so the confirming action knows which
                     // child is meant.
                     EXPECT_EQ(t.view->confirmation->argument, Child(2).id);
                     // An empty word means that a plain yes is enough, unlike the deletion of the
                     // parent account.
                     EXPECT_TRUE(t.view->confirmation->typedWord.empty());
                     EXPECT_EQ(t.store->writes, 0);
                   }},
        ActionCase{"DeleteWithOneProfileRefuses", "delete", Child(1).id,
                   [](T& t) {
                     // This changes only what the store holds; the reload after it brings the
                     // shorter list into the area.
                     t.store->list.profiles = {Child(1)};
                     t.TapNow("reload-profiles");
                   },
                   [](T& t) {
                     // The refusal comes before the question, so the parent is never asked about a
                     // deletion that can't happen.
                     EXPECT_FALSE(t.view->confirmation.has_value());
                     EXPECT_EQ(t.view->Message(), kKeepOne);
                   }},
        ActionCase{"ConfirmDeleteRemovesTheChild", "confirm-delete", Child(1).id, nullptr,
                   [](T& t) {
                     EXPECT_EQ(t.view->page, Page::Profiles);
                     ASSERT_EQ(t.view->snapshot->Profiles.size(), 1u);
                     EXPECT_EQ(t.view->snapshot->Profiles[0].id, Child(2).id);
                     // Child 1 was the selected one, so removing it has to move the selection on
                     // to the child that is left.
                     EXPECT_EQ(t.selections.back()->id, Child(2).id);
                   }},
        ActionCase{"SignOutAsksFirst", "signout", "", nullptr,
                   [](T& t) {
                     ASSERT_TRUE(t.view->confirmation.has_value());
                     EXPECT_EQ(t.view->confirmation->title, "Sign out?");
                     EXPECT_EQ(t.view->confirmation->text,
                               "Your saved child profiles stay with your parent account.");
                     EXPECT_EQ(t.view->confirmation->action, "confirm-signout");
                     // Asking alone must not end the session.
                     EXPECT_TRUE(t.account.signedIn);
                   }},
        ActionCase{"ConfirmSignOut", "confirm-signout", "", [](T& t) { t.TapNow("help"); },
                   [](T& t) {
                     EXPECT_FALSE(t.account.signedIn);
                     // The row starts on Help, so reaching Settings is the work of the sign-out.
                     EXPECT_EQ(t.view->page, Page::Settings);
                     // An empty selection tells the app that no child is chosen any more.
                     EXPECT_FALSE(t.selections.back().has_value());
                   }},
        ActionCase{"DeleteParentAsksForTheTypedWord", "delete-parent", "", nullptr,
                   [](T& t) {
                     ASSERT_TRUE(t.view->confirmation.has_value());
                     EXPECT_EQ(t.view->confirmation->title, "Delete your parent account?");
                     EXPECT_EQ(t.view->confirmation->text,
                               "This permanently removes your parent account, its email login, "
                               "child profiles and cloud saves across Pellmoor +.");
                     EXPECT_EQ(t.view->confirmation->action, "confirm-delete-parent");
                     // The view gets the word to be typed along with the question; for the other
                     // confirmations in this table it isn't set or isn't checked.
                     EXPECT_EQ(t.view->confirmation->typedWord, "DELETE");
                     EXPECT_EQ(t.app.deletions, 0);
                   }},
        ActionCase{"DeleteParentAcceptsTheWordTrimmedInAnyCase", "delete-parent", "", nullptr,
                   [](T& t) {
                     // Read while the parent is still signed in, because the key is needed
                     // afterwards to look for a leftover entry.
                     std::string key = *t.area->SelectionKey();
                     t.TapNow("select", Child(2).id);
                     // Without a stored choice the later check for its removal would pass for no
                     // reason.
                     ASSERT_TRUE(engine::Prefs::HasKey(key));
                     // Trimmed and compared without regard to case, " delete " counts as DELETE.
                     t.view->AcceptConfirmation(" delete ");
                     // This call goes straight to the view and skips the frames that Tap runs, so
                     // the clock is moved here to let the gate and the deletion finish.
                     t.Advance(0.05f);
                     EXPECT_EQ(t.gateCalls, 1);
                     EXPECT_EQ(t.app.deletions, 1);
                     // The remembered child must not stay on the device once the account is being
                     // deleted.
                     EXPECT_FALSE(engine::Prefs::HasKey(key));
                     EXPECT_FALSE(t.selections.back().has_value());
                     EXPECT_EQ(t.view->page, Page::Settings);
                     EXPECT_EQ(t.view->Message(),
                               "Your parent account, child profiles, cloud saves and login are "
                               "being deleted. This runs in the background and can take a while; "
                               "the same email can be used for a new account once it "
                               "completes.");
                   }},
        ActionCase{"DeleteParentNeedsTheGate", "confirm-delete-parent", "",
                   [](T& t) { t.gateAnswer = false; },
                   [](T& t) {
                     // The gate is asked once, and its no stops the deletion before the hook is
                     // reached.
                     EXPECT_EQ(t.gateCalls, 1);
                     EXPECT_EQ(t.app.deletions, 0);
                     EXPECT_TRUE(t.account.signedIn);
                     // Turning back at the gate isn't an error, so nothing is shown.
                     EXPECT_EQ(t.view->Message(), "");
                   }},
        ActionCase{"ResetPassword", "reset-password", "", nullptr,
                   [](T& t) {
                     // The address is taken from the account, as the tap carries no argument.
                     EXPECT_EQ(t.app.resets, std::vector<std::string>{"parent@mail.example"});
                     EXPECT_EQ(t.view->Message(),
                               "Check your inbox for a password reset link. If it doesn’t "
                               "arrive, check your spam folder or try again.");
                   }},
        ActionCase{"ResetPasswordWithoutEmail", "reset-password", "",
                   [](T& t) { t.account.email = "  "; },
                   [](T& t) {
                     // Two spaces count as no address at all, so the hook isn't called and the
                     // parent is sent to the account page instead.
                     EXPECT_TRUE(t.app.resets.empty());
                     EXPECT_EQ(t.view->Message(),
                               "Please open your parent account and check your email address.");
                   }},
        ActionCase{"ResendOnceInItsCooldown", "resend", "", [](T& t) { t.TapNow("parent"); },
                   [](T& t) {
                     // The row's own tap made this first request.
                     EXPECT_EQ(t.app.resends, 1);
                     EXPECT_EQ(t.view->Message(),
                               "Verification email requested. Please check your inbox and junk "
                               "folder.");
                     EXPECT_TRUE(t.view->snapshot->ResendCoolingDown);
                     // Still inside the cooldown, so this tap is dropped and the counter stays at
                     // 1.
                     t.TapNow("resend");
                     EXPECT_EQ(t.app.resends, 1);
                     // Taken after the dropped tap, so what is counted next comes from the passing
                     // of time alone.
                     int redraws = t.view->redraws;
                     // This matches the 60 in the hook's result. The area has to redraw by itself
                     // when the wait ends, or the parent would go on seeing a resend that isn't
                     // available.
                     t.Advance(60);
                     EXPECT_GT(t.view->redraws, redraws);
                     EXPECT_TRUE(t.view->snapshot->CanResend);
                     t.TapNow("resend");
                     EXPECT_EQ(t.app.resends, 2);
                   }},
        ActionCase{"ResendCooldownStartsBeforeAFailedRequest", "resend", "",
                   [](T& t) {
                     t.bindings->ResendVerificationAsync = [&t](engine::CancellationToken) {
                       // Counted before failing, so a second request would show up even though it
                       // fails too.
                       ++t.app.resends;
                       return engine::FromException<MembershipEmailResendResult>(
                           std::make_exception_ptr(MembershipException("email_resend_busy", 429)));
                     };
                   },
                   [](T& t) {
                     EXPECT_EQ(t.view->Message(),
                               "Email requests are busy right now. Please try again in a minute.");
                     // The failed request brought back no waiting time, yet this tap is refused,
                     // so the cooldown can't depend on a successful answer.
                     t.TapNow("resend");
                     EXPECT_EQ(t.app.resends, 1);
                   }},
        ActionCase{"ResendAlreadyVerified", "resend", "",
                   [](T& t) {
                     t.bindings->ResendVerificationAsync = [](engine::CancellationToken) {
                       // The status "confirmed" in place of "requested" is what leads to the other
                       // message.
                       return engine::FromResult(MembershipEmailResendResult{"confirmed", 0});
                     };
                   },
                   [](T& t) { EXPECT_EQ(t.view->Message(), "Your email is already verified."); }},
        ActionCase{"SignIn", "signin", "", nullptr,
                   [](T& t) {
                     EXPECT_FALSE(t.view->visible);
                     EXPECT_EQ(t.signInScreens, 1);
                   }},
        ActionCase{"SignInScreenFailingBringsTheAreaBack", "signin", "",
                   [](T& t) {
                     // Leaving from Help shows that the area returns to the page it was on, not to
                     // Settings by default.
                     t.TapNow("help");
                     // The hook throws during the call itself, at a point where the area may
                     // already have hidden its view.
                     t.bindings->ShowSignIn = [] { throw std::runtime_error("no card"); };
                   },
                   [](T& t) {
                     EXPECT_TRUE(t.view->visible);
                     EXPECT_EQ(t.view->page, Page::Help);
                     EXPECT_EQ(t.view->Message(), "We couldn’t open that page. Please try again.");
                   }},
        ActionCase{"ReloadProfiles", "reload-profiles", "",
                   [](T& t) { t.store->list.profiles.push_back(Child(3)); },
                   [](T& t) { EXPECT_EQ(t.view->snapshot->Profiles.size(), 3u); }},
        ActionCase{"SkipOutsideAFlowDoesNothing", "skip-first-profile", "", nullptr, Unchanged},
        ActionCase{"OpenAppOwnIdInAnyCaseClosesTheArea", "open-app", "wordmeadow",
                   [](T& t) { t.bindings->AppId = "WordMeadow"; },
                   [](T& t) {
                     // The tapped id is the running app's own, so there is nothing to open. Case
                     // is ignored here, while get-app below finds nothing for "WordMeadow".
                     EXPECT_FALSE(t.area->IsOpen());
                     EXPECT_TRUE(t.opened.empty());
                   }},
        ActionCase{"OpenAppInstalledOpensIt", "open-app", "numberharbor",
                   [](T& t) {
                     t.bindings->IsAppInstalled = [](const std::string& id) {
                       return id == "numberharbor";
                     };
                     t.bindings->OpenInstalledApp = [&t](const std::string& id) {
                       // The prefix sets these calls apart from web links, which are recorded in
                       // the same list.
                       t.opened.push_back("installed:" + id);
                     };
                   },
                   [](T& t) {
                     EXPECT_EQ(t.opened, std::vector<std::string>{"installed:numberharbor"});
                     // Unlike a tap on the app's own id, opening another app leaves the area open
                     // behind it.
                     EXPECT_TRUE(t.area->IsOpen());
                   }},
        ActionCase{"OpenAppNotInstalledOpensItsStorePage", "open-app", "numberharbor", nullptr,
                   [](T& t) {
                     // Ties the row to the order of the collection: entry 1 has to be
                     // numberharbor, as entry 0 has to be wordmeadow further down.
                     auto store = MembershipCollectionRuntime::Current().apps.at(1).StoreUrl();
                     // Checked first because the optional is dereferenced on the next line.
                     ASSERT_TRUE(store.has_value());
                     EXPECT_EQ(t.opened, std::vector<std::string>{*store});
                     EXPECT_TRUE(t.area->IsOpen());
                   }},
        ActionCase{"OpenAppOutsideTheCollectionDoesNothing", "open-app", "horlune", nullptr,
                   [](T& t) {
                     // An id that the collection doesn't have leads neither to an app nor to a
                     // store page.
                     EXPECT_TRUE(t.opened.empty());
                     EXPECT_TRUE(t.area->IsOpen());
                   }},
        ActionCase{"GetAppOpensItsStorePage", "get-app", "wordmeadow", nullptr,
                   [](T& t) {
                     auto store = MembershipCollectionRuntime::Current().apps.at(0).StoreUrl();
                     ASSERT_TRUE(store.has_value());
                     EXPECT_EQ(t.opened, std::vector<std::string>{*store});
                   }},
        ActionCase{"GetAppMatchesIdsExactly", "get-app", "WordMeadow", nullptr,
                   [](T& t) { EXPECT_TRUE(t.opened.empty()); }},
        ActionCase{"Rate", "rate", "", nullptr,
                   [](T& t) {
                     // An https link is opened as it stands. The rows below show links that are
                     // ignored: a market address here, and a mailto address with a subject for
                     // support.
                     EXPECT_EQ(t.opened,
                               std::vector<std::string>{"https://store.example/apps/horlune"});
                   }},
        ActionCase{"RateUnsafeLinkDoesNothing", "rate", "",
                   [](T& t) { t.bindings->RateUrl = "market://details?id=horlune"; },
                   [](T& t) { EXPECT_TRUE(t.opened.empty()); }},
        ActionCase{"Facebook", "facebook", "", nullptr,
                   [](T& t) { EXPECT_EQ(t.opened, std::vector<std::string>{t.bindings->FacebookUrl}); }},
        ActionCase{"Instagram", "instagram", "", nullptr,
                   [](T& t) { EXPECT_EQ(t.opened, std::vector<std::string>{t.bindings->InstagramUrl}); }},
        ActionCase{"Privacy", "privacy", "", nullptr,
                   [](T& t) { EXPECT_EQ(t.opened, std::vector<std::string>{t.bindings->PrivacyUrl}); }},
        ActionCase{"Terms", "terms", "", nullptr,
                   [](T& t) { EXPECT_EQ(t.opened, std::vector<std::string>{t.bindings->TermsUrl}); }},
        ActionCase{"Support", "support", "", nullptr,
                   [](T& t) { EXPECT_EQ(t.opened, std::vector<std::string>{t.bindings->SupportUrl}); }},
        ActionCase{"SupportWithASubjectDoesNothing", "support", "",
                   [](T& t) { t.bindings->SupportUrl = "mailto:a@b.example?subject=x"; },
                   [](T& t) { EXPECT_TRUE(t.opened.empty()); }},
        ActionCase{"UnknownActionDoesNothing", "Close", "", nullptr, Unchanged},
        ActionCase{"EmptyActionDoesNothing", "", "", nullptr, Unchanged}),
    [](const testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

// Every action the view can send, with an argument that would make it act.
std::vector<std::pair<std::string, std::string>> EveryAction() {
  // A new action has to be added here by hand, or the two tests below won't cover it. The last two
  // entries name a row by its index, so Switches and Choices each need at least one entry for them
  // to reach anything.
  return {{"sound", "on"},
          {"music", "on"},
          {"language", "Français"},
          {"settings", ""},
          {"profiles", ""},
          {"help", ""},
          {"parent", ""},
          {"close", ""},
          {"select", Child(2).id},
          {"add", ""},
          {"edit", Child(2).id},
          {"delete", Child(2).id},
          {"confirm-delete", Child(2).id},
          {"signout", ""},
          {"confirm-signout", ""},
          {"delete-parent", ""},
          {"confirm-delete-parent", ""},
          {"reset-password", ""},
          {"resend", ""},
          {"signin", ""},
          {"reload-profiles", ""},
          {"skip-first-profile", ""},
          {"open-app", "numberharbor"},
          {"get-app", "wordmeadow"},
          {"rate", ""},
          {"facebook", ""},
          {"instagram", ""},
          {"privacy", ""},
          {"terms", ""},
          {"support", ""},
          {"switch:0", "on"},
          {"choice:0", "1"}};
}

TEST_F(ParentSettingsActionsTest, EveryActionIsIgnoredWhileAnOperationRuns) {
  // Declared ahead of the row objects, whose callbacks write to it by reference.
  std::vector<std::string> rowCalls;
  auto sw = std::make_shared<MembershipParentSwitch>();
  sw->SetEnabled = [&](bool) { rowCalls.push_back("switch"); };
  auto choice = std::make_shared<MembershipParentChoice>();
  // Two options make the "1" sent with choice:0 a valid pick.
  choice->Options = {"a", "b"};
  choice->Select = [&](int) { rowCalls.push_back("choice"); };
  // Without these rows the switch and choice taps would have nothing to call, and their silence
  // would prove nothing.
  bindings->Switches = {sw};
  bindings->Choices = {choice};
  // The store has to be held before the save starts, so that the save stays pending while the taps
  // arrive.
  store->Hold();
  view->Save(Child(3), true);
  Frames(1);
  // Makes sure that an operation really is running; otherwise the ignored taps would mean nothing.
  ASSERT_TRUE(view->busy);
  // Taken once the save has started, so any page shown after this point comes from a tap.
  int presents = view->presents;
  // The view drops taps while busy; the controller refuses them itself too.
  view->busy = false;
  for (const auto& [action, argument] : EveryAction()) view->Tap(action, argument);
  EXPECT_EQ(view->presents, presents);
  EXPECT_TRUE(view->visible);
  EXPECT_FALSE(view->confirmation.has_value());
  EXPECT_TRUE(app.sound.empty() && app.music.empty() && app.languages.empty());
  EXPECT_TRUE(opened.empty() && rowCalls.empty());
  EXPECT_EQ(signInScreens, 0);
  EXPECT_EQ(gateCalls, 0);
  // The list contains confirm-signout, which would have ended the session at once on an idle page.
  EXPECT_TRUE(account.signedIn);
  store->Release();
  Frames(3);
  // The pending save still runs to its normal end, so the ignored taps didn't disturb it either.
  EXPECT_EQ(view->page, ParentSettingsPage::Profiles);
}

TEST_F(ParentSettingsActionsTest, OnlyTheThreeFlowActionsPassDuringAFirstProfileFlow) {
  // The flow only has something to do for a parent without children.
  store->list.profiles.clear();
  // The area built in SetUp has already loaded two children, so a new one has to start from the
  // emptied store.
  Rebuild();
  store->Hold();
  // The task is kept, because how it ends is checked in the last line of the test.
  auto flow = area->EnsureFirstChildProfileAsync({});
  Frames(2);
  // With the store held, the flow waits on its own page, and the taps below arrive in that state.
  ASSERT_EQ(view->page, ParentSettingsPage::FirstProfile);
  int presents = view->presents;
  for (const auto& [action, argument] : EveryAction())
    if (action != "reload-profiles" && action != "signin" && action != "skip-first-profile")
      view->Tap(action, argument);
  // Actions such as settings, help or add would each present another page if they got through, and
  // close would hide the view.
  EXPECT_EQ(view->presents, presents);
  EXPECT_EQ(view->page, ParentSettingsPage::FirstProfile);
  EXPECT_TRUE(view->visible);
  EXPECT_TRUE(opened.empty() && app.sound.empty());
  EXPECT_EQ(signInScreens, 0);
  // Lets the pending load finish, which moves the flow from waiting to its next step.
  store->Release();
  Frames(3);
  // The load found no child: the form for the first one.
  EXPECT_EQ(view->page, ParentSettingsPage::FirstProfile);
  // Signing in is allowed in the middle of the flow: it hides the area but doesn't end the flow.
  view->Tap("signin");
  EXPECT_EQ(signInScreens, 1);
  EXPECT_FALSE(view->visible);
  // The recording view passes on a tap even while hidden, which shows that the flow still listens
  // after the sign-in card was opened.
  view->Tap("skip-first-profile");
  Frames(2);
  // A skipped flow ends as canceled, so the code awaiting it can tell a skip from a finished
  // profile.
  EXPECT_TRUE(flow.IsCanceled());
}

}  // namespace
