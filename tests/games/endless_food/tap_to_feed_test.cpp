// Tap to feed: characters come and go in turns of spawns, a tap feeds, a turn without a tap
// never ends, and a turn ends once every spawned object is gone.
#include <gtest/gtest.h>

#include "games/endless_food/TapToFeedGameManager.h"
#include "minigame/touch/Tappable.h"
#include "engine/physics2d/collider2d.h"
#include "tests/games/endless_food/endless_fixture.h"

using namespace engine;
using game::DarazerIzod::EndlessMiniGames::TapToFeed::Scripts::TapToFeedGameManager;
using game::DarazerIzod::EndlessMiniGames::TapToFeed::Scripts::TapToFeedObject;
using game::MavoBase::GameUtils::Scripts::Tappable;

namespace {

void Tap(TapToFeedObject* o) { o->GetComponent<Tappable>()->OnPointerClick(nullptr); }

class TapToFeed : public EndlessScene {
 protected:
  void SetUp() override {
    Load("TapToFeed");
    m = Find<TapToFeedGameManager>();
    ASSERT_NE(m, nullptr);
  }
  GameObject* Character(int i) { return m->_characters[static_cast<size_t>(i)].Obj.get(); }
  // Feeds the tutorial's food: the turns begin a second later.
  void EatTutorial() {
    ASSERT_NE(m->Tutorial(), nullptr);
    Tap(m->Tutorial());
    h.Advance(1.2);
  }
  TapToFeedGameManager* m = nullptr;
};

TEST_F(TapToFeed, TheFirstSwitchSendsCharacterZeroAwayAndSpawnsNothingUntilTheTutorialIsEaten) {
  h.Advance(1);
  EXPECT_NE(m->ActiveCharacterIndex(), 0);
  EXPECT_FALSE(Character(0)->activeSelf());
  EXPECT_TRUE(Character(m->ActiveCharacterIndex())->activeSelf());
  EXPECT_NEAR(Character(m->ActiveCharacterIndex())->transform()->localPosition().y, 0.0f, 1e-4);
  EXPECT_GE(m->SwitchCharacterCounter(), 3);
  EXPECT_LE(m->SwitchCharacterCounter(), 9);
  ASSERT_NE(m->Tutorial(), nullptr);
  EXPECT_TRUE(m->Tutorial()->gameObject()->activeInHierarchy());
  h.Advance(5);
  EXPECT_TRUE(m->InUse().empty()) << "no turn before the tutorial's food is eaten";

  EatTutorial();
  EXPECT_FALSE(m->Tutorial()->gameObject()->activeSelf()) << "eaten, the tutorial's food is gone";
  EXPECT_EQ(m->InUse().size(), 1u) << "the first turn spawns at once";
  EXPECT_EQ(m->SpawnCounter(), 1);
}

TEST_F(TapToFeed, ATurnWithoutATapGoesOnAndNeedsOneMoreSpawnForEachRelease) {
  h.Advance(1);
  EatTutorial();
  const int character = m->ActiveCharacterIndex();
  const int needed = m->SwitchCharacterCounter();
  h.Advance(60);
  EXPECT_EQ(m->ActiveCharacterIndex(), character) << "the character waits for a tap";
  EXPECT_FALSE(m->ObjectWasTapped());
  EXPECT_GT(m->SpawnCounter(), needed);
  EXPECT_GT(m->SwitchCharacterCounter(), needed);
  EXPECT_GT(m->ReleaseCounter(), 0);
}

TEST_F(TapToFeed, ATapEndsTheTurnOnceEveryObjectIsGoneAndTheNextCharacterComes) {
  h.Advance(1);
  EatTutorial();
  const int character = m->ActiveCharacterIndex();
  // Tap the first object that floats up; then wait for the turn to run out.
  ASSERT_TRUE(h.StepUntil([&] { return !m->InUse().empty() && m->InUse().front()->Floating(); }));
  TapToFeedObject* fed = m->InUse().front();
  Tap(fed);
  EXPECT_TRUE(m->ObjectWasTapped());
  EXPECT_FALSE(fed->Floating());
  h.Advance(1.0);
  EXPECT_FALSE(fed->gameObject()->activeSelf()) << "in the mouth, released";
  ASSERT_TRUE(h.StepUntil([&] { return m->ActiveCharacterIndex() != character; }, 60));
  EXPECT_EQ(m->ReleaseCounter(), m->SpawnCounter()) << "every object of the turn was released first";
  EXPECT_TRUE(m->InUse().empty());
  h.Advance(0.6);
  EXPECT_FALSE(Character(character)->activeSelf());
  EXPECT_EQ(m->SpawnCounter(), 1) << "the next turn began";
}

// A game of one object: while it is on screen every other spawn of the turn is skipped. The
// turn still ends after the tap (skipped spawns release nothing to wait for).
TEST(TapToFeedPool, SkippedSpawnsDoNotHoldTheTurnOpen) {
  test::Harness h;
  test::MainCamera();
  auto* root = GameObject::Create("Game");
  root->SetActive(false);
  auto* m = root->AddComponent<TapToFeedGameManager>();
  for (int i = 0; i < 2; ++i) {
    auto* c = GameObject::Create("Character" + std::to_string(i), root->transform());
    c->transform()->set_localPosition({0, -6.5f, 0});
    c->SetActive(false);
    m->_characters.push_back({c, nullptr, "Eating"});
  }
  auto* spawner = GameObject::Create("Spawner", root->transform());
  spawner->transform()->set_position({0, -5, 0});
  m->_spawners.emplace_back(spawner->transform());
  auto build = [] {
    auto* g = GameObject::Create("Food");
    g->SetActive(false);
    auto* floating = GameObject::Create("Floating", g->transform());
    auto* fed = GameObject::Create("Fed", g->transform());
    g->AddComponent<CircleCollider2D>()->set_radius(0.5f);
    auto* o = g->AddComponent<TapToFeedObject>();
    o->_tappable = g->AddComponent<Tappable>();
    o->_spriteObjects = {floating, fed};
    o->_tweenDuration = 10.0f;
    o->_yEndValue = 5.0f;
    return g;
  };
  m->_fruitObjects = m->_foodObjects = {Prefab("Food", build)};
  m->_spawnInterval = 0.5f;
  root->SetActive(true);
  h.Advance(1);  // the first character is in
  m->StartSpawning();
  ASSERT_EQ(m->InUse().size(), 1u);
  TapToFeedObject* only = m->InUse().front();
  // The rise takes ten seconds: every other spawn of the turn is skipped meanwhile.
  ASSERT_TRUE(h.StepUntil([&] { return m->SpawnCounter() >= m->SwitchCharacterCounter(); }));
  EXPECT_EQ(m->InUse().size(), 1u);
  const int character = m->ActiveCharacterIndex();
  Tap(only);
  ASSERT_TRUE(h.StepUntil([&] { return m->ActiveCharacterIndex() != character; }, 10))
      << "the turn waited for objects that were never spawned";
  EXPECT_EQ(m->ReleaseCounter(), 1);
  EXPECT_GT(m->SpawnCounter(), 1);
}

}  // namespace
