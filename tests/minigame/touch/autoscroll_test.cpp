// The one-time auto-scroll of a list.
#include <gtest/gtest.h>

#include "minigame/touch/AutoScroll.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"

using game::MavoBase::GameUtils::AutoScroll;
using engine::Vector2;

namespace {

// A 300 x 300 view over a list 1300 tall: normalized positions move 1000 px end to end.
struct List {
  // The view stays inactive while its components are added and filled in, so AutoScroll first
  // wakes with its id, positions and listeners set. Both listeners capture this, so a List has to
  // stay where it was built: in a copy they would still write to the first log.
  explicit List(const std::string& id) {
    engine::Screen::SetResolution(800, 600);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvasRt = engine::RectTransform::Create("Canvas");
    canvasRt->gameObject()->AddComponent<engine::Canvas>();
    canvasRt->gameObject()->AddComponent<engine::GraphicRaycaster>();
    auto* view = engine::RectTransform::Create("View", canvasRt->transform());
    view->set_anchorMin({0, 0});
    view->set_anchorMax({0, 0});
    view->set_pivot({0, 0});
    view->set_sizeDelta({300, 300});
    view->set_anchoredPosition({100, 100});
    view->gameObject()->SetActive(false);
    view->gameObject()->AddComponent<engine::Image>();
    auto* content = engine::RectTransform::Create("Content", view->transform());
    // Anchors and pivot sit at the view's top edge, so the list hangs down from there; a width
    // delta of 0 makes it as wide as the view.
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 1300});
    scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->inertia = false;
    auto_ = view->gameObject()->AddComponent<AutoScroll>();
    auto_->UniqueID = id;
    auto_->_scrollOnStart = true;
    auto_->_forwardPosition = {0, 0};  // to the bottom of the list
    auto_->_backwardPosition = {0, 1};
    auto_->_scrollSpeed = 0.5f;
    auto_->OnScrollStartEvent.AddListener([this] { log.push_back("start"); });
    auto_->OnScrollEndEvent.AddListener([this] { log.push_back("end"); });
    view->gameObject()->SetActive(true);
  }
  engine::ScrollRect* scroll = nullptr;
  AutoScroll* auto_ = nullptr;
  std::vector<std::string> log;
};

}  // namespace

TEST(AutoScrollTest, GlidesThereAndBackOncePerIdAndRun) {
  engine::test::Harness h;
  // HasExecuted is static and outlives a single test, so an id left by an earlier one could keep
  // this list from moving.
  AutoScroll::HasExecuted.clear();
  List list("recipes");
  h.Step();
  EXPECT_FLOAT_EQ(list.scroll->verticalNormalizedPosition(), 1.0f);
  h.Advance(0.45);
  EXPECT_TRUE(list.log.empty()) << "it waits its start delay";
  h.Advance(0.1);
  EXPECT_EQ(list.log, (std::vector<std::string>{"start"}));
  h.Advance(1.0);  // half way down at 0.5 per second
  // The glide began somewhere inside the previous 0.1 s, so a little more than 1.0 s * 0.5 may
  // have been covered; the tolerance allows for that.
  EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 0.5f, 0.03f);
  h.Advance(1.3);  // down, then back after the return delay
  EXPECT_LT(list.scroll->verticalNormalizedPosition(), 0.5f);
  h.Advance(2.0);
  EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
  // One end event stands for the whole round trip, not one for each leg.
  EXPECT_EQ(list.log, (std::vector<std::string>{"start", "end"}));

  // A second list with the same id in this run does nothing.
  List again("recipes");
  h.Advance(3.0);
  EXPECT_TRUE(again.log.empty());
  EXPECT_FALSE(again.auto_->enabled());
}

TEST(AutoScrollTest, ATouchEndsItForGoodWithoutAnEndEvent) {
  engine::test::Harness h;
  AutoScroll::HasExecuted.clear();
  List list("menu");
  engine::test::Pointer pointer(h);
  h.Advance(1.0);
  // By 1.0 s the start delay is over and the glide is under way. The press misses the view on
  // purpose: a touch anywhere ends the scroll, not only one on the list.
  pointer.Press({700, 500});  // outside the list
  // Read while the pointer is still down, so the later comparison also shows that the release does
  // not set the scroll going again.
  float at = list.scroll->verticalNormalizedPosition();
  pointer.Release({700, 500});
  h.Advance(3.0);
  EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), at, 1e-3f);
  EXPECT_EQ(list.log, (std::vector<std::string>{"start"}));
  EXPECT_FALSE(list.auto_->enabled());
}
