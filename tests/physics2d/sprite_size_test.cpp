// A collider added at run time takes its size from the object's sprite (needs the render module).
#include "engine/render/sprite_renderer.h"
#include "physics_fixture.h"

using namespace p2dtest;

namespace {

class Physics2DSpriteSize : public PhysicsTest {
 protected:
  // 200 x 100 pixels at 100 per unit: 2 x 1 units.
  GameObject* Drawn(Vector2 pivot = {0.5f, 0.5f}) {
    auto* g = Spawn("drawn", {0, 0});
    auto tex = Sprites::Placeholder("tile", 200, 100)->texture();
    g->AddComponent<SpriteRenderer>()->set_sprite(Sprite::Create(tex, Rect(0, 0, 200, 100), pivot));
    return g;
  }
};

TEST_F(Physics2DSpriteSize, CollidersAddedAtRunTimeFitTheSprite) {
  auto* g = Drawn();
  auto* box = g->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box->size(), Vector2(2, 1));
  EXPECT_EQ(box->offset(), Vector2(0, 0));
  // Radius 1 is half the sprite's width of 2; half its height would give 0.5.
  EXPECT_EQ(g->AddComponent<CircleCollider2D>()->radius(), 1.0f);
  auto* poly = g->AddComponent<PolygonCollider2D>();
  EXPECT_EQ(poly->bounds().size(), Vector3(2, 1, 0));
  // The point is just inside the corner at (1, 0.5) but about 1.05 from the centre, beyond the
  // circle's radius, so the box or the polygon has to answer.
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.95f, 0.45f})), "drawn");
}

TEST_F(Physics2DSpriteSize, APivotOffTheCentreMovesTheOffset) {
  auto* box = Drawn({0, 0})->AddComponent<BoxCollider2D>();
  // With the pivot at the lower left corner the sprite runs from (0, 0) to (2, 1), which puts its
  // centre at (1, 0.5).
  EXPECT_EQ(box->offset(), Vector2(1, 0.5f));
  EXPECT_EQ(box->bounds().min(), Vector3(0, 0, 0));
}

TEST_F(Physics2DSpriteSize, SizesSetByABuilderWinAndNoSpriteKeepsTheDefaults) {
  BoxCollider2D* box;
  {
    BuildScope scope;
    box = Drawn()->AddComponent<BoxCollider2D>();
    // Set while the scope is still open: the sprite's 2 x 1 must not replace it once the scope
    // closes.
    box->set_size({0.5f, 0.5f});
  }
  EXPECT_EQ(box->size(), Vector2(0.5f, 0.5f));
  auto* plain = Spawn("plain", {5, 0})->AddComponent<CircleCollider2D>();
  EXPECT_EQ(plain->radius(), 0.5f);
}

}  // namespace
