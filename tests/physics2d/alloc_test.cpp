// Steady scenes allocate nothing per frame: bodies falling and landing on each other (contact
// pairs come and go) and their sprites coming into view. operator new is counted in this
// program only.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/render.h"
#include "physics_fixture.h"

namespace {
std::atomic<long long> g_news{0};
void* Counted(std::size_t n) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* CountedAligned(std::size_t n, std::align_val_t a) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  std::size_t al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every form, so that nothing allocated one way is freed another.
void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_news.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  g_news.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return CountedAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return CountedAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
    long long before = g_news.load();
    h.Step(frames);
    return g_news.load() - before;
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
