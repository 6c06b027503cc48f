// Basket catch: the basket keeps the latest catches and fades out the oldest, lays a catch inside
// its box, its sound source; the spawner's streams and rhythm; the push, spin and body type.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "templates/basket_catch/Basket.h"
#include "templates/basket_catch/SimpleObjectSpawner.h"
#include "templates/basket_catch/SimpleRigidbody2D.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/core/random.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace BC = game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts;

namespace {

// Drops objects into a basket, lets a spawner run and throws a body, checking the outcome after
// set stretches of harness time. The helpers build each component on an inactive object, fill in
// its fields and only then activate it, so that what it does on activation sees the finished
// settings. Catches are handed straight to HandleObject instead of waiting for a physics contact.
// The spawner tests extend this fixture to share its harness, and tests that count random picks or
// check random ranges fix the seed first.
class BasketCatch : public ::testing::Test {
 protected:
  BC::Basket* MakeBasket(int size, Ref<AudioClip> sound = nullptr) {
    auto* g = GameObject::Create("Basket");
    g->SetActive(false);
    auto* area = GameObject::Create("Inside", g->transform())->AddComponent<BoxCollider2D>();
    // Centred on the basket, the box reaches from -2 to 2 in x and from -1 to 1 in y.
    area->set_size({4.0f, 2.0f});
    area->set_isTrigger(true);
    auto* b = g->AddComponent<BC::Basket>();
    b->containerArea = area;
    b->basketSize = size;
    b->catchSound = sound;
    g->SetActive(true);
    return b;
  }
  // A falling object with a body and a sprite group.
  GameObject* Fruit(const std::string& name, Vector3 at = {0, 3, 0}) {
    auto* g = GameObject::Create(name);
    g->transform()->set_position(at);
    // Without gravity an object stays at the height it was given until a test moves it or the
    // basket takes it.
    g->AddComponent<Rigidbody2D>()->set_gravityScale(0);
    g->AddComponent<CircleCollider2D>()->set_radius(0.3f);
    GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
    game::MavoBase::GameUtils::Scripts::GroupOf(g);
    return g;
  }
  test::Harness h;
};

TEST_F(BasketCatch, TheBasketKeepsItsLatestCatchesAndFadesOutTheOldest) {
  BC::Basket* basket = MakeBasket(3);
  std::vector<Ref<GameObject>> fruit;
  // The Ref turns false once its object is destroyed, which lets the test ask about fruit that is
  // already gone.
  for (int i = 0; i < 5; ++i) fruit.emplace_back(Fruit("F" + std::to_string(i)));
  basket->HandleObject(fruit[0].get());
  basket->HandleObject(fruit[1].get());
  EXPECT_EQ(basket->Objects().size(), 2u);
  // Reaching basketSize is enough to push out the oldest: with size 3, the third catch leaves two
  // in the list, while Counter goes on counting each catch.
  basket->HandleObject(fruit[2].get());
  EXPECT_EQ(basket->Counter(), 3);
  ASSERT_EQ(basket->Objects().size(), 2u) << "the third catch lets the first go";
  EXPECT_EQ(basket->Objects().front().get(), fruit[1].get());
  // At 0.6 of the settling time the fade is still under way; the further 0.5 below brings it to
  // 1.1, past the end.
  h.Advance(BC::Basket::SettleSeconds * 0.6);
  ASSERT_TRUE(fruit[0]);
  EXPECT_LT(fruit[0]->GetComponentInChildren<SpriteRenderer>()->color().a, 0.9f) << "fading";
  h.Advance(BC::Basket::SettleSeconds * 0.5);
  EXPECT_FALSE(fruit[0]) << "faded and destroyed";
  // F3 pushes out F1 and F4 pushes out F2, so F3 and F4 remain and the newest is at the back.
  basket->HandleObject(fruit[3].get());
  basket->HandleObject(fruit[4].get());
  h.Advance(BC::Basket::SettleSeconds + 0.1);
  EXPECT_FALSE(fruit[1]);
  EXPECT_FALSE(fruit[2]);
  ASSERT_EQ(basket->Objects().size(), 2u);
  EXPECT_EQ(basket->Objects().back().get(), fruit[4].get());
  EXPECT_EQ(basket->Counter(), 5);
}

TEST_F(BasketCatch, ACatchStopsFallingAndSettlesShrunkInsideTheBoxDrawnInFront) {
  BC::Basket* basket = MakeBasket(30);
  GameObject* first = Fruit("A", {1.0f, 3.0f, 0});
  GameObject* second = Fruit("B", {-1.0f, 3.0f, 0});
  first->GetComponent<Rigidbody2D>()->set_velocity({0, -5});
  // The collider and the object forms must lead to the same catch, otherwise the next call would
  // count A twice.
  basket->HandleObject(first->GetComponent<Collider2D>());
  basket->HandleObject(first);  // still touching: not a second catch
  basket->HandleObject(second);
  EXPECT_EQ(basket->Counter(), 2);
  EXPECT_EQ(first->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_FALSE(first->GetComponent<Collider2D>()->enabled());
  h.Advance(BC::Basket::SettleSeconds + 0.1);
  Transform* t = first->transform();
  EXPECT_EQ(t->parent(), basket->containerArea->transform());
  EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-4f) << "its x kept";
  // The height is not fixed beforehand, so the check only asks for half the box's height of 2 on
  // either side of its centre.
  EXPECT_LE(std::abs(t->localPosition().y), 1.0f + 1e-4f);
  EXPECT_NEAR(t->localScale().x, basket->objectScale, 1e-4f);
  EXPECT_GT(second->GetComponentInChildren<SpriteRenderer>()->sortingOrder,
            first->GetComponentInChildren<SpriteRenderer>()->sortingOrder)
      << "a later catch in front";
}

TEST_F(BasketCatch, APointInsideKeepsXWithinTheBoxAndYWithinItsHeight) {
  auto* g = GameObject::Create("Box");
  auto* box = g->AddComponent<BoxCollider2D>();
  box->set_size({4.0f, 2.0f});
  // The offset moves the box to -1..3 in x and -0.5..1.5 in y. So x 9 is held to 3 and -9 to -1,
  // while 0.5 and 2.9 are kept.
  box->set_offset({1.0f, 0.5f});
  auto* other = GameObject::Create("Other", g->transform());
  struct Case {
    float x, expected;
  } cases[] = {{0.5f, 0.5f}, {9.0f, 3.0f}, {-9.0f, -1.0f}, {2.9f, 2.9f}};
  for (const Case& c : cases) {
    other->transform()->set_localPosition({c.x, 0, 0});
    // Repeated because y may come out differently on each call, while x must stay the same.
    for (int i = 0; i < 20; ++i) {
      const Vector2 p = BC::Basket::GetRandomLocalPointInsideCollider(box, other->transform());
      EXPECT_FLOAT_EQ(p.x, c.expected) << "x " << c.x;
      EXPECT_GE(p.y, -0.5f);
      EXPECT_LE(p.y, 1.5f);
    }
  }
}

TEST_F(BasketCatch, TheCatchSoundHasItsOwnQuietSourceOnlyWhenSet) {
  EXPECT_EQ(MakeBasket(3)->GetComponent<AudioSource>(), nullptr);
  BC::Basket* withSound = MakeBasket(3, AudioClip::Load("Audio/right_feedback"));
  auto* source = withSound->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->playOnAwake);
  EXPECT_FALSE(source->loop);
  EXPECT_FALSE(source->isPlaying());
  // Runs a catch with a sound set; the source was silent until here.
  withSound->HandleObject(Fruit("A"));
}

class BasketSpawner : public BasketCatch {
 protected:
  BC::SimpleObjectSpawner* Make(int points, bool async, Vector2 range) {
    auto* g = GameObject::Create("Spawner");
    g->SetActive(false);
    auto* s = g->AddComponent<BC::SimpleObjectSpawner>();
    for (int i = 0; i < points; ++i) {
      auto* p = GameObject::Create("P" + std::to_string(i));
      // The points stand at x 0, 10, 20 and 30, so a copy's x tells which point it came from.
      p->transform()->set_position({10.0f * static_cast<float>(i), 5, 0});
      s->spawnPoints.emplace_back(p->transform());
    }
    s->objectsToSpawn = {Prefab("Apple", [] { return GameObject::Create("Apple"); }),
                         Prefab("Pear", [] { return GameObject::Create("Pear"); })};
    s->spawnPointAsync = async;
    // A range with equal ends gives a fixed interval, which makes the number of copies
    // predictable.
    s->spawnIntervalRange = range;
    g->SetActive(true);
    return s;
  }
  // Copies under the spawner by their x (their spawn point).
  std::map<int, int> ByPoint(BC::SimpleObjectSpawner* s) {
    // A point without copies gets no entry, so the size of the map is the number of points used so
    // far.
    std::map<int, int> n;
    for (int i = 0; i < s->transform()->childCount(); ++i)
      ++n[static_cast<int>(s->transform()->GetChild(i)->position().x)];
    return n;
  }
};

TEST_F(BasketSpawner, EachPointIsItsOwnStreamOnAFixedRhythm) {
  BC::SimpleObjectSpawner* s = Make(4, true, {1.0f, 1.0f});
  // Stops just short of the first interval of 1 s: nothing may come at once on activation. At 1.1
  // s each point has one copy, and at 3.1 s three.
  h.Advance(0.9);
  EXPECT_EQ(s->transform()->childCount(), 0);
  h.Advance(0.2);
  EXPECT_EQ(ByPoint(s), (std::map<int, int>{{0, 1}, {10, 1}, {20, 1}, {30, 1}}));
  h.Advance(2.0);  // 3.1 s
  EXPECT_EQ(ByPoint(s), (std::map<int, int>{{0, 3}, {10, 3}, {20, 3}, {30, 3}}));
  Transform* copy = s->transform()->GetChild(0);
  EXPECT_EQ(copy->position().y, 5.0f);
}

TEST_F(BasketSpawner, OneTimerForTheWholeSpawnerPicksAPointEachTime) {
  // The seed makes the picks the same on each run, so the spread over the points cannot fail by
  // chance.
  Random::InitState(11);
  BC::SimpleObjectSpawner* s = Make(4, false, {0.5f, 0.5f});
  // One timer at 0.5 s gives 20 copies in 10 s, however many points there are; four separate
  // streams would give 80. The extra 0.1 s keeps the last one clear of the edge.
  h.Advance(10.1);
  EXPECT_EQ(s->transform()->childCount(), 20);
  EXPECT_GT(ByPoint(s).size(), 1u) << "spread over the points";
}

TEST_F(BasketSpawner, WithoutAnythingToSpawnNothingComes) {
  BC::SimpleObjectSpawner* s = Make(2, true, {0.2f, 0.2f});
  // Emptied after activation, so the timers are already set up and must cope with an empty list
  // when they fire.
  s->objectsToSpawn.clear();
  h.Advance(1.0);
  EXPECT_EQ(s->transform()->childCount(), 0);
  EXPECT_EQ(s->Spawn(nullptr), nullptr);
}

TEST_F(BasketCatch, ThePushThrowsDownAndSidewaysAndTheBodyTypeFollowsItsName) {
  Random::InitState(5);
  auto* g = GameObject::Create("Thrown");
  g->SetActive(false);
  auto* body = g->AddComponent<Rigidbody2D>();
  body->set_gravityScale(0);
  // A velocity left over from before: if the push were added to it, y would end at 1 instead of
  // -2.
  body->set_velocity({3, 3});
  auto* thrower = g->AddComponent<BC::SimpleRigidbody2D>();
  thrower->haveInitialDeviation = true;
  thrower->minDeviation = 0.5f;
  // The sideways part is the deviation times the force: 0.5 to 1.0 times 2 gives 1 to 2. The
  // downward part is the full force.
  thrower->maxDeviation = 1.0f;
  thrower->force = 2.0f;
  thrower->haveInitialAngularVelocity = true;
  thrower->angularVelocityRange = {30.0f, 60.0f};
  g->SetActive(true);
  // Read with no time advanced, so the push must have been given during activation.
  const Vector2 v = body->velocity();
  EXPECT_FLOAT_EQ(v.y, -2.0f) << "the old velocity dropped";
  EXPECT_GE(v.x, 1.0f);
  EXPECT_LE(v.x, 2.0f);
  EXPECT_GE(body->angularVelocity(), 30.0f);
  EXPECT_LE(body->angularVelocity(), 60.0f);

  thrower->UpdateBodyType("Kinematic");
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
  // An unknown name must leave the body as it was, here still Kinematic, and log a message.
  thrower->UpdateBodyType("Floating");
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_TRUE(h.LogContains("\"Floating\" names no body type"));
  thrower->UpdateBodyType("Dynamic");
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
}

}  // namespace
