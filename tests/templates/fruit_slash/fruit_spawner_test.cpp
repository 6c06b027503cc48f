// The slicing template's spawner: its first wait and its throws (place, turn, push, lifetime),
// a fruit swapped into its list mid-run, and a spawner without fruit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "templates/fruit_slash/FSFruitSpawner.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::MavoBase::GameTemplates::FruitSlash::FSFruitSpawner;

namespace {

// Checks a spawner in two ways: switched on and left to its own timing, or through direct SpawnOne
// calls that skip the waits. MakeSpawner returns it inactive with one spawn point and a direction,
// and the test fills in fruit and delays before activating it. Fruit builds prefabs that note each
// created object in `thrown`, so the tests can count throws and see when a fruit is gone.
class FruitSpawner : public ::testing::Test {
 protected:
  // A fruit with a body that counts its throws by name.
  Prefab Fruit(const std::string& name) {
    // The name is captured by value, because the prefab calls this lambda long after the argument
    // has gone.
    return Prefab(name, [this, name] {
      auto* g = GameObject::Create(name);
      g->AddComponent<Rigidbody2D>()->set_gravityScale(0);
      thrown.emplace_back(g);
      return g;
    });
  }

  FSFruitSpawner* MakeSpawner(Vector3 pointAt, Vector3 directionAt, float pointDegrees = 0) {
    auto* g = GameObject::Create("Spawner");
    // Kept inactive so that the spawner doesn't start its timing before the test has set the fruit
    // and the delays.
    g->SetActive(false);
    auto* s = g->AddComponent<FSFruitSpawner>();
    auto* point = GameObject::Create("Point", g->transform());
    point->transform()->set_position(pointAt);
    point->transform()->set_eulerAngles({0, 0, pointDegrees});
    s->spawnPoints.emplace_back(point->transform());
    auto* dir = GameObject::Create("Direction", g->transform());
    dir->transform()->set_position(directionAt);
    s->direction = dir->transform();
    return s;
  }

  // Counts living fruit only: a destroyed one leaves an empty Ref, which is skipped. Matching by
  // prefix works because none of the names used here begins another.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& g : thrown)
      if (g && g->name().rfind(name, 0) == 0) ++n;  // copies may carry a suffix
    return n;
  }

  test::Harness h;
  std::vector<Ref<GameObject>> thrown;
};

TEST_F(FruitSpawner, WaitsASecondThenThrowsWithinTheDelaysAndEachFruitGoesAfterFiveSeconds) {
  auto* s = MakeSpawner({0, -5, 0}, {0, 0, 0});
  s->fruitTemplates = {Fruit("Apple")};
  s->minDelay = 0.5f;
  s->maxDelay = 0.5f;
  s->gameObject()->SetActive(true);
  h.Advance(1.4);
  EXPECT_TRUE(thrown.empty()) << "the first second and the first delay pass before a throw";
  h.Advance(0.2);
  ASSERT_EQ(thrown.size(), 1u);
  // The clock now stands at 3.6 seconds. Throws fall due at 1.5, 2.0, 2.5, 3.0 and 3.5, which
  // makes five.
  h.Advance(2.0);
  EXPECT_EQ(thrown.size(), 5u) << "one throw every half second";
  Ref<GameObject> first = thrown.front();
  h.Advance(5.0 - 2.0 - 0.1);
  EXPECT_TRUE(first) << "still flying before its five seconds";
  // This brings the clock to 6.8 seconds, past the first throw at about 1.5 plus its five.
  h.Advance(0.3);
  EXPECT_FALSE(first) << "gone after five seconds";
}

// From (2, -5) to (5, -1) is (3, 4), of length 5, so a push of 13 gives the velocity (7.8, 10.4).
TEST_F(FruitSpawner, ThrowsFromThePointWithItsTurnTowardsTheDirectionAndSpins) {
  auto* s = MakeSpawner({2, -5, 0}, {5, -1, 0}, 30);
  s->fruitTemplates = {Fruit("Apple")};
  GameObject* g = s->SpawnOne();
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(Vec3::Distance(g->transform()->position(), {2, -5, 0}), 0, 1e-4f);
  EXPECT_NEAR(g->transform()->eulerAngles().z, 30, 1e-3f);
  auto* body = g->GetComponent<Rigidbody2D>();
  // Mass 1: the impulse is the velocity, 13 along (3, 4) / 5.
  EXPECT_NEAR(body->velocity().x, 13 * 0.6f, 1e-3f);
  EXPECT_NEAR(body->velocity().y, 13 * 0.8f, 1e-3f);
  // Only the size of the spin is bounded: 13 * 0.3 is 3.9 radians, about 223 degrees per second,
  // with one more as slack.
  EXPECT_LE(std::abs(body->angularVelocity()), 13 * 0.3f * 57.3f + 1);
}

// The direction has length zero here, and the throw must still give a fruit at rest rather than an
// invalid velocity.
TEST_F(FruitSpawner, ADirectionOnThePointGivesNoPush) {
  auto* s = MakeSpawner({1, 1, 0}, {1, 1, 0});
  s->fruitTemplates = {Fruit("Apple")};
  GameObject* g = s->SpawnOne();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetComponent<Rigidbody2D>()->velocity(), Vector2(0, 0));
}

TEST_F(FruitSpawner, PicksAmongTheListAsItIsAtEachThrow) {
  auto* s = MakeSpawner({0, -5, 0}, {0, 0, 0});
  s->fruitTemplates = {Fruit("Apple"), Fruit("Pear")};
  // An even pick would give about 20 of each in 40 throws, so asking for more than 5 leaves ample
  // room for chance.
  for (int i = 0; i < 40; ++i) s->SpawnOne();
  EXPECT_GT(Count("Apple"), 5);
  EXPECT_GT(Count("Pear"), 5);
  // The recipe's pick replaces the first fruit: later throws are the pick or the second.
  s->fruitTemplates.front() = Fruit("Mango");
  // Forgets the first 40 throws, whose apples would otherwise still be counted.
  thrown.clear();
  for (int i = 0; i < 40; ++i) s->SpawnOne();
  EXPECT_EQ(Count("Apple"), 0);
  EXPECT_GT(Count("Mango"), 5);
  EXPECT_EQ(Count("Mango") + Count("Pear"), 40);
}

// After the first second, the 0.1 second delays leave room for many attempts in the remaining two,
// yet the message may appear just once.
TEST_F(FruitSpawner, WithoutFruitItThrowsNothingAndSaysSoOnce) {
  auto* s = MakeSpawner({0, -5, 0}, {0, 0, 0});
  s->minDelay = s->maxDelay = 0.1f;
  s->gameObject()->SetActive(true);
  h.Advance(3.0);
  EXPECT_TRUE(thrown.empty());
  EXPECT_EQ(h.LogCount("no fruit templates or spawn points"), 1);
}

}  // namespace
