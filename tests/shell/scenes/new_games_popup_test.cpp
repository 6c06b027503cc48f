/*
 * Drives the pop-up of new games on its own, without a shell scene, calling its show, hide and
 * pointer methods directly. One test covers how often it appears, through a static flag for the
 * run and a stored count across runs; the other covers how swipes and time turn the banners.
 */
#include <gtest/gtest.h>

#include "shell/scenes/NewGamesPopupHandler.h"
#include "engine/input/test_pointer.h"
#include "engine/testing/harness.h"

using namespace engine;
using S = game::DarazerIzod::Scripts::NewGamesPopupHandler;

namespace {
// A pop-up of three banners on a fresh object.
S* MakePopup() {
  // The scope stays open until the function returns, so the panel and the three banner and dot
  // pairs are filled in before it ends.
  BuildScope scope;
  auto* go = GameObject::Create("NewGamesPopup");
  auto* popup = go->AddComponent<S>();
  popup->_panel = RectTransform::Create("Panel", go->transform())->gameObject()->AddComponent<Image>();
  for (int i = 0; i < 3; ++i)
    popup->_gameBannerData.push_back({GameObject::Create("Banner", go->transform()), GameObject::Create("Dot", go->transform())});
  return popup;
}
// Gives the index of the first active banner, or -1 if none is active.
int Shown(S* p) {
  for (size_t i = 0; i < p->_gameBannerData.size(); ++i)
    if (p->_gameBannerData[i].Banner->activeSelf()) return static_cast<int>(i);
  return -1;
}
}  // namespace

TEST(NewGamesPopup, ShowsInTheFirstThreeRunsOnlyAndOncePerRun) {
  test::Harness h;
  std::vector<bool> shownPerRun;
  for (int run = 0; run < 5; ++run) {
    S::_popupShown = false;  // what a new start of the app does
    auto* popup = MakePopup();
    h.Step();
    popup->ShowNewGamesPopup();
    bool shown = popup->_panel->gameObject()->activeSelf();
    // Hiding and showing again must have no effect, since the flag for this run is already set.
    popup->HideNewGamesPopup();
    popup->ShowNewGamesPopup();
    EXPECT_FALSE(popup->_panel->gameObject()->activeSelf()) << "never twice in one run";
    shownPerRun.push_back(shown);
    Destroy(popup->gameObject());
    h.Step();
  }
  EXPECT_EQ(shownPerRun, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(PlayerPrefs::GetInt(S::TOTAL_TIMES_SHOWN_KEY, 0), 3);
}

TEST(NewGamesPopup, QuickSwipesTurnTheBannersSlowOnesDoNotAndItAutoScrolls) {
  test::Harness h;
  S::_popupShown = false;
  auto* popup = MakePopup();
  h.Step();
  popup->ShowNewGamesPopup();
  ASSERT_EQ(Shown(popup), 0);
  struct Case {
    float dx;
    double seconds;
    int banner;  // shown afterwards
  };
  // Each case starts from the banner the last one left. A quick swipe left goes from 0 to 1, and
  // the 0.7 s one changes nothing. Two quick swipes right go to 0 and then wrap round to 2. The
  // last is quick, but 150 is too short a distance.
  for (Case c : {Case{-250, 0.2, 1}, Case{-250, 0.7, 1}, Case{250, 0.2, 0}, Case{250, 0.2, 2}, Case{-150, 0.1, 2}}) {
    SCOPED_TRACE(c.dx);
    InputFeed::PointerDown({640, 360}, true);
    h.Step();
    popup->OnPointerDown();
    h.Advance(c.seconds);
    InputFeed::PointerMove({640 + c.dx, 360});
    h.Step();
    popup->OnPointerUp();
    InputFeed::PointerUp({640 + c.dx, 360});
    h.Step();
    EXPECT_EQ(Shown(popup), c.banner);
  }
  h.Advance(5.1);
  EXPECT_EQ(Shown(popup), 0) << "the carousel moves on by itself after the last one";
}
