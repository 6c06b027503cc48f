// Steady scenes allocate nothing per frame: bodies falling and landing on each other (contact
// pairs come and go) and their sprites coming into view. operator new is counted in this
// program only.
#include "engine/render/render.h"
#include "engine/testing/count_allocations.h"
#include "physics_fixture.h"


using namespace p2dtest;

namespace {
class SteadyScene : public PhysicsTest {
 protected:
  // Boxes in a loose grid above a floor; they land and pile up over the first seconds.
  std::vector<Rigidbody2D*> Drop(int count, const std::shared_ptr<Sprite>& sprite) {
    std::vector<Rigidbody2D*> bodies;
    Box("floor", {0, -0.5f}, {60, 1});
    for (int i = 0; i < count; ++i) {
      auto* c = Box("box", {float(i % 20) * 1.3f - 13, 1 + float(i / 20) * 1.3f}, {1, 1});
      bodies.push_back(Body(c));
      if (sprite) c->gameObject()->AddComponent<SpriteRenderer>()->set_sprite(sprite);
    }
    return bodies;
  }
  long long NewsOver(int frames) {
    long long before = engine::test::AllocationCount();
    h.Step(frames);
    return engine::test::AllocationCount() - before;
  }
};
}  // namespace

TEST_F(SteadyScene, BodiesLandingAllocateNothingFromTheFirstFrame) {
  auto bodies = Drop(200, nullptr);
  EXPECT_EQ(NewsOver(150), 0);
  // They did land on one another (so pairs came and went).
  int low = 0;
  for (auto* rb : bodies) low += rb->position().y < 2.0f;
  EXPECT_GT(low, 20);
}

TEST_F(SteadyScene, SpritesFallingIntoViewAllocateNothingOnceTheFirstFrameIsBuilt) {
  // The camera sees the floor only: the boxes come into view as they fall.
  auto* cam = Spawn("cam", {0, 0})->AddComponent<Camera>();
  cam->transform()->set_position({0, 1, -10});
  cam->orthographic = true;
  cam->orthographicSize = 2;
  auto tex = Texture2D::Create(4, 4);
  Drop(200, Sprite::Create(tex, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4));
  h.Step();
  EXPECT_EQ(NewsOver(150), 0);
}
