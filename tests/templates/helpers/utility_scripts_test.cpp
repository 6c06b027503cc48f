// Screen maths of the template helpers, on a wide and on a tall window.
#include <gtest/gtest.h>

#include "templates/helpers/AnchorToSide.h"
#include "templates/helpers/AutoScale.h"
#include "templates/helpers/CameraRigLockAtPosition.h"
#include "templates/helpers/RestrictMovement.h"
#include "templates/helpers/SpriteMaskManager.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace U = game::MavoBase::GameTemplates::UtilityScripts;

namespace {

// Puts the template helpers into small scenes and compares the positions, scales and sorting
// ranges they produce with numbers worked out by hand. The anchor and scale tests run once per
// Window, where an orthographic size of 5 makes the visible world 10 units high and 10 * width /
// height wide. The later tests build their own scenes: limits on movement, rows and columns, a
// sprite mask and a camera lock. Helpers that work in the frame loop are set up first, then
// stepped, then read.
struct Window {
  const char* name;
  int width, height;
  float halfWidth;  // of the visible world, orthographic size 5
};
// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes.
void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

class ScreenMaths : public ::testing::TestWithParam<Window> {
 protected:
  void SetUp() override {
    Screen::SetResolution(GetParam().width, GetParam().height);
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({3, 2, -10});  // the camera's place does not count
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 5;
  }
  test::Harness h;
};

// With the collider given, the object moves inwards by half its size, here 1 in x and 0.5 in y. In
// the wide window hw is about 8.89, so the right anchor lands at 7.89. At the top, the inset of
// 0.5 and the offset of 0.5 cancel out and leave 5. Without the collider, the centre sits on the
// edge itself, moved only by the offset.
TEST_P(ScreenMaths, AnchorsSitOnTheSidesInsetByTheColliderAndShiftedByTheOffset) {
  const float hw = GetParam().halfWidth;
  auto* g = GameObject::Create("Pinned");
  g->transform()->set_position({0, 0, 4});
  auto* box = g->AddComponent<BoxCollider2D>();
  box->set_size({2, 1});
  auto* a = g->AddComponent<U::AnchorToSide>();
  using X = U::AnchorToSide::AnchorX;
  using Y = U::AnchorToSide::AnchorY;
  struct Case {
    X x;
    Y y;
    bool inset;
    Vector3 want;
  };
  for (const Case& c : {Case{X::Right, Y::Middle, true, {hw - 1, 0.5f, 4}}, Case{X::Left, Y::Top, true, {-hw + 1, 5 - 0.5f + 0.5f, 4}},
                        Case{X::Center, Y::Bottom, false, {0, -5 + 0.5f, 4}}, Case{X::Left, Y::Bottom, false, {-hw, -4.5f, 4}}}) {
    if (c.inset)
      a->Anchor(c.x, c.y, {0, 0.5f}, box);
    else
      a->Anchor(c.x, c.y, {0, 0.5f});
    // The collider moves with the object; its size is what counts.
    Vector3 p = g->transform()->position();
    EXPECT_NEAR(p.x, c.want.x, 1e-4f) << static_cast<int>(c.x) << "," << static_cast<int>(c.y);
    EXPECT_NEAR(p.y, c.want.y, 1e-4f) << static_cast<int>(c.x) << "," << static_cast<int>(c.y);
    // Anchoring works in x and y only; the depth set at the start has to survive.
    EXPECT_EQ(p.z, 4);
  }
}

// The size is half the screen's width and its full height, so the fits are 2 and 1 and a match of
// 0.5 blends them to 1.5. That result is cut to the default maximum of 1 until the limit is raised
// to 3.
TEST_P(ScreenMaths, AutoScaleBlendsTheFitsThenHoldsTheLimits) {
  const Vector2 screen{GetParam().halfWidth * 2, 10};
  auto* s = GameObject::Create("Scaled")->AddComponent<U::AutoScale>();
  s->_size = {screen.x / 2, screen.y};  // width fit 2, height fit 1
  s->_matchWidthOrHeight = 0.5f;
  s->_scalePercent = 1;
  EXPECT_FLOAT_EQ(s->ScaleFor(screen), 1) << "1.5 held to the default maximum";
  s->_maxScale = 3;
  EXPECT_FLOAT_EQ(s->ScaleFor(screen), 1.5f);
  // A match outside 0 to 1 is clamped. Used as it is, 7 would carry the blend far beyond either
  // fit.
  s->_matchWidthOrHeight = 7;  // beyond 1: the height fit
  EXPECT_FLOAT_EQ(s->ScaleFor(screen), 1);
  s->_scalePercent = 0;
  EXPECT_FLOAT_EQ(s->ScaleFor(screen), 0.25f) << "no percentage set gives the minimum";
}

// The size equals the screen, so the fit is 1 and the percentage alone gives 0.5. Both components
// are added while the object is inactive, so their fields are set before activation applies the
// scale.
TEST_P(ScreenMaths, AutoScaleAppliesItselfAndAnchorsAfterwards) {
  const float hw = GetParam().halfWidth;
  auto* g = GameObject::Create("Badge");
  g->SetActive(false);
  auto* s = g->AddComponent<U::AutoScale>();
  s->_size = {hw * 2, 10};
  s->_scalePercent = 0.5f;
  auto* a = g->AddComponent<U::AnchorToSide>();
  a->_anchorX = U::AnchorToSide::AnchorX::Right;
  g->SetActive(true);
  EXPECT_FLOAT_EQ(s->GetScaleValue(), 0.5f);
  EXPECT_FLOAT_EQ(g->transform()->localScale().x, 0.5f);
  // Scaling is immediate but anchoring comes a little later, so x is still 0 here and reaches the
  // right edge within the next 0.15 seconds. No collider is given, so there is no inset.
  EXPECT_EQ(g->transform()->position().x, 0) << "not anchored before the scale settles";
  h.Advance(0.15);
  EXPECT_NEAR(g->transform()->position().x, hw, 1e-4f);
}

// The last argument builds the test names, which GoogleTest wants unique and made of letters,
// digits and underscores. The half widths come to about 8.89 and 3.75.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenMaths,
                         ::testing::Values(Window{"Wide1280x720", 1280, 720, 5 * 1280.0f / 720}, Window{"Tall768x1024", 768, 1024, 5 * 768.0f / 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Limits {
  const char* name;
  // Chooses both the space the limits apply in and the one the test writes and reads the position
  // in.
  bool local;
  float minX, maxX;
  Vector3 start, want;  // in the space the limits are in
};
void PrintTo(const Limits& l, std::ostream* os) { *os << l.name; }

class Restrict : public ::testing::TestWithParam<Limits> {};

// The parent stands at x 10, so world and local x differ by 10 and mixing them up can't go
// unnoticed. A world x of 11 is inside -2 to 12, though it is only 1 locally.
TEST_P(Restrict, HoldsTheObjectInsideItsRectangleInItsOwnSpace) {
  test::Harness h;
  const Limits& l = GetParam();
  auto* parent = GameObject::Create("Parent");
  parent->transform()->set_position({10, 0, 0});
  auto* g = GameObject::Create("Held", parent->transform());
  auto* r = g->AddComponent<U::RestrictMovement>();
  r->MinimumX = l.minX;
  r->MaximumX = l.maxX;
  r->MinimumY = -1;
  r->MaximumY = 1;
  r->UseLocalPosition = l.local;
  // Lets the component start before the object is moved; the second step is the one that has to
  // pull it back.
  h.Step();
  if (l.local)
    g->transform()->set_localPosition(l.start);
  else
    g->transform()->set_position(l.start);
  h.Step();
  Vector3 p = l.local ? g->transform()->localPosition() : g->transform()->position();
  EXPECT_NEAR(p.x, l.want.x, 1e-4f);
  EXPECT_NEAR(p.y, l.want.y, 1e-4f);
  EXPECT_EQ(p.z, l.want.z);
}

// When the limits cross, the minimum is tested first and only one limit applies. With a minimum of
// 3 and a maximum of -3, 1 is below 3 and becomes 3, while 4 passes the first test and then falls
// to -3.
INSTANTIATE_TEST_SUITE_P(Cases, Restrict,
                         ::testing::Values(Limits{"WorldBelowAndAbove", false, -2, 2, {-5, 3, 7}, {-2, 1, 7}},
                                           Limits{"WorldInside", false, -2, 12, {11, 0.5f, 0}, {11, 0.5f, 0}},
                                           Limits{"LocalAgainstTheParent", true, -2, 2, {5, -4, 1}, {2, -1, 1}},
                                           Limits{"CrossedLimitsBelow", false, 3, -3, {1, 0, 0}, {3, 0, 0}},
                                           Limits{"CrossedLimitsAbove", false, 3, -3, {4, 0, 0}, {-3, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Children are spaced by the item size around the parent, so the first sits at -(n - 1) / 2 *
// size. Three items of size 2 give -2, 0 and 2; four give -3, -1, 1 and 3.
TEST(WorldSpaceLayout, RowsAndColumnsCentreTheChildrenAndRealignWhenTheyChange) {
  test::Harness h;
  auto* row = GameObject::Create("Row");
  row->AddComponent<U::WorldSpaceHorizontalLayoutGroup>()->_itemSize = 2;
  auto* column = GameObject::Create("Column");
  column->AddComponent<U::WorldSpaceVerticalLayoutGroup>()->_itemSize = 2;
  for (int i = 0; i < 3; ++i) {
    GameObject::Create("R" + std::to_string(i), row->transform());
    GameObject::Create("C" + std::to_string(i), column->transform());
  }
  h.Step();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(row->transform()->GetChild(i)->localPosition(), (Vector3{-2.0f + 2.0f * static_cast<float>(i), 0, 0}));
    EXPECT_EQ(column->transform()->GetChild(i)->localPosition(), (Vector3{0, -2.0f + 2.0f * static_cast<float>(i), 0}));
  }
  // Moved by hand: left alone while the count stays.
  row->transform()->GetChild(0)->set_localPosition({9, 9, 0});
  h.Step();
  EXPECT_EQ(row->transform()->GetChild(0)->localPosition(), (Vector3{9, 9, 0}));
  // A fourth child changes the count, so the whole row is laid out anew and the hand-moved first
  // child goes to -3.
  GameObject::Create("R3", row->transform());
  h.Step();
  EXPECT_EQ(row->transform()->GetChild(0)->localPosition(), (Vector3{-3, 0, 0}));
  EXPECT_EQ(row->transform()->GetChild(3)->localPosition(), (Vector3{3, 0, 0}));
  // Buttons rebuilt at once in the same number: the new ones are laid out too.
  for (int i = 3; i >= 0; --i) DestroyImmediate(row->transform()->GetChild(i)->gameObject());
  // The row has four children again before the next step, so comparing counts alone would miss the
  // change and leave the new ones unplaced.
  for (int i = 0; i < 4; ++i) GameObject::Create("N" + std::to_string(i), row->transform());
  h.Step();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(row->transform()->GetChild(i)->localPosition(), (Vector3{-3.0f + 2.0f * static_cast<float>(i), 0, 0})) << i;
}

}  // namespace

// The mask's range leaves out its back order and takes in its front one, so a target at order 7
// needs back 6 and front 7. Orders 6 and 8 are then both outside.
TEST(SpriteMask, TheMaskActsOnExactlyItsTargetsLayerAndOrderAsTheyChange) {
  test::Harness h;
  auto* target = GameObject::Create("Picture")->AddComponent<SpriteRenderer>();
  target->set_sortingLayerName("Foreground");
  target->sortingOrder = 7;
  auto* g = GameObject::Create("Mask");
  auto* mask = g->AddComponent<SpriteMask>();
  auto* manager = g->AddComponent<U::SpriteMaskManager>();
  // Read before any step, so the custom range must already be on once the manager has been added.
  EXPECT_TRUE(mask->isCustomRangeActive);
  h.Step();
  EXPECT_EQ(mask->frontSortingOrder, 0) << "no target yet: left alone";
  manager->SetMaskTarget(target);
  h.Step();
  EXPECT_EQ(mask->frontSortingLayerName, "Foreground");
  EXPECT_EQ(mask->backSortingLayerName, "Foreground");
  EXPECT_EQ(mask->frontSortingOrder, 7);
  EXPECT_EQ(mask->backSortingOrder, 6);
  int fg = SortingLayer::GetLayerValueFromName("Foreground");
  EXPECT_TRUE(mask->Affects(fg, 7, nullptr));
  EXPECT_FALSE(mask->Affects(fg, 8, nullptr));
  EXPECT_FALSE(mask->Affects(fg, 6, nullptr));
  // SetMaskTarget isn't called again: the manager has to follow the target's layer and order from
  // frame to frame.
  target->sortingOrder = 12;
  target->set_sortingLayerName("UI");
  h.Step();
  EXPECT_EQ(mask->frontSortingLayerName, "UI");
  EXPECT_EQ(mask->frontSortingOrder, 12);
  EXPECT_EQ(mask->backSortingOrder, 11);
}

// Unlocked, the camera stands at the player plus the offset: (4, 5, 0) + (0, 1, -10) = (4, 6,
// -10). A locked axis takes its coordinate from CameraPosition instead, so locking only y gives
// (4, 2, -10).
TEST(CameraLock, LockedAxesKeepTheirCoordinatesWhileTheRestFollows) {
  test::Harness h;
  auto* cam = GameObject::Create("Main Camera");
  auto* brain = cam->AddComponent<camerarig::CameraBrain>();
  auto* player = GameObject::Create("Player")->transform();
  auto* v = GameObject::Create("Vcam")->AddComponent<camerarig::VirtualCamera>();
  v->follow = player;
  v->followOffset = {0, 1, -10};
  auto* lock = v->gameObject()->AddComponent<U::CameraRigLockAtPosition>();
  lock->CameraPosition = {100, 2, -20};
  struct Case {
    bool x, y, z;
    Vector3 want;  // the player at (4, 5, 0)
  };
  player->set_position({4, 5, 0});
  for (const Case& c : {Case{false, false, false, {4, 6, -10}}, Case{false, true, false, {4, 2, -10}},
                        Case{true, false, true, {100, 6, -20}}, Case{true, true, true, {100, 2, -20}}}) {
    // All three flags are written in each round, so no lock carries over from the round before.
    lock->LockX = c.x;
    lock->LockY = c.y;
    lock->LockZ = c.z;
    h.Step();
    EXPECT_EQ(brain->transform()->position(), c.want) << c.x << c.y << c.z;
  }
}
