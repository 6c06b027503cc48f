/*
 * Drives the scene switcher through whole switches and through bare show and hide calls, checking
 * the cover, the touch blocker, the ad request and the loaded scenes. Each test begins in a scene
 * that holds the blocker and the switcher. Switch notes the time and asks for a scene; the
 * transition goes up and touch is blocked at once, the load follows a second later, and the hide
 * gives touch back. UntilUncovered steps the harness through that sequence, after which the tests
 * read the scene list, the log and the touch state.
 */
#include <gtest/gtest.h>

#include "shell/navigation/CanvasPanelsManager.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "ads/IronSourceInitializer.h"
#include "ads/AdsHandler.h"
#include "engine/testing/harness.h"
#include "shell/navigation/Transitions.h"

using namespace engine;
using game::CanvasPanelsManager;
using game::ScenesSwitcher;
using Type = ScenesSwitcher::LoadingTransitionType;

namespace {
namespace Ads = game::ZizuVazUdivaz::Modules::Ads::Scripts;

// Notes when it is asked to show one.
struct CountingInterstitial : game::InterstitialAdViewer {
  // Both pointers lead into the fixture and must be set before the first request, as WithAds does.
  std::vector<double>* asked = nullptr;
  double* since = nullptr;
  void LoadInterstitialAd() override {}
  // Stores seconds since the switch, so one list answers both how often and when.
  void ShowInterstitialAd() override { asked->push_back(Time::time() - *since); }
};

// The app-wide blocker and the switcher with the app's transitions, on an empty first scene.
class Switching : public ::testing::Test {
 protected:
  // Runs once for the suite, while each test loads "Start" anew and so gets a fresh blocker and a
  // call to build the switcher.
  static void SetUpTestSuite() {
    SceneManager::RegisterScene("Start", 70, [](Scene&) {
      GameObject::Create("start");
      auto* panels = GameObject::Create("CanvasPanelsManager");
      auto* handler = GameObject::Create("TouchBlockHandler", panels->transform());
      auto* block = handler->AddComponent<game::ZizuVazUdivaz::TouchBlockHandler>();
      block->_touchBlockPanel = GameObject::Create("TouchBlockPanel", handler->transform());
      panels->AddComponent<CanvasPanelsManager>()->_touchBlockHandler = block;
      game::BuildScenesSwitcher();
    });
    SceneManager::RegisterScene("Next", 71, [](Scene&) { GameObject::Create("next"); });
    SceneManager::RegisterScene("Sequence", 72, [](Scene&) { GameObject::Create("sequence"); });
  }
  void SetUp() override {
    ASSERT_TRUE(h.LoadScene("Start"));
    h.Step(2);
    // Touch has to be free at the outset, or a later finding that it is blocked would prove
    // nothing about the switch.
    ASSERT_TRUE(CanvasPanelsManager::IsTouchEnabled());
  }
  // An ads facade whose start gate is open, with a viewer that counts the requests.
  void WithAds() {
    auto* ads = GameObject::Create("AdsHandler");
    // A single-mode load removes the old scene's objects; the facade must outlast the first switch
    // to serve the second.
    DontDestroyOnLoad(ads);
    auto* handler = ads->AddComponent<Ads::AdsHandler>();
    auto* viewer = ads->AddComponent<CountingInterstitial>();
    viewer->asked = &adsAsked;
    viewer->since = &switchedAt;
    handler->InterstitialAdViewer = viewer;
    ads->AddComponent<game::ZizuVazUdivaz::Initializer::Modules::IronSourceInitializer>()->set_IsInitialized(true);
    // The handler is polled, since it need not be ready in the same call that marks the
    // initializer as done.
    ASSERT_TRUE(h.StepUntil([&] { return handler->IsInitialized(); }));
  }

  void Switch(const std::string& scene, LoadSceneMode mode, bool ads = false) {
    switchedAt = Time::time();
    ScenesSwitcher::Instance()->SwitchScene(scene, mode, ads);
  }
  GameObject* Transition(Type t) { return ScenesSwitcher::Instance()->_transitionDictionary.at(t).get(); }
  // Looks at the default transition alone; another type being up does not count as covered.
  bool Covered() { return Transition(Type::DefaultTransition)->activeSelf(); }
  // Steps until the transition is down again; false when it stays up for 10 s.
  bool UntilUncovered() {
    // Waits for the hide to finish as well as for the panel to go down, so a following Switch does
    // not meet a hide still running. It can be called right after Switch because the cover is
    // already up by then.
    return h.StepUntil([&] { return !Covered() && !ScenesSwitcher::Instance()->_alreadyHiding; });
  }

  test::Harness h;
  double switchedAt = 0;
  std::vector<double> adsAsked;
};
}  // namespace

TEST_F(Switching, ASingleSwitchCoversTheScreenBlocksTouchAndUncoversOnceTheNewSceneIsThere) {
  Switch("Next", LoadSceneMode::Single);
  EXPECT_TRUE(Covered());
  EXPECT_FALSE(CanvasPanelsManager::IsTouchEnabled());
  // Touch stays blocked every frame until the transition has gone.
  double loadedAt = -1;
  bool blockedThroughout = true;
  // Stepped by hand, not through UntilUncovered, so that touch can be checked after every frame;
  // the 10 s bound ends the loop if the cover stays up.
  while (Covered() && Time::time() - switchedAt < 10) {
    h.Step();
    if (loadedAt < 0 && SceneManager::GetActiveScene()->name() == "Next") loadedAt = Time::time() - switchedAt;
    // Covered is asked again after the step: in the frame that drops the cover, touch may rightly
    // be free.
    if (Covered() && CanvasPanelsManager::IsTouchEnabled()) blockedThroughout = false;
  }
  EXPECT_TRUE(blockedThroughout);
  EXPECT_FALSE(Covered());
  EXPECT_TRUE(CanvasPanelsManager::IsTouchEnabled());
  // loadedAt stays at -1 if the scene never became active, so this check fails in that case too.
  EXPECT_GE(loadedAt, 1.0) << "the load starts 1 s after the show";
  EXPECT_LT(loadedAt, 1.1);
  EXPECT_EQ(GameObject::Find("start"), nullptr);
  EXPECT_NE(ScenesSwitcher::InstanceIfExists(), nullptr) << "the switcher outlives the scenes it changes";
  EXPECT_TRUE(h.LogContains("Scene : Next Loaded Successfully. LoadSceneMode : Single"));
  EXPECT_EQ(h.LogCount("Hiding Transition DefaultTransition : True"), 1);
}

TEST_F(Switching, TheInterstitialIsAskedForOnlyWhenWantedOnceHalfASecondIntoTheTransition) {
  WithAds();
  // The same facade serves both rounds, so the empty list in the first comes from the flag and not
  // from a missing viewer. The two scenes differ so that each round loads a new one.
  for (bool ads : {false, true}) {
    adsAsked.clear();
    Switch(ads ? "Sequence" : "Next", LoadSceneMode::Single, ads);
    ASSERT_TRUE(UntilUncovered());
    if (!ads) {
      EXPECT_TRUE(adsAsked.empty());
    } else {
      // Must stop the test on a wrong count, as the next lines read the first entry.
      ASSERT_EQ(adsAsked.size(), 1u);
      EXPECT_GE(adsAsked[0], 0.5);
      EXPECT_LT(adsAsked[0], 0.52);
    }
  }
}

TEST_F(Switching, WithoutAnAdsFacadeTheSwitchSaysSoAndGoesOn) {
  Switch("Next", LoadSceneMode::Single, true);
  ASSERT_TRUE(UntilUncovered());
  EXPECT_TRUE(h.LogContains("AdsHandler Instance is NULL!"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
}

TEST_F(Switching, AnAdditiveSwitchKeepsTheCurrentSceneAndASingleOneReplacesBoth) {
  Switch("Sequence", LoadSceneMode::Additive);
  ASSERT_TRUE(UntilUncovered());
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_NE(GameObject::Find("start"), nullptr);
  EXPECT_NE(GameObject::Find("sequence"), nullptr);
  EXPECT_TRUE(h.LogContains("LoadSceneMode : Additive"));

  // Goes from two loaded scenes to one: the single load drops the added scene along with the
  // first.
  Switch("Next", LoadSceneMode::Single);
  ASSERT_TRUE(UntilUncovered());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(GameObject::Find("sequence"), nullptr);
  EXPECT_NE(GameObject::Find("next"), nullptr);
}

TEST_F(Switching, ASwitchAskedDuringAnotherRunsBesideItAndTheScreenIsUncoveredOnce) {
  Switch("Next", LoadSceneMode::Single);
  // At 0.3 s the first switch has not begun its load, which comes at 1 s. The additive one is due
  // about 0.3 s after it, so Sequence joins Next and the count ends at two.
  h.Advance(0.3);
  Switch("Sequence", LoadSceneMode::Additive);
  // Waiting for the second scene first keeps the uncovering check from being met before that scene
  // has loaded.
  ASSERT_TRUE(h.StepUntil([&] { return SceneManager::GetSceneByName("Sequence") != nullptr; }));
  ASSERT_TRUE(UntilUncovered());
  // Time for a second hide to log itself, if each switch ran its own.
  h.Advance(1);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(h.LogCount("Hiding Transition"), 1);
  EXPECT_FALSE(Covered());
  EXPECT_TRUE(CanvasPanelsManager::IsTouchEnabled());
}

TEST_F(Switching, AnUnregisteredSceneIsRefusedAndTouchComesBack) {
  Switch("Nowhere", LoadSceneMode::Single);
  // A refused load still has to reach the hide; otherwise the cover and the blocker would stay up
  // over the old scene.
  ASSERT_TRUE(UntilUncovered());
  EXPECT_TRUE(h.LogContains("Failed to load scene: Nowhere"));
  EXPECT_TRUE(CanvasPanelsManager::IsTouchEnabled());
  EXPECT_NE(GameObject::Find("start"), nullptr);
}

TEST_F(Switching, HideAskedTwiceRunsOneHideAndAShowDuringItOnlyRaisesTheBlocker) {
  auto* s = ScenesSwitcher::Instance();
  s->ShowTransition(Type::DefaultTransition);
  s->HideTransition();
  s->HideTransition();
  EXPECT_TRUE(s->_alreadyHiding);
  h.Advance(0.2);
  // Lowers the blocker in the middle of the hide, so that the blocked state seen next can only
  // come from the second show.
  CanvasPanelsManager::BlockTouch(false);
  s->ShowTransition(Type::FadeTransition);
  EXPECT_FALSE(CanvasPanelsManager::IsTouchEnabled());
  EXPECT_FALSE(Transition(Type::FadeTransition)->activeSelf()) << "the transition already up stays";
  ASSERT_TRUE(UntilUncovered());
  EXPECT_EQ(h.LogCount("Hiding Transition"), 1);
  EXPECT_TRUE(CanvasPanelsManager::IsTouchEnabled());
}

// The blocker keeps no count of who raised it: one raise by the transition and one lowering from
// here leave touch enabled.
TEST_F(Switching, ABlockerRaisedByATransitionIsLoweredByAnyCaller) {
  ScenesSwitcher::Instance()->ShowTransition(Type::DefaultTransition);
  EXPECT_FALSE(CanvasPanelsManager::IsTouchEnabled());
  CanvasPanelsManager::BlockTouch(false);
  EXPECT_TRUE(CanvasPanelsManager::IsTouchEnabled());
  EXPECT_TRUE(h.LogContains("----------called block touch False"));
}

TEST_F(Switching, AnUnknownTypeShowsNothingAndALaterHideGivesTouchBack) {
  auto* s = ScenesSwitcher::Instance();
  // This type has no transition here, yet the blocker goes up all the same, so a caller still owes
  // a hide.
  s->ShowTransition(Type::CustomTransition3);
  EXPECT_TRUE(h.LogContains("Invalid Transition Type"));
  EXPECT_FALSE(s->_transitionObject);
  EXPECT_FALSE(CanvasPanelsManager::IsTouchEnabled());
  // With no transition object to take down, touch is back within the call, without a step.
  s->HideTransition();
  EXPECT_TRUE(CanvasPanelsManager::IsTouchEnabled());
}

TEST_F(Switching, AHideAskedAfterTheScreenWasUncoveredCountsAsDone) {
  // The game scene's road: the switch's hide has finished when a mini-game asks for one more.
  Switch("Next", LoadSceneMode::Single);
  ASSERT_TRUE(UntilUncovered());
  ScenesSwitcher::Instance()->HideTransition();
  // Were the flag left set by a hide that had nothing to take down, the next switch's hide would
  // be taken for a repeat and the screen would stay covered.
  EXPECT_FALSE(ScenesSwitcher::Instance()->_alreadyHiding);
  Switch("Sequence", LoadSceneMode::Additive);
  ASSERT_TRUE(UntilUncovered()) << "later hides are still honoured";
  // One line for each of the two switches; the extra hide between them adds none.
  EXPECT_EQ(h.LogCount("Hiding Transition"), 2);
}
