// Rect math, canvas sizes under the scaler, and the Transform following the rect.
#include "ui_fixture.h"

namespace uitest {
namespace {

// Inputs for a child of a 400 x 300 parent and the values expected from them. The rect is relative
// to the child's pivot, the local position runs from the parent's pivot to the child's, and the
// offsets run from the anchor corners to the child's corners.
struct RectCase {
  const char* name;
  Vector2 parentPivot;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect rect;
  Vector2 localPosition;
  Vector2 offsetMin, offsetMax;
};

// Size is the span between the anchors plus sizeDelta, and the pivot is placed anchoredPosition
// away from the matching point in that span. For the bottom strip the span is 400 wide, so the
// width is 300; the reference point is its middle at x 200, and 200 + 5 measured from the parent's
// right-hand pivot at 400 gives -195.
TEST_F(UIScene, AnchorsSizesAndPivotsGiveTheRectAndThePlace) {
  const RectCase cases[] = {
      {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
       {-50, -25, 100, 50}, {10, 20}, {-40, -5}, {60, 45}},
      {"stretched with margins", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
       {-190, -130, 380, 260}, {0, 0}, {10, 20}, {-10, -20}},
      {"top-left corner", {0, 0}, {0, 1}, {0, 1}, {0, 1}, {15, -25}, {80, 40}, {0, -40, 80, 40}, {15, 275},
       {15, -65}, {95, -25}},
      {"bottom strip, parent pivot top-right", {1, 1}, {0, 0}, {1, 0}, {0.5f, 0}, {5, 10}, {-100, 60},
       {-150, 0, 300, 60}, {-195, -290}, {55, 10}, {-45, 70}},
      {"middle half, left pivot", {0.5f, 0.5f}, {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {0, 0}, {0, 30},
       {0, -15, 200, 30}, {-100, 0}, {0, -15}, {0, 15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* parent = RectTransform::Create("parent");
    parent->set_pivot(c.parentPivot);
    parent->set_sizeDelta({400, 300});
    auto* child = RectTransform::Create("child", parent->transform());
    child->set_anchorMin(c.anchorMin);
    child->set_anchorMax(c.anchorMax);
    child->set_pivot(c.pivot);
    child->set_sizeDelta(c.sizeDelta);
    child->set_anchoredPosition(c.anchoredPosition);
    EXPECT_EQ(child->rect(), c.rect);
    ExpectNear2(Vector2(child->transform()->localPosition()), c.localPosition);
    ExpectNear2(child->offsetMin(), c.offsetMin);
    ExpectNear2(child->offsetMax(), c.offsetMax);
    // Corner 0 is the lower left and corner 2 the upper right. The parent has no parent of its own
    // and stays at the origin, so world positions equal positions relative to its pivot.
    auto corners = child->GetWorldCorners();
    ExpectNear2(Vector2(corners[0]), c.localPosition + c.rect.min());
    ExpectNear2(Vector2(corners[2]), c.localPosition + c.rect.max());
    DestroyImmediate(parent->gameObject());
  }
}

// Against the 800 x 600 reference, match 0 takes the width ratio, match 1 the height ratio, and
// values between blend them as powers: 1600 x 600 at 0.5 gives 2^0.5 * 1^0.5. The canvas size is
// the screen divided by the scale, so elements keep their size in units while their pixel size
// changes.
TEST_F(UIScene, ScalerMatchSetsTheCanvasScaleAndSize) {
  struct Case {
    Vector2 screen;
    CanvasScaler::ScaleMode mode;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{800, 600}, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
      {{1600, 1200}, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.0f, 2.0f},
      {{1600, 600}, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.0f, 2.0f},
      {{1600, 600}, CanvasScaler::ScaleMode::ScaleWithScreenSize, 1.0f, 1.0f},
      {{1600, 600}, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(2.0f)},
      {{400, 600}, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.0f, 0.5f},
      {{1000, 500}, CanvasScaler::ScaleMode::ConstantPixelSize, 0.0f, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    // Counts in the constant pixel size case; the cases that scale with the screen must ignore it.
    scaler->scaleFactor = 2.0f;
    scaler->referenceResolution = {800, 600};
    scaler->matchWidthOrHeight = c.match;
    // Top-right corner badge, 10 units in from both edges.
    auto* badge = Box("badge", canvas, {1, 1}, {-10, -10}, {100, 50}, {1, 1});
    // Bottom half, stretched.
    auto* strip = RectTransform::Create("strip", canvas->transform());
    strip->set_anchorMin({0, 0});
    strip->set_anchorMax({1, 0.5f});
    strip->set_sizeDelta({0, 0});
    Canvas::ForceUpdateCanvases();

    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    ExpectNear2(canvas->rectTransform()->rect().size(), c.screen / c.scale, 1e-2f);
    ExpectNear2(Vector2(canvas->transform()->position()), c.screen * 0.5f);
    auto b = badge->GetWorldCorners();
    ExpectNear2(Vector2(b[2]), c.screen - Vector2(10, 10) * c.scale, 1e-2f);
    // The lower-left corner is the 10 unit margin plus the badge's 100 x 50 size. On 1600 x 1200
    // at scale 2 the badge runs from (1380, 1080) to (1580, 1180).
    ExpectNear2(Vector2(b[0]), c.screen - Vector2(110, 60) * c.scale, 1e-2f);
    auto s = strip->GetWorldCorners();
    ExpectNear2(Vector2(s[0]), {0, 0}, 1e-2f);
    ExpectNear2(Vector2(s[2]), {c.screen.x, c.screen.y * 0.5f}, 1e-2f);
    DestroyImmediate(canvas->gameObject());
  }
}

// The camera is at z -5 and the plane 10 in front of it, so the canvas lands at z 5. Without a
// scaler one canvas unit covers one screen pixel, so the panel's corners must project back to the
// numbers it was made with.
TEST_F(UIScene, ACameraCanvasCoversItsCameraViewAtThePlaneDistance) {
  auto* camGo = GameObject::Create("cam");
  camGo->transform()->set_position({1, 2, -5});
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 60;
  Canvas* canvas = MakeCanvas();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 10;
  auto* panel = Box("panel", canvas, {0, 0}, {100, 50}, {200, 100}, {0, 0});
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(canvas->transform()->position().z, 5.0f, 1e-4f);
  auto w = panel->GetWorldCorners();
  ExpectNear2(Vector2(cam->WorldToScreenPoint(w[0])), {100, 50}, 0.05f);
  ExpectNear2(Vector2(cam->WorldToScreenPoint(w[2])), {300, 150}, 0.05f);
  // Screen points find their way back into the rect.
  Vector2 local;
  // The result is relative to the panel's pivot, its lower-left corner at (100, 50), so screen
  // point (200, 100) becomes (100, 50).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {200, 100}, cam, local));
  ExpectNear2(local, {100, 50}, 0.05f);
}

// Follows one box through moves, a parent resize and two parent changes. Its anchor is the
// parent's upper-right corner, so each expected position is that corner plus the anchored
// position.
TEST_F(UIScene, TheTransformFollowsTheRectAndTheRectFollowsTheTransform) {
  Canvas* canvas = MakeCanvas();
  Canvas::ForceUpdateCanvases();
  auto* panel = Box("panel", canvas, {0.5f, 0.5f}, {0, 0}, {400, 300});
  auto* corner = Box("corner", panel, {1, 1}, {-20, -20}, {40, 40});
  // Overlay canvas units are pixels: the panel sits at the screen's centre.
  ExpectNear2(Vector2(corner->transform()->position()), {400 + 200 - 20, 300 + 150 - 20});

  // Moving the Transform (a tween would) changes anchoredPosition.
  corner->transform()->set_position(corner->transform()->position() + Vector3(-30, 10, 0));
  ExpectNear2(corner->anchoredPosition(), {-50, -10});

  // Resizing the parent carries the corner along, keeping the moved offset.
  panel->set_sizeDelta({600, 300});
  // The panel's right edge goes from 600 to 700 while its top stays at 450, so the offset (-50,
  // -10) now leads to (650, 440).
  ExpectNear2(Vector2(corner->transform()->position()), {400 + 300 - 50, 300 + 150 - 10});

  // A new parent with kept local values keeps the rect values; with a kept world pose, the place.
  auto* other = Box("other", canvas, {0, 0}, {0, 0}, {100, 100}, {0, 0});
  corner->transform()->SetParent(other->transform(), false);
  Canvas::ForceUpdateCanvases();
  ExpectNear2(corner->anchoredPosition(), {-50, -10});
  ExpectNear2(Vector2(corner->transform()->position()), {100 - 50, 100 - 10});
  corner->transform()->SetParent(panel->transform(), true);
  Canvas::ForceUpdateCanvases();
  ExpectNear2(Vector2(corner->transform()->position()), {50, 90});
  // The box stays at (50, 90) on screen, so the anchored position has to take up the whole
  // distance from the panel's corner at (700, 450): (-650, -360).
  ExpectNear2(corner->anchoredPosition(), Vector2(50, 90) - Vector2(400 + 300, 300 + 150));
}

// On a stretched child, sizeDelta is the difference from the anchor span, so asking for a width of
// 100 in a 400 wide parent stores -300. Anchors stay as they are, which is why the child still
// grows when the parent does.
TEST_F(UIScene, SizeAndOffsetSettersKeepTheAnchors) {
  auto* parent = RectTransform::Create("parent");
  parent->set_sizeDelta({400, 300});
  auto* child = Fill("child", parent);
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(child->rect().width, 100);
  EXPECT_FLOAT_EQ(child->sizeDelta().x, -300);
  EXPECT_EQ(child->anchorMax(), Vector2(1, 1));
  child->set_offsetMin({10, 20});
  child->set_offsetMax({-30, -40});
  EXPECT_EQ(child->rect().size(), Vector2(360, 240));
  // The child spans 10 to 370 and 20 to 260, so its centre is (190, 140), against the parent's
  // centre at (200, 150).
  ExpectNear2(Vector2(child->transform()->localPosition()), {-10, -10});
  // A stretched child grows with its parent.
  parent->set_sizeDelta({500, 300});
  EXPECT_EQ(child->rect().size(), Vector2(460, 240));
}

// Nothing is written to the child or the middle rect between the reads, so a rect kept from an
// earlier read must notice changes further up and changes of parent.
TEST_F(UIScene, ARectReadAgainFollowsEveryParentAboveAndANewParent) {
  auto* top = RectTransform::Create("top");
  top->set_sizeDelta({400, 300});
  auto* middle = Fill("middle", top);
  auto* child = Fill("child", middle);
  child->set_offsetMin({10, 10});
  EXPECT_EQ(child->rect().size(), Vector2(390, 290));
  // Two levels up.
  top->set_sizeDelta({600, 300});
  EXPECT_EQ(child->rect().size(), Vector2(590, 290));
  // Another parent of another size, keeping the rect values.
  auto* other = RectTransform::Create("other");
  other->set_sizeDelta({100, 50});
  child->transform()->SetParent(other->transform(), false);
  EXPECT_EQ(child->rect().size(), Vector2(90, 40));
  // Under an object without a rect, the anchors span nothing.
  auto* plain = GameObject::Create("plain");
  child->transform()->SetParent(plain->transform(), false);
  // With no span to add to, the size is sizeDelta itself, and the negative result is not raised to
  // zero.
  EXPECT_EQ(child->rect().size(), Vector2(-10, -10));
}

// The item is anchored and pivoted at the lower right, so its corner must end up 5 units in from
// the bar's corner. That holds only if the values set by the prefab's builder, which runs without
// a parent, survive being put under the bar.
TEST_F(UIScene, AnInstantiatedUIPrefabKeepsItsRectValuesUnderItsNewParent) {
  Canvas* canvas = MakeCanvas();
  Canvas::ForceUpdateCanvases();
  auto* bar = Box("bar", canvas, {0, 1}, {0, 0}, {300, 80}, {0, 1});
  Prefab prefab("Item", [] {
    auto* rt = RectTransform::Create("Item");
    rt->set_anchorMin({1, 0});
    rt->set_anchorMax({1, 0});
    rt->set_pivot({1, 0});
    rt->set_sizeDelta({30, 20});
    rt->set_anchoredPosition({-5, 5});
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject();
  });
  GameObject* item = Instantiate(prefab, bar->transform());
  auto* rt = item->GetComponent<RectTransform>();
  // The pointer is read on the next line, so a missing component has to end the test here.
  ASSERT_NE(rt, nullptr);
  ExpectNear2(rt->anchoredPosition(), {-5, 5});
  // Bar's lower-right corner is (300, 600 - 80) on screen.
  ExpectNear2(Vector2(rt->GetWorldCorners()[3]), {295, 525});
}

// A new resolution reaches the canvas with the next frame, hence the step before the rect is read
// again.
TEST_F(UIScene, CanvasesFollowAScreenResizeNextFrame) {
  Canvas* canvas = MakeCanvas();
  auto* full = Fill("full", canvas);
  h.Step();
  EXPECT_EQ(full->rect().size(), Vector2(800, 600));
  Screen::SetResolution(1024, 768);
  Screen::SetSafeArea({0, 40, 1024, 700});
  h.Step();
  EXPECT_EQ(full->rect().size(), Vector2(1024, 768));
  ExpectNear2(Vector2(full->transform()->position()), {512, 384});
  // The safe area is the screen's to tell; a panel anchored to it lines up in pixels.
  Rect safe = Screen::safeArea();
  // Dividing by the screen size turns the safe area into anchor fractions. The panel has no
  // margins, so its corners fall on the safe area's own: y 40 at the bottom and 40 + 700 = 740 at
  // the top.
  full->set_anchorMin({safe.x / 1024, safe.y / 768});
  full->set_anchorMax({safe.xMax() / 1024, safe.yMax() / 768});
  ExpectNear2(Vector2(full->GetWorldCorners()[0]), {0, 40});
  ExpectNear2(Vector2(full->GetWorldCorners()[2]), {1024, 740});
}

}  // namespace
}  // namespace uitest
