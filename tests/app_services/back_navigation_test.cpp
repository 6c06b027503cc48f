/*
 * Checks the stack of actions behind the system back key. A press runs the top action and removes
 * it; overlay actions keep their place above screen actions, and a press while touch is blocked is
 * lost. The popups append their names to one log, so a test reads from it which actions ran and in
 * what order. The fixture builds the navigator and the touch blocker and steps a frame before keys
 * are pressed.
 */
#include <gtest/gtest.h>

#include "shell/navigation/CanvasPanelsManager.h"
#include "shell/navigation/SystemBackNavigator.h"
#include "engine/input/test_pointer.h"

using namespace engine;
using game::CanvasPanelsManager;
using game::SystemBackNavigator;

namespace {
// Close writes through log without a check, so a popup has to come from Make, which sets the
// pointer.
struct Popup : Behaviour {
  std::vector<std::string>* log = nullptr;
  void Close() { log->push_back(name()); }
};

class BackNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject::Create("SystemBackNavigator")->AddComponent<SystemBackNavigator>();
    auto* cpm = GameObject::Create("CanvasPanelsManager");
    auto* blockerHost = GameObject::Create("TouchBlock", cpm->transform());
    panel = GameObject::Create("Panel", blockerHost->transform());
    // The handler is made and given its panel first, because the manager created next is handed a
    // pointer to it.
    auto* handler = blockerHost->AddComponent<game::ZizuVazUdivaz::TouchBlockHandler>();
    handler->_touchBlockPanel = panel;
    cpm->AddComponent<CanvasPanelsManager>()->_touchBlockHandler = handler;
    h.Step();
  }
  // Each popup gets a game object of its own, so a test can destroy one owner and leave the others
  // alive. The object's name is what shows up in the log.
  Popup* Make(const char* name) {
    auto* p = GameObject::Create(name)->AddComponent<Popup>();
    p->log = &log;
    return p;
  }
  test::Harness h;
  // Built from h, so it must stay declared after it: members are initialised in the order of their
  // declaration.
  test::Pointer pointer{h};
  GameObject* panel = nullptr;
  std::vector<std::string> log;
};
}  // namespace

TEST_F(BackNavigation, TheBackKeyRunsTheTopActionOnly) {
  auto* lower = Make("lower");
  auto* upper = Make("upper");
  SystemBackNavigator::RegisterABackAction(Bind(lower, &Popup::Close));
  SystemBackNavigator::RegisterABackAction(Bind(upper, &Popup::Close));
  pointer.BackKey();
  EXPECT_EQ(log, (std::vector<std::string>{"upper"}));
  pointer.BackKey();
  pointer.BackKey();  // empty stack: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"upper", "lower"}));
}

TEST_F(BackNavigation, DeregisteringWorksOnlyForTheTop) {
  auto* lower = Make("lower");
  auto* upper = Make("upper");
  SystemBackNavigator::RegisterABackAction(Bind(lower, &Popup::Close));
  SystemBackNavigator::RegisterABackAction(Bind(upper, &Popup::Close));
  // Asking to remove an action that is not on top is quietly ignored, so both remain for the press
  // that follows.
  SystemBackNavigator::DeregisterBackAction(Bind(lower, &Popup::Close));  // not on top: nothing
  EXPECT_EQ(SystemBackNavigator::BackActionStack().size(), 2u);
  pointer.BackKey();
  EXPECT_EQ(log, (std::vector<std::string>{"upper"}));
  // Two bindings are equal when they name the same object and method, so a caller need not keep
  // the one it registered. With upper gone, lower is on top and can be removed.
  SystemBackNavigator::DeregisterBackAction(Bind(lower, &Popup::Close));  // made afresh, equal
  EXPECT_TRUE(SystemBackNavigator::BackActionStack().empty());
}

TEST_F(BackNavigation, AnOverlayStaysAboveScreenActionsPushedAfterIt) {
  auto* screen = Make("screen");
  auto* later = Make("later");
  auto* prompt = Make("prompt");
  SystemBackNavigator::RegisterABackAction(Bind(screen, &Popup::Close));
  SystemBackNavigator::RegisterAnOverlayBackAction(Bind(prompt, &Popup::Close));
  // Goes in below the open prompt, which gives screen, later, prompt from bottom to top. Being the
  // highest screen action, later can also be removed and added again under the prompt.
  SystemBackNavigator::RegisterAScreenBackAction(Bind(later, &Popup::Close));
  // The screen swaps its action under the open prompt.
  SystemBackNavigator::DeregisterBackAction(Bind(later, &Popup::Close));
  SystemBackNavigator::RegisterAScreenBackAction(Bind(later, &Popup::Close));
  EXPECT_EQ(SystemBackNavigator::BackActionStack().size(), 3u);
  pointer.BackKey();
  EXPECT_EQ(log, (std::vector<std::string>{"prompt"}));
  // Closed by the back key, the prompt no longer holds the top: new actions go above its place.
  auto* next = Make("next");
  SystemBackNavigator::RegisterAScreenBackAction(Bind(next, &Popup::Close));
  // The stack is now screen, later, next, so three presses run them from the top down.
  for (int i = 0; i < 3; ++i) pointer.BackKey();
  EXPECT_EQ(log, (std::vector<std::string>{"prompt", "next", "later", "screen"}));
}

TEST_F(BackNavigation, AnOverlayClosedByItsOwnButtonLeavesTheScreenActions) {
  auto* screen = Make("screen");
  auto* prompt = Make("prompt");
  SystemBackNavigator::RegisterABackAction(Bind(screen, &Popup::Close));
  SystemBackNavigator::RegisterAnOverlayBackAction(Bind(prompt, &Popup::Close));
  // The prompt is on top of the stack, yet the screen action beneath it is the one removed, and
  // the prompt is the entry that remains.
  SystemBackNavigator::DeregisterBackAction(Bind(screen, &Popup::Close));  // a screen action: not the prompt's
  EXPECT_EQ(SystemBackNavigator::BackActionStack().size(), 1u);
  SystemBackNavigator::RegisterAScreenBackAction(Bind(screen, &Popup::Close));
  // The prompt is removed without being run, as when its own button closes it, so its name never
  // enters the log.
  SystemBackNavigator::DeregisterBackAction(Bind(prompt, &Popup::Close));
  ASSERT_EQ(SystemBackNavigator::BackActionStack().size(), 1u);
  pointer.BackKey();
  EXPECT_EQ(log, (std::vector<std::string>{"screen"}));
}

TEST_F(BackNavigation, BlockedTouchLosesThePressAndAPressOnADeadActionEndsThere) {
  auto* a = Make("a");
  auto* dead = Make("dead");
  SystemBackNavigator::RegisterABackAction(Bind(a, &Popup::Close));
  SystemBackNavigator::RegisterABackAction(Bind(dead, &Popup::Close));
  CanvasPanelsManager::BlockTouch(true);
  EXPECT_FALSE(CanvasPanelsManager::IsTouchEnabled());
  EXPECT_TRUE(h.LogContains("----------called block touch True"));
  // The blocked press is not kept for later: both actions stay on the stack and nothing runs when
  // touch is enabled again.
  pointer.BackKey();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(SystemBackNavigator::BackActionStack().size(), 2u);
  CanvasPanelsManager::BlockTouch(false);
  // Destroyed at once, so the owner is already gone when the key is pressed but its action is
  // still on top.
  DestroyImmediate(dead->gameObject());
  // This press uses up the dead action and does not fall through to a, which needs a press of its
  // own.
  pointer.BackKey();
  EXPECT_TRUE(log.empty()) << "the dead owner's action is dropped, not called, and the press ends with it";
  EXPECT_EQ(SystemBackNavigator::BackActionStack().size(), 1u);
  pointer.BackKey();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(BackNavigationStack, StartsEmptyInEveryRun) {
  // The stack is static, so this entry is made before a harness exists and would outlive it.
  // Creating the harness has to clear it. The fixture is not used here because it would build its
  // harness first.
  SystemBackNavigator::RegisterABackAction([] {});
  test::Harness h;
  EXPECT_TRUE(SystemBackNavigator::BackActionStack().empty());
}
