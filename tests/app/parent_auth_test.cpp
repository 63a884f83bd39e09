#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/gate/parent_auth.h"
#include "app/gate/parent_auth_object.h"
#include "services/input/i_control_parent.h"
#include "services/language/language_setting.h"
#include "services/ui/art_when_shown.h"
#include "services/ui/ui_builder.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"
#include "support/file_reading.h"
#include "support/pointer_script.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;

constexpr const char* kGateScene = "ParentGateTestScene";

// A screen that asks for the gate and counts the calls it gets back.
class Requester : public engine::Component, public IControlParent {
 public:
  int* calls = nullptr;
  bool gateShownAtCall = true;
  engine::Ref<ParentAuth> gate;
  void updateActionParent() override {
    ++*calls;
    gateShownAtCall = gate && gate->gameObject().activeSelf();
  }
};

// Asks for the gate but cannot be called back.
class PlainRequester : public engine::Component {};

// The gate as the app root carries it: the overlay canvas with "AuthParent" built by the game.
void BuildGateScene() {
  GameObject* overlay = GameObject::Create("CentralControl");
  ui::MakeCanvas(overlay, 50);
  BuildAuthParent(overlay);
}

// The gate in its overlay, in a language, with two requesters and a finger.
class GateRig {
 public:
  explicit GateRig(int language = 0, const std::filesystem::path& resources = {}) {
    if (!resources.empty()) engine::Resources::SetRoot(resources);
    engine::HeadlessBackend::Install(test.runtime());
    engine::SceneManager::Register(kGateScene, BuildGateScene);
    engine::Prefs::SetInt("Language", language);
    LanguageSetting::initJsonTranslationFile();
    test.runtime().LoadSceneNow(kGateScene);
    test.Step();
    gate = GameObject::Find("CentralControl")->FindChild("AuthParent")->GetComponent<ParentAuth>();
    first = MakeRequester("First", &firstCalls);
    second = MakeRequester("Second", &secondCalls);
  }

  Requester* MakeRequester(const char* name, int* calls) {
    auto* requester = GameObject::Create(name)->AddComponent<Requester>();
    requester->calls = calls;
    requester->gate = gate;
    return requester;
  }

  // Opens the gate and waits until its slide has ended.
  void Open(engine::Component* requester) {
    gate->readyAuth(requester);
    test.StepSeconds(1.1f);
  }

  void Close() {
    gate->popOutButton();
    test.StepSeconds(1.1f);
  }

  engine::Vec2 ScreenOf(GameObject& object) {
    engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>()->rootCanvas();
    return canvas->WorldToScreen(object.transform().position());
  }

  void TapNumber(int number) {
    pointer.Tap(ScreenOf(gate->buttonSettings[number - 1]->gameObject()));
  }

  void TapNumbers(const std::vector<int>& numbers) {
    for (int number : numbers) TapNumber(number);
  }

  std::vector<int> Asked() const {
    std::vector<int> numbers;
    for (int position : gate->security) numbers.push_back(position + 1);
    return numbers;
  }

  bool Lit(int number) const {
    return gate->buttonSettings[number - 1]->color() == gate->checkColor[0];
  }

  engine::Vec2 PopUpAt() const { return gate->popUp->transform().anchoredPosition(); }

  testing_support::TestRuntime test;
  testing_support::PointerScript pointer{test};
  ParentAuth* gate = nullptr;
  Requester* first = nullptr;
  Requester* second = nullptr;
  int firstCalls = 0;
  int secondCalls = 0;
};

class ParentAuthTest : public ::testing::Test, public GateRig {};

TEST_F(ParentAuthTest, StartsHiddenAndOpensWithinTheRequest) {
  EXPECT_FALSE(gate->gameObject().activeSelf());
  gate->readyAuth(first);
  EXPECT_TRUE(gate->gameObject().activeSelf()) << "shown within the call";
  EXPECT_TRUE(gate->animationLock);
  EXPECT_EQ(PopUpAt(), (engine::Vec2{0, ParentAuth::kHiddenY}));
  test.StepSeconds(0.5f);
  EXPECT_GT(PopUpAt().y, 0.0f);
  EXPECT_LT(PopUpAt().y, ParentAuth::kHiddenY);
  EXPECT_FALSE(gate->panelIn);
  test.StepSeconds(0.55f);
  EXPECT_TRUE(gate->panelIn);
  EXPECT_FALSE(gate->animationLock);
  EXPECT_EQ(PopUpAt(), (engine::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(gate->blurSprite->color().a, ParentAuth::kDimAlpha);
}

TEST_F(ParentAuthTest, TheGatesPicturesAreReadWhenItFirstOpens) {
  const std::vector<ArtWhenShown::Art>& art = gate->GetComponent<ArtWhenShown>()->art();
  ASSERT_EQ(art.size(), static_cast<std::size_t>(ParentAuth::kNumberCount) + 3);
  for (const ArtWhenShown::Art& picture : art) {
    EXPECT_EQ(picture.image->sprite(), nullptr) << picture.sprite;
    EXPECT_EQ(engine::Sprites::InMemory(picture.sprite), nullptr) << picture.sprite;
  }
  Open(first);
  for (const ArtWhenShown::Art& picture : art) {
    ASSERT_NE(picture.image->sprite(), nullptr) << picture.sprite;
    EXPECT_EQ(picture.image->sprite(), engine::Sprites::InMemory(picture.sprite));
  }
}

TEST_F(ParentAuthTest, AsksThreeDifferentNumbersWithEveryNumberPossibleEverywhere) {
  std::array<std::set<int>, 3> seenAt;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    engine::Random::InitState(seed);
    Open(first);
    const std::vector<int> asked = Asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 3u) << "seed " << seed;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(asked[i], 1);
      EXPECT_LE(asked[i], 9);
      seenAt[i].insert(asked[i]);
    }
    EXPECT_EQ(gate->parentalCheck->text(), ParentAuth::GateWord(asked[0]) + ", " +
                                               ParentAuth::GateWord(asked[1]) + ", " +
                                               ParentAuth::GateWord(asked[2]));
    Close();
    ASSERT_FALSE(gate->gameObject().activeSelf());
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seenAt[i].size(), 9u) << "position " << i;
}

TEST_F(ParentAuthTest, TheSameSeedAsksTheSameNumbers) {
  engine::Random::InitState(77);
  Open(first);
  const std::vector<int> once = Asked();
  Close();
  engine::Random::InitState(77);
  Open(first);
  EXPECT_EQ(Asked(), once);
}

TEST(ParentAuthLanguageTest, WordsAndSeparatorFollowTheLanguage) {
  struct Case {
    int language;
    const char* separator;
    const char* seven;
  };
  for (const Case& c : {Case{0, ", ", "seven"}, Case{1, ", ", "sept"}, Case{2, ", ", "sieben"},
                        Case{3, ", ", "siete"}, Case{4, "\u3001", "なな"}, Case{5, "\u3001", "七"},
                        Case{6, "\u3001", "七"}}) {
    GateRig rig(c.language);
    EXPECT_EQ(ParentAuth::GateSeparator(), c.separator) << c.language;
    EXPECT_EQ(ParentAuth::GateWord(7), c.seven) << c.language;
    rig.gate->readyAuth(rig.first);
    const std::vector<int> asked = rig.Asked();
    std::string expected;
    for (std::size_t i = 0; i < asked.size(); ++i) {
      const std::string word = ParentAuth::GateWord(asked[i]);
      EXPECT_FALSE(word.empty()) << "language " << c.language << " number " << asked[i];
      expected += word + (i + 1 < asked.size() ? c.separator : "");
    }
    EXPECT_EQ(rig.gate->parentalCheck->text(), expected) << "language " << c.language;
  }
}

TEST(ParentAuthLanguageTest, AMissingWordFallsBackToTheDigitKey) {
  testing_support::TempFolder resources;
  // 7 is missing, 3 reads as its own key, 5 is empty, 6 has neither a word nor a digit text.
  testing_support::WriteFile(
      resources.path() / "Language" / "en" / "Translation" / "Translation.json",
      R"({"parentgate_1":"uno","parentgate_3":"parentgate_3",
    "parentgate_5":"","3":"THREE","5":"FIVE","7":"SEVEN"})");
  GateRig rig(0, resources.path());
  EXPECT_EQ(ParentAuth::GateWord(1), "uno");
  EXPECT_EQ(ParentAuth::GateWord(3), "THREE");
  EXPECT_EQ(ParentAuth::GateWord(5), "FIVE");
  EXPECT_EQ(ParentAuth::GateWord(7), "SEVEN");
  EXPECT_EQ(ParentAuth::GateWord(6), "");

  // A draw that asks for 6 in the middle still puts both separators around its empty word.
  for (std::uint32_t seed = 1;; ++seed) {
    ASSERT_LT(seed, 500u);
    engine::Random::InitState(seed);
    rig.Open(rig.first);
    if (rig.Asked()[1] == 6) break;
    rig.Close();
  }
  const std::vector<int> asked = rig.Asked();
  EXPECT_EQ(rig.gate->parentalCheck->text(),
            ParentAuth::GateWord(asked[0]) + ", , " + ParentAuth::GateWord(asked[2]));
}

TEST_F(ParentAuthTest, TappingALitNumberAgainTakesItOutOfTheEntry) {
  Open(first);
  const std::vector<int> asked = Asked();
  std::vector<int> others;
  for (int n = 1; n <= 9; ++n)
    if (std::find(asked.begin(), asked.end(), n) == asked.end()) others.push_back(n);
  TapNumbers({others[0], others[1]});
  EXPECT_TRUE(Lit(others[0]));
  TapNumber(others[0]);
  EXPECT_FALSE(Lit(others[0]));
  EXPECT_TRUE(Lit(others[1]));
  EXPECT_EQ(gate->inputSecurity, (std::vector<std::int32_t>{others[1] - 1}));
  EXPECT_FALSE(gate->animationLock) << "two lit numbers never start the check";

  // Un-lighting the wrong ones and entering the right three still passes.
  TapNumber(others[1]);
  TapNumbers(asked);
  test.StepSeconds(0.6f);
  EXPECT_EQ(firstCalls, 1);
}

TEST_F(ParentAuthTest, AWrongOrderKeepsTheNumbersShakesAndRefusesTapsMeanwhile) {
  Open(first);
  const std::vector<int> asked = Asked();
  const std::string words = gate->parentalCheck->text();
  TapNumbers({asked[1], asked[0], asked[2]});
  EXPECT_TRUE(gate->animationLock);
  EXPECT_FALSE(gate->isParent);

  // During the check and the shake every tap is refused.
  std::set<float> shakeXs;
  for (int frame = 0; frame < 66; ++frame) {
    test.Step();
    shakeXs.insert(PopUpAt().x);
    EXPECT_EQ(PopUpAt().y, 0.0f);
  }
  TapNumber(asked[0]);
  EXPECT_FALSE(Lit(asked[0])) << "a tap during the shake is refused";
  EXPECT_TRUE(gate->animationLock);
  EXPECT_LE(*shakeXs.begin(), -100.0f);
  EXPECT_GE(*shakeXs.rbegin(), 100.0f);

  test.StepSeconds(0.6f);
  EXPECT_FALSE(gate->animationLock);
  EXPECT_EQ(PopUpAt(), (engine::Vec2{0, 0}));
  EXPECT_EQ(Asked(), asked) << "a wrong try asks the same numbers again";
  EXPECT_EQ(gate->parentalCheck->text(), words);
  EXPECT_TRUE(gate->inputSecurity.empty());
  for (int n = 1; n <= 9; ++n) EXPECT_FALSE(Lit(n)) << n;
  EXPECT_TRUE(gate->gameObject().activeSelf());
  EXPECT_EQ(firstCalls, 0);

  TapNumbers(asked);
  test.StepSeconds(0.6f);
  EXPECT_EQ(firstCalls, 1);
}

TEST_F(ParentAuthTest, APassHidesTheGateThenCallsTheRequesterOnce) {
  Open(first);
  TapNumbers(Asked());
  EXPECT_TRUE(gate->isParent);
  test.StepSeconds(0.45f);
  EXPECT_EQ(firstCalls, 0) << "the verdict waits half a second";
  test.StepSeconds(0.1f);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_FALSE(first->gateShownAtCall) << "hidden before the call";
  EXPECT_FALSE(gate->gameObject().activeSelf());
  EXPECT_FALSE(gate->panelIn);
  EXPECT_FALSE(gate->animationLock);
  EXPECT_EQ(PopUpAt(), (engine::Vec2{0, ParentAuth::kHiddenY}));
  EXPECT_FLOAT_EQ(gate->blurSprite->color().a, 0.0f);
  test.StepSeconds(2.0f);
  EXPECT_EQ(firstCalls, 1);

  // The next opening belongs to its own requester.
  Open(second);
  TapNumbers(Asked());
  test.StepSeconds(0.6f);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 1);
}

TEST_F(ParentAuthTest, ARequesterWithoutTheInterfacePassesQuietly) {
  auto* plain = GameObject::Create("Plain")->AddComponent<PlainRequester>();
  Open(plain);
  TapNumbers(Asked());
  test.StepSeconds(0.6f);
  EXPECT_FALSE(gate->gameObject().activeSelf());
  Open(first);
  EXPECT_TRUE(gate->panelIn) << "the gate opens again normally";
}

TEST(ParentAuthBusyTest, RequestsWhileBusyOrOpenAreDropped) {
  struct Phase {
    const char* name;
    float secondsAfterOpening;  // from the start of the opening slide
    bool enterWrong;
    bool enterRight;
    bool closing;
  };
  for (const Phase& phase :
       {Phase{"opening", 0.5f, false, false, false}, Phase{"open", 1.1f, false, false, false},
        Phase{"checking", 0.0f, false, true, false}, Phase{"shaking", 0.0f, true, false, false},
        Phase{"closing", 0.0f, false, false, true}}) {
    GateRig rig;
    ParentAuth* gate = rig.gate;
    auto& run = rig.test;
    gate->readyAuth(rig.first);
    if (phase.secondsAfterOpening > 0.0f) run.StepSeconds(phase.secondsAfterOpening);
    if (phase.enterWrong || phase.enterRight || phase.closing) run.StepSeconds(1.1f);
    const std::vector<int> asked = rig.Asked();
    if (phase.enterRight) rig.TapNumbers(asked);
    if (phase.enterWrong) {
      rig.TapNumbers({asked[2], asked[1], asked[0]});
      run.StepSeconds(0.6f);
    }
    if (phase.closing) {
      gate->popOutButton();
      run.StepSeconds(0.3f);
    }
    const bool wasShown = gate->gameObject().activeSelf();
    gate->readyAuth(rig.second);
    EXPECT_EQ(gate->gameObject().activeSelf(), wasShown) << phase.name;
    EXPECT_EQ(rig.Asked(), asked) << phase.name << ": no new numbers";
    EXPECT_EQ(gate->gameControl.get(), rig.first) << phase.name;

    run.StepSeconds(2.0f);
    if (gate->panelIn) {
      rig.TapNumbers(asked);
      run.StepSeconds(0.6f);
    }
    EXPECT_EQ(rig.secondCalls, 0) << phase.name;
    EXPECT_EQ(rig.firstCalls, phase.closing ? 0 : 1) << phase.name;
  }
}

TEST_F(ParentAuthTest, ARequesterDestroyedWhileTheGateIsOpenIsNeverCalled) {
  Open(first);
  GameObject::Destroy(&first->gameObject());
  test.Step();
  TapNumbers(Asked());
  test.StepSeconds(0.6f);
  EXPECT_EQ(firstCalls, 0);
  EXPECT_FALSE(gate->gameObject().activeSelf());
  EXPECT_FALSE(gate->animationLock);
}

TEST_F(ParentAuthTest, TheCloseButtonSlidesAnOpenGateAwayWithoutPassing) {
  gate->popOutButton();
  EXPECT_FALSE(gate->animationLock) << "closing a closed gate does nothing";
  EXPECT_FALSE(gate->gameObject().activeSelf());

  Open(first);
  pointer.Tap(ScreenOf(*gate->popUp->FindChild("CloseButton")));
  EXPECT_TRUE(gate->animationLock);
  EXPECT_TRUE(gate->gameObject().activeSelf()) << "shown while it slides out";
  test.StepSeconds(1.1f);
  EXPECT_FALSE(gate->gameObject().activeSelf());
  EXPECT_FALSE(gate->panelIn);
  EXPECT_FALSE(gate->animationLock);
  EXPECT_EQ(PopUpAt(), (engine::Vec2{0, ParentAuth::kHiddenY}));
  EXPECT_EQ(firstCalls, 0);
}

TEST_F(ParentAuthTest, TheCloseButtonIsRefusedDuringTheCheckAndTheShake) {
  Open(first);
  const std::vector<int> asked = Asked();
  TapNumbers({asked[2], asked[1], asked[0]});
  gate->popOutButton();
  test.StepSeconds(0.7f);
  gate->popOutButton();
  test.StepSeconds(0.8f);
  EXPECT_TRUE(gate->panelIn);
  EXPECT_TRUE(gate->gameObject().activeSelf());
  EXPECT_EQ(PopUpAt(), (engine::Vec2{0, 0}));
}

}  // namespace
