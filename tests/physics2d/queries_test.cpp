// Point, shape, collider and ray queries over a small scene of every collider kind.
#include "physics_fixture.h"

using namespace p2dtest;
using Strings = std::vector<std::string>;

namespace {
// Checks what spatial queries return for colliders placed at known coordinates. The fixture
// rebuilds one labelled scene before each test body, and the tests compare the names, counts and
// distances that come back with values worked out by hand from that layout. No test here steps the
// simulation, so each change to a transform, size, offset, layer rule or enabled state has to show
// in the very next query. Creation order is part of the expectations too, because lists are
// compared element by element.
constexpr int kTouchLayer = 8;

// A: box 2x1 at the origin. B: circle r 0.5 at (3, 0) on layer 8. C: an L-shaped polygon
// around (0, 3) whose upper-right quarter is cut away. D: an edge from (-1, -3) to (1, -3).
// E: a 1x1 trigger at (3, 3). F: a 2 x 0.2 box turned 90 degrees at (6, 0). G: a unit box
// under a parent scaled by 2 at (9, 3).
class Physics2DQueries : public PhysicsTest {
 protected:
  // Creation order A to G matters: overlap lists are expected in that order, so new shapes belong
  // after G or the expected lists change. Many expectations also rely on the gaps between shapes,
  // such as the 1.5 units between A's right side at x = 1 and B's left side at x = 2.5.
  void SetUp() override {
    A = Box("A", {0, 0}, {2, 1});
    B = Circle("B", {3, 0}, 0.5f);
    B->gameObject()->set_layer(kTouchLayer);
    C = Spawn("C", {0, 3})->AddComponent<PolygonCollider2D>();
    // Points are relative to the object at (0, 3), so the outline covers y from 2 to 4 and the
    // notch is the square x 0 to 1, y 3 to 4.
    C->set_points({{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}});
    D = Spawn("D", {0, -3})->AddComponent<EdgeCollider2D>();
    D->set_points({{-1, 0}, {1, 0}});
    E = Box("E", {3, 3}, {1, 1});
    E->set_isTrigger(true);
    F = Box("F", {6, 0}, {2, 0.2f});
    // After the turn F covers x 5.9 to 6.1 and y -1 to 1.
    F->transform()->set_eulerAngles({0, 0, 90});
    auto* parent = Spawn("Gparent", {9, 3});
    parent->transform()->set_localScale({2, 2, 1});
    // The position is set after parenting and is a world position, so G sits exactly on its
    // parent. The parent's scale doubles the unit box to x 8 to 10, y 2 to 4.
    G = Box("G", {9, 3}, {1, 1}, parent->transform());
  }
  // Assigned by SetUp, which googletest runs before each test body; they hold no value before
  // that.
  BoxCollider2D *A, *E, *F, *G;
  CircleCollider2D* B;
  PolygonCollider2D* C;
  EdgeCollider2D* D;
};

struct PointCase {
  Vector2 p;
  const char* hit;  // "" = nothing
};

// Points are chosen just inside and just outside each boundary. For example (3.4, 0.4) lies within
// B's bounding square but about 0.57 from its centre, beyond the radius of 0.5. The point (0, -3)
// lies right on D and still finds nothing, since an edge encloses no area.
TEST_F(Physics2DQueries, OverlapPointFindsTheShapeUnderThePoint) {
  const PointCase cases[] = {
      {{0, 0}, "A"},          {{0.9f, 0.4f}, "A"},   {{1.1f, 0}, ""},        {{3.4f, 0}, "B"},
      {{3.4f, 0.4f}, ""},     {{-0.5f, 2.5f}, "C"},  {{0.5f, 2.5f}, "C"},   {{-0.5f, 3.5f}, "C"},
      {{0.5f, 3.5f}, ""},     {{0, -3}, ""},         {{3, 3}, "E"},          {{6, 0.9f}, "F"},
      {{6.5f, 0}, ""},        {{9.9f, 3.9f}, "G"},   {{10.1f, 3}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "point (" << c.p.x << ", " << c.p.y << ")");
    // An empty expected name stands for a null result, which NameOf turns into "null".
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(c.p)), *c.hit ? c.hit : "null");
  }
}

TEST_F(Physics2DQueries, FiltersDropTriggersAndLayers) {
  struct Case {
    Vector2 p;
    bool useTriggers;
    int mask;  // 0 = no layer mask
    const char* hit;
  };
  // Every layer bit except B's, so this mask drops B and keeps the layer 0 shapes.
  const int notTouch = ~(1 << kTouchLayer);
  const Case cases[] = {
      {{3, 3}, false, 0, ""},          {{3, 3}, true, 0, "E"},
      {{3, 0}, false, 0, "B"},         {{3, 0}, false, notTouch, ""},
      {{3, 0}, true, 1 << kTouchLayer, "B"}, {{0, 0}, true, 1 << kTouchLayer, ""},
  };
  std::vector<Collider2D*> out;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "point (" << c.p.x << ", " << c.p.y << ") triggers " << c.useTriggers
                                    << " mask " << c.mask);
    ContactFilter2D f;
    f.useTriggers = c.useTriggers;
    // Zero leaves the filter without a mask; it is not passed on as a mask that matches no layer.
    if (c.mask) f.SetLayerMask(c.mask);
    // The same vector serves all cases, so the query must replace its contents: the third case
    // expects only B although the second left E there.
    Physics2D::OverlapPoint(c.p, f, out);
    EXPECT_EQ(Names(out), *c.hit ? Strings{c.hit} : Strings{});
  }
  // The simple form takes a mask and hits triggers.
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({3, 0}, notTouch)), "null");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({3, 3})), "E");
}

TEST_F(Physics2DQueries, CircleAndBoxOverlapsListEveryShapeTheyReach) {
  // From x = 1.5 the gap to A is 0.5 and to B is 1.0, so radius 0.6 reaches only A and 1.1 reaches
  // both.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1.5f, 0}, 0.6f)), (Strings{"A"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1.5f, 0}, 1.1f)), (Strings{"A", "B"}));
  // Unlike a point, a circle has area and can overlap an edge.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, -3}, 0.1f)), (Strings{"D"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.6f, 3.6f}, 0.3f)), (Strings{}));  // inside C's notch
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({3, 3}, 0.1f, ~(1 << kTouchLayer))), (Strings{"E"}));

  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, -1.5f}, {1, 4}, 0)), (Strings{"A", "D"}));
  // The same region as a box lying on its side and turned upright.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, -1.5f}, {4, 1}, 90)), (Strings{"A", "D"}));
  // Unturned, the region covers y -2 to -1 and falls between D at -3 and A's underside at -0.5,
  // which shows that the angle above made the difference.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, -1.5f}, {4, 1}, 0)), (Strings{}));
  // The region covers x 3 to 6 and y -0.1 to 3.1, so it reaches B, E and F. The single-result form
  // gives the earliest created of them.
  EXPECT_EQ(NameOf(Physics2D::OverlapBox({4.5f, 1.5f}, {3, 3.2f}, 0)), "B");
  std::vector<Collider2D*> out;
  Physics2D::OverlapBox({4.5f, 1.5f}, {3, 3.2f}, 0, ContactFilter2D(), out);
  EXPECT_EQ(Names(out), (Strings{"B", "F"}));  // E is a trigger
  Physics2D::OverlapBox({4.5f, 1.5f}, {3, 3.2f}, 0, ContactFilter2D::NoFilter(), out);
  EXPECT_EQ(Names(out), (Strings{"B", "E", "F"}));
}

TEST_F(Physics2DQueries, OverlapColliderTestsExactShapesNotBounds) {
  // A circle whose bounds overlap A's corner but whose shape does not.
  auto* probe = Circle("probe", {1.4f, 0.9f}, 0.5f);
  std::vector<Collider2D*> out;
  // The centre is about 0.57 from A's corner at (1, 0.5), more than the radius; after the move
  // below it is about 0.28.
  EXPECT_EQ(Physics2D::OverlapCollider(probe, ContactFilter2D(), out), 0);
  probe->transform()->set_position({1.2f, 0.7f, 0});
  EXPECT_EQ(Physics2D::OverlapCollider(probe, ContactFilter2D(), out), 1);
  EXPECT_EQ(Names(out), (Strings{"A"}));

  auto* wide = Box("wide", {3, 1.5f}, {1, 4});
  wide->OverlapCollider(ContactFilter2D(), out);
  // The exact lists also prove that a collider is not reported as overlapping itself.
  EXPECT_EQ(Names(out), (Strings{"B"}));
  wide->OverlapCollider(ContactFilter2D::NoFilter(), out);
  EXPECT_EQ(Names(out), (Strings{"B", "E"}));
}

TEST_F(Physics2DQueries, RaysHitInOrderOfDistance) {
  // The ray runs along y = 0 and meets A at x = -1, B at 2.5 and F at 5.9, giving distances 4, 7.5
  // and 10.9.
  auto hits = Physics2D::RaycastAll({-5, 0}, {1, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(NameOf(hits[0].collider), "A");
  EXPECT_NEAR(hits[0].distance, 4.0f, 0.02f);
  EXPECT_NEAR(hits[0].point.x, -1.0f, 0.02f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(NameOf(hits[1].collider), "B");
  EXPECT_NEAR(hits[1].distance, 7.5f, 1e-3f);
  EXPECT_EQ(NameOf(hits[2].collider), "F");

  // The direction has length 2 but only its heading counts: the ray is 5 units long, and a hit at
  // 4 gives the fraction 4 / 5 = 0.8. Were the length multiplied in, the fraction would be 0.4.
  RaycastHit2D first = Physics2D::Raycast({-5, 0}, {2, 0}, 5.0f);
  ASSERT_TRUE(first);
  EXPECT_EQ(NameOf(first.collider), "A");
  EXPECT_NEAR(first.fraction, 0.8f, 0.01f);
  // This ray ends at x = -1.1, just short of A.
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 3.9f));
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {-1, 0}));
  // Edges stop rays from either side.
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, -5}, {0, 1}).collider), "D");
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, -2}, {0, -1}).collider), "D");
}

// A ray starting inside a shape reports its own origin as the hit point, then carries on to B and
// F.
TEST_F(Physics2DQueries, RayFromInsideHitsThatColliderAtZero) {
  auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(NameOf(hits[0].collider), "A");
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].point, Vector2(0, 0));
  EXPECT_EQ(NameOf(hits[1].collider), "B");
}

TEST_F(Physics2DQueries, ZeroDirectionIsAPointQueryAndDisabledCollidersAreNotHit) {
  auto* over = Box("overA", {0.5f, 0}, {0.5f, 0.5f});
  auto hits = Physics2D::RaycastAll({0.5f, 0}, {0, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(NameOf(hits[0].collider), "A");
  // Both hits are at distance zero, so distance cannot order them; creation order does.
  EXPECT_EQ(NameOf(hits[1].collider), "overA");
  EXPECT_EQ(hits[1].distance, 0.0f);

  A->set_enabled(false);
  hits = Physics2D::RaycastAll({0.5f, 0}, {0, 0});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(NameOf(hits[0].collider), "overA");
  EXPECT_EQ(NameOf(Physics2D::Raycast({-5, 0}, {1, 0}).collider), "overA");
  // Deactivating the object must hide its collider just as disabling the component does, leaving B
  // as the nearest hit.
  over->gameObject()->SetActive(false);
  EXPECT_EQ(NameOf(Physics2D::Raycast({-5, 0}, {1, 0}).collider), "B");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "null");
  A->set_enabled(true);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "A");
}

TEST_F(Physics2DQueries, ResultsFollowCreationOrderNotRegistrationOrder) {
  auto* first = Box("first", {10, 0}, {1, 1});
  auto* second = Box("second", {10, 0}, {1, 1});
  auto* third = Box("third", {10, 0}, {1, 1});
  // Toggling one collider and resizing another disturbs their upkeep after creation, yet the lists
  // below must still run first, second, third.
  first->set_enabled(false);
  first->set_enabled(true);
  second->set_size({2, 2});
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({10, 0})), (Strings{"first", "second", "third"}));
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({10, 0})), "first");
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({10, 0}, 0.1f)), (Strings{"first", "second", "third"}));
  (void)third;
}

TEST_F(Physics2DQueries, StaticCollidersMovedByTheirTransformAreSeenAtOnce) {
  A->transform()->set_position({20, 0, 0});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "null");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({20.9f, 0})), "A");
  // Turning and scaling count too, and so does moving a parent.
  A->transform()->set_eulerAngles({0, 0, 90});
  // Upright, A covers x 19.5 to 20.5 and y -1 to 1, so the two probe points swap results.
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({20, 0.9f})), "A");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({20.9f, 0})), "null");
  G->transform()->parent()->set_position({-10, -10, 0});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({-9.1f, -9.1f})), "G");
  G->transform()->parent()->set_localScale({1, 1, 1});
  // With the parent's scale back at 1, G's half size shrinks from 1 to 0.5 and its corner moves
  // from (-9, -9) to (-9.5, -9.5).
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({-9.1f, -9.1f})), "null");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({-9.6f, -9.6f})), "G");
  // A changed offset moves the shape.
  B->set_offset({0, 5});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({3, 5})), "B");
}

// None of these colliders has a body, so touching has to come from the shapes' current placement.
// The probe is moved first onto A and then onto B.
TEST_F(Physics2DQueries, IsTouchingSeesTransformMovedShapes) {
  auto* probe = Box("probe", {0, 5}, {1, 1});
  EXPECT_FALSE(probe->IsTouching(A));
  EXPECT_FALSE(probe->IsTouchingLayers());
  probe->transform()->set_position({1.4f, 0.5f, 0});
  EXPECT_TRUE(probe->IsTouching(A));
  EXPECT_TRUE(Physics2D::IsTouching(A, probe));
  EXPECT_TRUE(probe->IsTouchingLayers(1 << 0));
  EXPECT_FALSE(probe->IsTouchingLayers(1 << kTouchLayer));
  probe->transform()->set_position({2.6f, 0, 0});
  EXPECT_TRUE(probe->IsTouching(B));
  EXPECT_FALSE(probe->IsTouching(A));
  EXPECT_TRUE(probe->IsTouchingLayers(1 << kTouchLayer));
  // The probe is on layer 0, so ignoring the pair 0 and 8 makes an overlapping B count as not
  // touching.
  Physics2D::IgnoreLayerCollision(0, kTouchLayer);
  EXPECT_FALSE(probe->IsTouching(B));
  EXPECT_FALSE(probe->IsTouchingLayers(1 << kTouchLayer));
  // Restored so that the last check can fail to touch only because B is disabled.
  Physics2D::IgnoreLayerCollision(0, kTouchLayer, false);
  B->set_enabled(false);
  EXPECT_FALSE(probe->IsTouching(B));
}

TEST_F(Physics2DQueries, BoundsFollowShapeAndTransform) {
  Bounds a = A->bounds();
  EXPECT_EQ(a.center, Vector3(0, 0, 0));
  EXPECT_EQ(a.extents, Vector3(1, 0.5f, 0));
  Bounds g = G->bounds();
  EXPECT_NEAR(g.extents.x, 1.0f, 1e-5f);
  EXPECT_NEAR(g.center.x, 9.0f, 1e-5f);
  Bounds f = F->bounds();
  EXPECT_NEAR(f.extents.x, 0.1f, 1e-5f);
  EXPECT_NEAR(f.extents.y, 1.0f, 1e-5f);
  B->transform()->set_position({3, 0, 4});
  // The centre takes its z from the transform, while the extents stay flat in z.
  EXPECT_EQ(B->bounds().center, Vector3(3, 0, 4));
  EXPECT_EQ(B->bounds().extents, Vector3(0.5f, 0.5f, 0));
  A->set_enabled(false);
  // A disabled collider reports empty bounds, not its last ones.
  EXPECT_EQ(A->bounds().extents, Vector3(0.0f));
}

TEST_F(Physics2DQueries, NegativeScaleMirrorsTheShape) {
  auto* flipped = Box("flipped", {40, 0}, {1, 1});
  flipped->set_offset({1, 0});
  auto* tri = Spawn("tri", {50, 0})->AddComponent<PolygonCollider2D>();
  tri->set_points({{0, 0}, {2, 0}, {0, 1}});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({41, 0})), "flipped");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({51, 0.2f})), "tri");
  // Mirroring also flips the offset, taking the box from x 40.5 to 41.5 over to 38.5 to 39.5. For
  // the triangle it reverses the winding of the points, and the shape must still be solid.
  flipped->transform()->set_localScale({-1, 1, 1});
  tri->transform()->set_localScale({-1, 1, 1});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({41, 0})), "null");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({39, 0})), "flipped");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({51, 0.2f})), "null");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({49, 0.2f})), "tri");
  EXPECT_NEAR(tri->bounds().center.x, 49.0f, 1e-5f);
}

TEST_F(Physics2DQueries, KindIsExact) {
  EXPECT_EQ(A->kind(), Collider2DKind::Box);
  EXPECT_EQ(B->kind(), Collider2DKind::Circle);
  EXPECT_EQ(C->kind(), Collider2DKind::Polygon);
  EXPECT_EQ(D->kind(), Collider2DKind::Edge);
  Collider2D* any = B;
  EXPECT_EQ(dynamic_cast<BoxCollider2D*>(any), nullptr);
  EXPECT_NE(dynamic_cast<CircleCollider2D*>(any), nullptr);
}

// Zero width, collinear points and zero scale each leave no area. Such a collider must be missed
// by queries without an error, and return once its size or scale is usable again.
TEST_F(Physics2DQueries, DegenerateShapesAreSkippedNotFatal) {
  auto* flat = Box("flat", {30, 0}, {0, 1});
  auto* line = Spawn("line", {30, 5})->AddComponent<PolygonCollider2D>();
  line->set_points({{0, 0}, {1, 0}, {2, 0}});
  auto* squashed = Circle("squashed", {30, 10}, 0.5f);
  squashed->transform()->set_localScale({0, 0, 1});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({30, 0})), "null");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({31, 5})), "null");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({30, 10})), "null");
  // Scaled back up, it is there again.
  squashed->transform()->set_localScale({1, 1, 1});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({30, 10})), "squashed");
  flat->set_size({1, 1});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({30, 0})), "flat");
}

TEST_F(Physics2DQueries, ConcaveOutlineWithManyPointsIsSolidOnlyInside) {
  // A star with 12 points: its notches are outside.
  std::vector<Vector2> star;
  for (int i = 0; i < 12; ++i) {
    // Even points are tips at radius 2 and odd ones notches at 0.5, 30 degrees apart.
    float a = i * Mathf::PI / 6, r = i % 2 ? 0.5f : 2.0f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  auto* s = Spawn("star", {0, 20})->AddComponent<PolygonCollider2D>();
  s->set_points(star);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 20})), "star");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({1.8f, 20})), "star");
  // At 45 degrees and about 1.27 from the centre, this point is within the tips' radius but beyond
  // the outline, which there lies about 0.77 out. Filling the convex hull would wrongly hit it.
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.9f, 20.9f})), "null");
  // A 10-sided convex outline splits into pieces too.
  std::vector<Vector2> ring;
  for (int i = 0; i < 10; ++i) ring.push_back({std::cos(i * Mathf::PI / 5), std::sin(i * Mathf::PI / 5)});
  auto* r = Spawn("ring", {10, 20})->AddComponent<PolygonCollider2D>();
  r->set_points(ring);
  // The point straight above the centre faces the middle of a side, where the outline is only
  // cos(18 degrees), about 0.95, away; 0.9 still fits inside.
  for (Vector2 p : {Vector2(10, 20), Vector2(10.9f, 20), Vector2(9.1f, 20), Vector2(10, 20.9f)})
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(p)), "ring") << p.x << "," << p.y;
}

}  // namespace
