// Scroll views: dragging, clamping, elastic return, inertia, normalized positions.
#include "ui_fixture.h"

namespace uitest {
namespace {

// A 300 x 300 view at (100, 100) over a list 1000 tall, anchored to its top.
class ScrollTest : public UIScene {
 protected:
  void SetUp() override {
    UIScene::SetUp();
    Canvas* canvas = MakeCanvas();
    auto* view = Box("view", canvas, {0, 0}, {100, 100}, {300, 300}, {0, 0});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    content = RectTransform::Create("content", view->transform());
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 1000});
    content->set_anchoredPosition({0, 0});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.AddListener([this](Vector2 v) { changes.push_back(v); });
    h.Step();
  }
  float y() { return content->anchoredPosition().y; }
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Vector2> changes;
};

TEST_F(ScrollTest, ClampedContentStaysInsideTheView) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  // Pulling the top of the list down does nothing.
  pointer.Drag({250, 390}, {250, 150});
  EXPECT_FLOAT_EQ(y(), 0.0f);
  // Dragging up scrolls by the finger's travel after the drag threshold (first step 24 px).
  pointer.Drag({250, 150}, {250, 390});
  EXPECT_NEAR(y(), 216.0f, 1e-3f);
  EXPECT_EQ(content->anchoredPosition().x, 0.0f);
  for (int i = 0; i < 3; ++i) pointer.Drag({250, 110}, {250, 590});
  EXPECT_NEAR(y(), 700.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back().y, 0.0f, 1e-5f);
}

TEST_F(ScrollTest, ElasticContentSpringsBack) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  pointer.Press({250, 390});
  for (int i = 1; i <= 10; ++i) pointer.Move({250, 390 - 24.0f * i});
  // Over-pulled by 216 px, it shows less than that.
  EXPECT_LT(y(), -10.0f);
  EXPECT_GT(y(), -216.0f);
  pointer.Release({250, 150});
  h.Advance(1.0);
  EXPECT_NEAR(y(), 0.0f, 0.5f);
  EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
}

TEST_F(ScrollTest, AFlingGlidesOnAndSlowsByTheDecelerationRate) {
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  pointer.Drag({250, 110}, {250, 350}, 8);
  float v0 = scroll->velocity().y;
  EXPECT_GT(v0, 500.0f);
  float released = y();
  h.Step(60);
  // One second later: the speed has dropped to the rate, and the list went on.
  EXPECT_NEAR(scroll->velocity().y / v0, scroll->decelerationRate, 0.01f);
  EXPECT_GT(y(), released + 100.0f);
  scroll->StopMovement();
  float stopped = y();
  h.Step(5);
  EXPECT_EQ(y(), stopped);

  // Clamped, the glide stops at the end of the list.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->set_verticalNormalizedPosition(1);
  for (int i = 0; i < 2; ++i) pointer.Drag({250, 110}, {250, 590}, 4);
  h.Advance(1.0);
  EXPECT_NEAR(y(), 700.0f, 1e-3f);
  h.Advance(6.0);
  EXPECT_NEAR(y(), 700.0f, 1e-3f);
  EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
}

TEST_F(ScrollTest, NormalizedPositionsMoveTheContentAndAreReported) {
  scroll->set_verticalNormalizedPosition(0);
  EXPECT_NEAR(y(), 700.0f, 1e-3f);
  scroll->set_normalizedPosition({0.3f, 0.5f});
  EXPECT_NEAR(y(), 350.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5f);
  changes.clear();
  h.Step();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].y, 0.5f, 1e-5f);
  h.Step(3);
  EXPECT_EQ(changes.size(), 1u);
  // A content move made by a tween on its Transform counts as a scroll.
  content->transform()->set_localPosition(content->transform()->localPosition() + Vector3(0, 70, 0));
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.4f, 1e-5f);
}

}  // namespace
}  // namespace uitest
