// Whack-a-mole: holes never shared, the rhythm of rise, stay and sink, taps only while up, hit
// characters out of play and their holes, more characters than holes, and no holes at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "templates/whack_a_mole/WhackAMoleManager.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::MavoBase::GameTemplates::WhackAMole::Character;
using game::MavoBase::GameTemplates::WhackAMole::WhackAMoleManager;

namespace {

class WhackAMole : public ::testing::Test {
 protected:
  // A manager over `holes` holes (x = 10 * index, drawing order 100 + index) and `count`
  // characters, each counting its events; started by Begin.
  WhackAMoleManager* Make(int holes, int count, float minInterval, float maxInterval, float tween) {
    auto* g = GameObject::Create("Manager");
    g->SetActive(false);
    m = g->AddComponent<WhackAMoleManager>();
    for (int i = 0; i < holes; ++i) {
      m->_positions.push_back({10.0f * static_cast<float>(i), 1.0f, 0.0f});
      m->_sortingOrders.push_back(100 + i);
    }
    m->_minInterval = minInterval;
    m->_maxInterval = maxInterval;
    m->_tweenDuration = tween;
    m->_yChange = 2.0f;
    shows.assign(static_cast<size_t>(count), 0);
    hides.assign(static_cast<size_t>(count), 0);
    clicks.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
      auto* cg = GameObject::Create("Character" + std::to_string(i));
      cg->AddComponent<SortingGroup>();
      auto* c = cg->AddComponent<Character>();
      const size_t k = static_cast<size_t>(i);
      c->OnShow.AddListener(c, [this, c, k] {
        ++shows[k];
        // Raised once the hole is taken and its drawing order given.
        EXPECT_GE(c->PositionOccupied, 0);
        EXPECT_EQ(c->GetComponent<SortingGroup>()->sortingOrder, 100 + c->PositionOccupied);
      });
      c->OnHide.AddListener(c, [this, k] { ++hides[k]; });
      c->OnClick.AddListener(c, [this, k] { ++clicks[k]; });
      m->_characters.emplace_back(c);
    }
    return m;
  }
  void Begin() { m->gameObject()->SetActive(true); }
  Character* C(size_t i) const { return m->_characters[i].get(); }
  // Every frame for `seconds`: no hole held twice, and each character's hole is among those in use.
  void RunChecking(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      h.Step();
      const std::vector<int>& used = m->PositionsOccupied();
      std::set<int> unique(used.begin(), used.end());
      ASSERT_EQ(unique.size(), used.size()) << "a hole taken twice";
      std::set<int> held;
      for (const Ref<Character>& c : m->_characters) {
        if (c->PositionOccupied < 0) continue;
        ASSERT_TRUE(held.insert(c->PositionOccupied).second) << "two characters at hole " << c->PositionOccupied;
        ASSERT_TRUE(unique.count(c->PositionOccupied)) << "a character at a hole not in use";
      }
    }
  }

  test::Harness h;
  WhackAMoleManager* m = nullptr;
  std::vector<int> shows, hides, clicks;
};

TEST_F(WhackAMole, CharactersStartOutOfSightAndNeverShareAHole) {
  Random::InitState(7);
  Make(3, 3, 0.2f, 1.0f, 0.2f);
  Begin();
  h.Step();
  for (const Ref<Character>& c : m->_characters) {
    EXPECT_EQ(c->transform()->position().y, WhackAMoleManager::OutOfSight.y);
    EXPECT_EQ(c->Manager.get(), m);
  }
  RunChecking(40);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GT(shows[i], 5) << "character " << i << " keeps cycling";
    EXPECT_GE(hides[i], shows[i] - 1);
  }
}

TEST_F(WhackAMole, FixedIntervalsGiveAFixedRhythmAndTapsCountOnlyWhileUp) {
  // Wait 1 s, rise 0.5 s, up 1 s, sink 0.5 s: a show every 3 s, up from 1.5 s to 2.5 s.
  Make(1, 1, 1.0f, 1.0f, 0.5f);
  Begin();
  Character* c = C(0);
  h.Advance(1.25);
  EXPECT_EQ(shows[0], 1);
  EXPECT_GT(c->transform()->position().y, 1.0f) << "rising from its hole";
  EXPECT_LT(c->transform()->position().y, 3.0f);
  c->OnTap();
  EXPECT_EQ(clicks[0], 0) << "a tap during the rise";
  h.Advance(0.5);  // 1.75: up
  EXPECT_TRUE(c->AcceptInput);
  EXPECT_NEAR(c->transform()->position().y, 3.0f, 1e-3f);
  h.Advance(1.0);  // 2.75: sinking
  EXPECT_EQ(hides[0], 1);
  EXPECT_FALSE(c->AcceptInput);
  c->OnTap();
  EXPECT_EQ(clicks[0], 0) << "a tap during the sink";
  h.Advance(1.0);  // 3.75: back in the hole, waiting
  EXPECT_NEAR(c->transform()->position().y, 1.0f, 1e-3f);
  EXPECT_TRUE(m->PositionsOccupied().empty());
  EXPECT_EQ(c->PositionOccupied, -1);
  h.Advance(3.0);  // 6.75
  EXPECT_EQ(shows[0], 2);
  EXPECT_EQ(hides[0], 2);
}

TEST_F(WhackAMole, AHitTakesTheCharacterOutOfPlayAndItsHoleIsFreedOnce) {
  Make(2, 2, 1.0f, 1.0f, 0.5f);
  Begin();
  h.Advance(1.75);  // both up
  Character* hit = C(0);
  ASSERT_TRUE(hit->AcceptInput);
  const int hole = hit->PositionOccupied;
  hit->OnTap();
  hit->OnTap();
  EXPECT_TRUE(hit->IsClicked);
  EXPECT_EQ(clicks[0], 1) << "a second quick tap is not a second hit";

  // A character still in play keeps its hole.
  C(1)->FreePosition();
  EXPECT_EQ(m->PositionsOccupied().size(), 2u);

  h.Advance(20);
  EXPECT_EQ(shows[0], 1) << "a hit character does not rise again";
  EXPECT_EQ(hides[0], 0);
  EXPECT_GT(shows[1], 3) << "the other goes on";
  EXPECT_NE(C(1)->PositionOccupied, hole) << "the hit one's hole stays taken";

  hit->FreePosition();
  EXPECT_EQ(hit->PositionOccupied, -1);
  // Let the other take the freed hole, then a repeated free must not take it from under it.
  bool sharedHole = false;
  for (int i = 0; i < 600 && !sharedHole; ++i) {
    h.Step();
    sharedHole = C(1)->PositionOccupied == hole;
  }
  ASSERT_TRUE(sharedHole) << "the freed hole is used again";
  hit->FreePosition();
  EXPECT_EQ(std::count(m->PositionsOccupied().begin(), m->PositionsOccupied().end(), hole), 1);
}

TEST_F(WhackAMole, AfterEveryCharacterIsHitNothingRises) {
  Make(3, 2, 0.5f, 0.5f, 0.2f);
  Begin();
  for (int i = 0; i < 2000; ++i) {
    h.Step();
    for (const Ref<Character>& c : m->_characters)
      if (c->AcceptInput) c->OnTap();
    if (C(0)->IsClicked && C(1)->IsClicked) break;
  }
  ASSERT_TRUE(C(0)->IsClicked && C(1)->IsClicked);
  const std::vector<int> before = shows;
  h.Advance(10);
  EXPECT_EQ(shows, before);
  EXPECT_EQ(m->PositionsOccupied().size(), 2u) << "the holes wait for FreePosition";
}

TEST_F(WhackAMole, MoreCharactersThanHolesTakeTurnsWithoutBlocking) {
  Random::InitState(3);
  Make(1, 3, 0.2f, 0.6f, 0.2f);
  Begin();
  RunChecking(60);
  for (size_t i = 0; i < 3; ++i) EXPECT_GT(shows[i], 2) << "character " << i << " gets a turn";
}

TEST_F(WhackAMole, WithoutHolesNoCharacterMoves) {
  Make(0, 1, 0.2f, 0.2f, 0.2f);
  Begin();
  const Vector3 before = C(0)->transform()->position();
  h.Advance(3);
  EXPECT_EQ(shows[0], 0);
  EXPECT_EQ(C(0)->transform()->position().y, before.y);
}

}  // namespace
