// Vertical shooter: volleys (a random turn for one bullet, an even fan for several), the fire
// rate while the finger is down, bullets and enemies going back to their pools and a new enemy
// following each one, a double hit taken once, and the player's sideways bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "minigame/touch/Draggable.h"
#include "minigame/touch/SmallHelpers.h"
#include "templates/helpers/RestrictMovement.h"
#include "templates/vertical_shooter/Vertical2dShooter_Bullet.h"
#include "templates/vertical_shooter/Vertical2dShooter_Enemy.h"
#include "templates/vertical_shooter/Vertical2dShooter_Manager.h"
#include "templates/vertical_shooter/Vertical2dShooter_Player.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::ScreenBoundsManager;
using game::MavoBase::GameTemplates::UtilityScripts::RestrictMovement;
using game::MavoBase::GameUtils::Scripts::Draggable;
namespace VS = game::MavoBase::GameTemplates::Vertical2dShooter::Scripts;

namespace {

constexpr float kPi = 3.14159265f;

// Each test calls Make, adjusts the settings of the still inactive shooter and then calls Begin.
// The counters are fed by event listeners and by the enemy prefab's builder, and they run on
// through a whole test, even when it calls Make again.
class VerticalShooter : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    test::MainCamera(5.0f);
    // The bounds are read through static calls and so shared by the whole program. Resetting them
    // before and after keeps one test's screen from reaching the next.
    ScreenBoundsManager::ResetForTests();
  }
  void TearDown() override { ScreenBoundsManager::ResetForTests(); }

  // A shooter with `enemies` falling at `fall` units a second, a player at (0, -4) with a box
  // collider 2 wide; inactive until Begin.
  VS::Vertical2dShooter_Manager* Make(int enemies, float fall, bool presetBounds = false) {
    auto* g = GameObject::Create("Shooter");
    // Switched off before any component is added, so that nothing starts while the test is still
    // filling in the settings.
    g->SetActive(false);
    auto* player = GameObject::Create("Player", g->transform());
    player->transform()->set_position({0, -4, 0});
    auto* box = player->AddComponent<BoxCollider2D>();
    // Half of this width, 1, is the margin that the sideways bounds must keep from the edges of
    // the view.
    box->set_size({2, 1});
    box->set_isTrigger(true);
    // Added before the player component, as a scene would have it, so that the player finds bounds
    // already there and must leave them alone.
    if (presetBounds) {
      auto* bounds = player->AddComponent<RestrictMovement>();
      bounds->MinimumX = -1;
      bounds->MaximumX = 1;
      bounds->MinimumY = -9;
      bounds->MaximumY = 9;
    }
    auto* p = player->AddComponent<VS::Vertical2dShooter_Player>();
    p->OnFire.AddListener(p, [this] { ++volleys; });
    m = g->AddComponent<VS::Vertical2dShooter_Manager>();
    m->_player = p;
    m->_maxEnemyCount = enemies;
    m->Bullet.BulletObject = Prefab("Bullet", [] {
      auto* b = GameObject::Create("Bullet");
      // Without gravity a bullet keeps the angle and speed of its launch, which the volley test
      // measures some steps later.
      b->AddComponent<Rigidbody2D>()->set_gravityScale(0);
      b->AddComponent<CircleCollider2D>()->set_radius(0.1f);
      b->AddComponent<VS::Vertical2dShooter_Bullet>();
      return b;
    });
    // `fall` is captured by value because the builder can run after Make has returned. Each run
    // raises `made`, which lets the tests tell a newly built enemy from one that came back out of
    // the pool.
    m->_enemies.push_back(Prefab("Enemy", [this, fall] {
      auto* e = GameObject::Create("Enemy");
      e->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
      e->AddComponent<BoxCollider2D>()->set_size({1, 1});
      auto* enemy = e->AddComponent<VS::Vertical2dShooter_Enemy>();
      enemy->_fallSpeed = fall;
      enemy->_destroyDelay = 0.5f;
      enemy->OnBulletHit.AddListener(enemy, [this] { ++hits; });
      enemy->OnOutOfBounds.AddListener(enemy, [this] { ++outs; });
      ++made;
      return e;
    }));
    return m;
  }
  void Begin() {
    m->gameObject()->SetActive(true);
    h.Step();
  }
  VS::Vertical2dShooter_Player* Player() const { return m->_player.get(); }
  Draggable* Drag() const { return Player()->GetComponent<Draggable>(); }
  // The enemies in play: active and not on their way back.
  std::vector<VS::Vertical2dShooter_Enemy*> InPlay() const {
    std::vector<VS::Vertical2dShooter_Enemy*> out;
    for (auto* e : FindObjectsOfType<VS::Vertical2dShooter_Enemy>())
      if (!e->HasTriggered) out.push_back(e);
    return out;
  }
  // Bullets resting in the pool are inactive and not found, so the size of this list is the number
  // now in flight.
  std::vector<VS::Vertical2dShooter_Bullet*> Flying() const { return FindObjectsOfType<VS::Vertical2dShooter_Bullet>(); }
  // Degrees from straight up, positive to the right.
  static float AngleOf(const VS::Vertical2dShooter_Bullet* b) {
    const Vector2 v = b->BulletBody->velocity();
    // The arguments are x before y, the reverse of the usual order, which puts zero at straight
    // up: a velocity of (1, 1) gives 45 and (-1, 1) gives -45.
    return std::atan2(v.x, v.y) * 180.0f / kPi;
  }

  test::Harness h;
  VS::Vertical2dShooter_Manager* m = nullptr;
  int volleys = 0, hits = 0, outs = 0, made = 0;
};

TEST_F(VerticalShooter, AVolleyTurnsOneBulletAtRandomAndFansSeveralEvenly) {
  struct Case {
    const char* name;
    int bullets;
    float rotation, deviation;
    std::vector<float> expected;  // empty: each within rotation +- deviation
  };
  // Several bullets share the range from rotation - deviation to rotation + deviation in equal
  // steps, both ends included: two at 45 with 15 give 30 and 60, three at 0 with 30 give -30, 0
  // and 30. A single bullet has no fan and gets a random angle within the same range.
  const Case cases[] = {
      {"one bullet, deviation 10", 1, 0, 10, {}},
      {"three bullets, deviation 30", 3, 0, 30, {-30, 0, 30}},
      {"two bullets turned right", 2, 45, 15, {30, 60}},
      {"four bullets, no spread", 4, -20, 0, {-20, -20, -20, -20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(0, 1);
    m->Bullet.BulletLocations.assign(static_cast<size_t>(c.bullets), Vector3{0, 0, 0});
    // The start points lie far enough apart that a bullet's x still tells, after two steps of
    // flight, which one it left from.
    for (int i = 0; i < c.bullets; ++i) m->Bullet.BulletLocations[static_cast<size_t>(i)].x = 3.0f * static_cast<float>(i);
    m->Bullet.Rotation = c.rotation;
    m->Bullet.RotationDeviation = c.deviation;
    // The cooldown is one second divided by the rate, here 0.01 s, so it never holds back the next
    // volley.
    m->Bullet.FireRate = 100;
    Begin();
    std::set<int> seen;
    for (int volley = 0; volley < 6; ++volley) {
      Player()->FireBullets();
      h.Step(2);
      std::vector<VS::Vertical2dShooter_Bullet*> bullets = Flying();
      ASSERT_EQ(bullets.size(), static_cast<size_t>(c.bullets));
      for (VS::Vertical2dShooter_Bullet* b : bullets) {
        const float a = AngleOf(b);
        EXPECT_NEAR(glm::length(b->BulletBody->velocity()), 100.0f * Time::fixedDeltaTime(), 0.05f);
        if (c.expected.empty()) {
          EXPECT_GE(a, c.rotation - c.deviation - 0.01f);
          EXPECT_LE(a, c.rotation + c.deviation + 0.01f);
          // Angles are gathered as whole degrees, so near-equal turns count as one. Six volleys
          // must give at least three different values.
          seen.insert(static_cast<int>(std::lround(a)));
        } else {
          // Bullet i left from offset i (3 units apart): the fan goes left to right.
          const float x = b->transform()->position().x;
          // Rounding drops any sideways drift below 1.5 units. A position left of the first offset
          // would become a huge index, which the assertion below catches before the array is read.
          const size_t i = static_cast<size_t>(std::lround(x / 3.0f));
          ASSERT_LT(i, c.expected.size());
          EXPECT_NEAR(a, c.expected[i], 0.05f) << "bullet " << i;
        }
        // Back to the pool for the next volley.
        b->transform()->set_position({0, 100, 0});
      }
      // The bullets were just put far above the view, and this outlasts their delay. Any still in
      // flight would spoil the count of the next volley.
      h.Advance(VS::Vertical2dShooter_Bullet::DEACTIVATE_DELAY + 0.1);
    }
    if (c.expected.empty()) EXPECT_GT(seen.size(), 2u) << "the single bullet's turn is random";
    // The step lets the destruction take effect before the next case builds its own shooter.
    Destroy(m->gameObject());
    h.Step();
  }
}

TEST_F(VerticalShooter, FiringHoldsTheRateAndLiftingStopsAtOnceWithoutShorteningTheCooldown) {
  Make(0, 1);
  m->Bullet.FireRate = 2;
  Begin();
  Draggable* drag = Drag();
  ASSERT_NE(drag, nullptr) << "the player gets a draggable";
  // The events are raised straight on the draggable, so the test needs no pointer over the player.
  drag->onPointerDownEvent.Invoke();
  h.Step();
  EXPECT_EQ(volleys, 1);
  h.Advance(2.1);
  // The first volley comes with the press and four more follow at about 0.5, 1.0, 1.5 and 2.0 s,
  // all within the 2.1 s.
  EXPECT_EQ(volleys, 5) << "one volley every 0.5 s";
  drag->onPointerUpEvent.Invoke();
  h.Advance(1.0);
  EXPECT_EQ(volleys, 5) << "no volley once lifted";
  // Pressed again right after a volley: the next waits out the cooldown.
  drag->onPointerDownEvent.Invoke();
  h.Step();
  EXPECT_EQ(volleys, 6);
  drag->onPointerUpEvent.Invoke();
  h.Step();
  drag->onPointerDownEvent.Invoke();
  // Still inside the 0.5 s since the sixth volley, although the finger was lifted and pressed
  // again. The 0.2 s that follow carry it past the end.
  h.Advance(0.4);
  EXPECT_EQ(volleys, 6);
  h.Advance(0.2);
  EXPECT_EQ(volleys, 7);
}

TEST_F(VerticalShooter, EnemiesFallUntilBelowTheViewAndANewOneFollowsEach) {
  // A fixed seed makes the random choices repeat from run to run.
  Random::InitState(3);
  Make(3, 1);
  Begin();
  h.Advance(3.1);
  std::vector<VS::Vertical2dShooter_Enemy*> first = InPlay();
  ASSERT_EQ(first.size(), 3u) << "every spawn routine has run";
  const float w = ScreenBoundsManager::GetScreenHalfWidth();
  for (auto* e : first) {
    // An enemy is one unit wide, so its centre has to stay half a unit inside the edge to be seen
    // whole.
    EXPECT_LE(std::abs(e->transform()->position().x), w - 0.5f + 1e-3f);
    EXPECT_LT(e->transform()->position().y, 10.0f) << "falling";
    // From below 10 down to -5.5 is at most 15.5 units, about 0.52 s at this speed, so the 0.7 s
    // below is enough for all three.
    e->_fallSpeed = 30;
  }
  // Each leaves the bottom (-5.5) within 0.6 s; a new one follows within a second after.
  h.Advance(0.7);
  EXPECT_EQ(outs, 3);
  h.Advance(1.1);
  EXPECT_EQ(InPlay().size(), 3u);
  EXPECT_EQ(made, 3) << "they come from the pool, with no copy made";
  for (double t = 0; t < 5; t += 0.25) {
    h.Advance(0.25);
    EXPECT_LE(InPlay().size(), 3u);
  }
  // More than six means that a third round has begun to leave, while `made` allows just one enemy
  // beyond the first three.
  EXPECT_GT(outs, 6);
  EXPECT_LE(made, 4);
}

TEST_F(VerticalShooter, AnEnemyHitByTwoBulletsAtOnceIsTakenOutOnce) {
  // A fall speed of 0 holds the enemy where it appeared, so it cannot leave through the bottom and
  // be replaced during the test.
  Make(1, 0);
  Begin();
  h.Advance(3.1);
  std::vector<VS::Vertical2dShooter_Enemy*> enemies = InPlay();
  ASSERT_EQ(enemies.size(), 1u);
  VS::Vertical2dShooter_Enemy* enemy = enemies[0];
  // Two bullets in the same physics step.
  Player()->FireBullets();
  std::vector<VS::Vertical2dShooter_Bullet*> bullets = Flying();
  ASSERT_EQ(bullets.size(), 1u);
  // Copied directly from the prefab, because a volley has just one bullet here and the test needs
  // two at the same moment.
  auto* second = Instantiate(m->Bullet.BulletObject)->GetComponent<VS::Vertical2dShooter_Bullet>();
  Collision2D contact;
  contact.collider = enemy->EnemyCollider.get();
  // Both handlers run back to back with no frame between them. The first call must therefore mark
  // the enemy at once, or the second would count as another hit.
  bullets[0]->OnCollisionEnter2D(contact);
  second->OnCollisionEnter2D(contact);
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(enemy->HasTriggered);
  EXPECT_FALSE(enemy->EnemyCollider->enabled());
  h.Step();
  EXPECT_FALSE(bullets[0]->gameObject()->activeSelf()) << "the bullet went back the next frame";
  // Back in the pool after the delay, and one new enemy comes within a second.
  h.Advance(0.6);
  EXPECT_FALSE(enemy->gameObject()->activeSelf());
  h.Advance(1.0);
  EXPECT_EQ(InPlay().size(), 1u);
  EXPECT_EQ(made, 1) << "the same enemy, reused";
  EXPECT_TRUE(enemy->gameObject()->activeSelf());
  // Reuse has to undo what the hit did. With its collider still off, the returning enemy could not
  // be hit.
  EXPECT_TRUE(enemy->EnemyCollider->enabled());
}

TEST_F(VerticalShooter, BulletsAboveTheViewGoBackAfterTheDelay) {
  Make(0, 1);
  m->Bullet.FireRate = 100;
  Begin();
  Player()->FireBullets();
  h.Step();
  VS::Vertical2dShooter_Bullet* b = Flying().at(0);
  // Half a unit above the top of the view. The step after it lets the bullet notice, and the two
  // checks then bracket the delay from 0.1 s before its end to 0.1 s after.
  b->transform()->set_position({0, 5.5f, 0});
  h.Step();
  h.Advance(VS::Vertical2dShooter_Bullet::DEACTIVATE_DELAY - 0.1);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  h.Advance(0.2);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  // Position and speed are cleared on the way back to the pool, so the next shot does not start
  // with those of the last flight.
  EXPECT_EQ(b->transform()->position(), Vector3(0, 0, 0));
  EXPECT_EQ(b->BulletBody->velocity(), Vector2(0, 0));
  // Taken again for the next volley.
  Player()->FireBullets();
  EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST_F(VerticalShooter, ThePlayerMovesSidewaysOnlyUnlessItsSceneSetItsOwnBounds) {
  Make(0, 1);
  Begin();
  // Make added no bounds this time, so these come from the player itself.
  auto* bounds = Player()->GetComponent<RestrictMovement>();
  ASSERT_NE(bounds, nullptr);
  const float w = ScreenBoundsManager::GetScreenHalfWidth();
  EXPECT_TRUE(bounds->UseLocalPosition);
  // Equal limits at the starting height leave no room to move up or down, while x may go as far as
  // half the view less half the collider.
  EXPECT_FLOAT_EQ(bounds->MinimumY, -4);
  EXPECT_FLOAT_EQ(bounds->MaximumY, -4);
  EXPECT_NEAR(bounds->MinimumX, 1 - w, 1e-4f);
  EXPECT_NEAR(bounds->MaximumX, w - 1, 1e-4f);
  // Outside the limits on both axes, so a single step has to bring back x and y together.
  Player()->transform()->set_position({50, 3, 0});
  h.Step();
  EXPECT_NEAR(Player()->transform()->position().x, w - 1, 1e-4f);
  EXPECT_NEAR(Player()->transform()->position().y, -4, 1e-4f);
  Destroy(m->gameObject());
  h.Step();

  Make(0, 1, true);
  Begin();
  bounds = Player()->GetComponent<RestrictMovement>();
  EXPECT_EQ(Player()->GetComponents<RestrictMovement>().size(), 1u);
  EXPECT_FLOAT_EQ(bounds->MinimumX, -1);
  EXPECT_FLOAT_EQ(bounds->MaximumY, 9);
  // The player's own bounds use the local position, so false here shows that the preset ones were
  // not rewritten.
  EXPECT_FALSE(bounds->UseLocalPosition);
}

}  // namespace
