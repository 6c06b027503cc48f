// Collect food: the burger stack's heights and the basket's catch line, misses dropped away once,
// fixed places running out, the spawner's pieces in turn and its stop, and the progress bar's
// one completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/touch/Counter.h"
#include "templates/collect_food/BasketHandler.h"
#include "templates/collect_food/ProgressBarHandler.h"
#include "templates/collect_food/SpawnedTopping.h"
#include "templates/collect_food/ToppingsSpawner.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace CF = game::Scripts::MiniGames::CollectFood;

namespace {

// Each test gets a new fixture from gtest, so the harness, the basket and the miss count start
// afresh. The tests call HandleObject themselves instead of waiting for a physics contact, which
// fixes the exact place and order of every catch.
class CollectFood : public ::testing::Test {
 protected:
  CF::BasketHandler* MakeBasket(CF::GameType type) {
    auto* g = GameObject::Create("Basket");
    g->transform()->set_position({0, -3, 0});
    g->AddComponent<BoxCollider2D>()->set_size({2, 0.5f});
    basket = g->AddComponent<CF::BasketHandler>();
    basket->_gameType = type;
    // Landing takes 0.2 s and dropping away 0.5 s. The waits in the tests are chosen around these
    // two times, so change them together.
    basket->_landingTransitionTime = 0.2f;
    basket->_landingEscapeTransitionTime = 0.5f;
    basket->OnLandingMissed.AddListener(basket, [this] { ++missed; });
    h.Step();
    return basket;
  }
  // Static, because the captureless prefab lambda in MakeSpawner calls it too. Gravity is zero, so
  // a piece stays where a test puts it until the code under test moves it. The sprite sits on a
  // child, not on the piece's root.
  static GameObject* MakePieceObject(const std::string& name) {
    auto* g = GameObject::Create(name);
    g->AddComponent<Rigidbody2D>()->set_gravityScale(0);
    g->AddComponent<BoxCollider2D>()->set_size({1, 0.3f});
    GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
    return g;
  }
  CF::SpawnedTopping* Piece(CF::Topping topping, Vector3 at) {
    auto* g = MakePieceObject("Piece");
    g->transform()->set_position(at);
    auto* t = g->AddComponent<CF::SpawnedTopping>();
    t->SetToppingValue(topping);
    return t;
  }
  test::Harness h;
  CF::BasketHandler* basket = nullptr;
  int missed = 0;
};

TEST_F(CollectFood, ABurgerStacksEachPieceByItsThicknessAndCatchesOnTop) {
  MakeBasket(CF::GameType::Burger);
  struct Catch {
    CF::Topping topping;
    float height;
  };
  // Heights are running totals: the patty adds 0.6, cheese and leaf 0.2 each, the burger top 0.5
  // and None nothing, so the last two rows both read 1.5.
  const Catch catches[] = {{CF::Topping::Patty, 0.6f}, {CF::Topping::Cheese, 0.8f}, {CF::Topping::Leaf, 1.0f},
                           {CF::Topping::BurgerTop, 1.5f}, {CF::Topping::None, 1.5f}};
  std::vector<Ref<CF::SpawnedTopping>> caught;
  for (const Catch& c : catches) {
    SCOPED_TRACE(static_cast<int>(c.topping));
    // Each piece starts 0.1 above the current catch line: the patty at -2.9, the cheese at -3 +
    // 0.6 + 0.1 = -2.3. The x of 0.3 is there so the later check can see the piece pulled to the
    // middle.
    CF::SpawnedTopping* p = Piece(c.topping, {0.3f, -3 + basket->_prevYOffsetValue + 0.1f, 0});
    basket->HandleObject(p->_collider.get());
    EXPECT_FLOAT_EQ(basket->_prevYOffsetValue, c.height);
    // The collider's offset rises with the stack, so the next contact happens at the top piece and
    // not at the basket.
    EXPECT_FLOAT_EQ(basket->GetComponent<BoxCollider2D>()->offset().y, c.height);
    EXPECT_EQ(p->transform()->parent(), basket->StorageContainer());
    EXPECT_FALSE(p->_collider->enabled()) << "a caught piece stops";
    // Held as a Ref, which turns false when its object is destroyed; the check after the reset
    // relies on that.
    caught.emplace_back(p);
  }
  // Caught again (a second contact): nothing changes.
  basket->HandleObject(caught[0]->_collider.get());
  // Counting the patty a second time would have given 2.1.
  EXPECT_FLOAT_EQ(basket->_prevYOffsetValue, 1.5f);
  // Longer than the 0.2 s landing, so the piece has reached its final place and scale.
  h.Advance(0.3);
  // The leaf rests at the total that includes its own thickness: 0.6 + 0.2 + 0.2.
  EXPECT_NEAR(caught[2]->transform()->localPosition().y, 1.0f, 1e-4f);
  EXPECT_NEAR(caught[2]->transform()->localPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(caught[2]->transform()->localScale().x, 0.75f, 1e-4f);
  EXPECT_EQ(missed, 0);

  basket->ResetGame();
  h.Step();
  EXPECT_FLOAT_EQ(basket->_prevYOffsetValue, 0);
  EXPECT_EQ(basket->GetComponent<BoxCollider2D>()->offset(), Vector2(0, 0));
  for (const Ref<CF::SpawnedTopping>& p : caught) EXPECT_FALSE(p) << "gone with the old storage";
}

TEST_F(CollectFood, APieceBelowTheTopOfTheStackIsMissedAndDropsAwayOnce) {
  MakeBasket(CF::GameType::Burger);
  // The patty lifts the catch line from -3 to -2.4. The cheese at -2.7 would be above an empty
  // basket, so it is the stack's height alone that makes it a miss.
  basket->HandleObject(Piece(CF::Topping::Patty, {0, -2.9f, 0})->_collider.get());
  CF::SpawnedTopping* low = Piece(CF::Topping::Cheese, {0.5f, -2.7f, 0});  // below -3 + 0.6
  // Taken before the drop, since the raw pointer may not be used once the piece is destroyed.
  Ref<GameObject> g(low->gameObject());
  basket->HandleObject(low->_collider.get());
  basket->HandleObject(low->_collider.get());
  EXPECT_EQ(missed, 1);
  EXPECT_FLOAT_EQ(basket->_prevYOffsetValue, 0.6f);
  // Halfway through the 0.5 s drop: the piece still exists but must have fallen more than 5 units,
  // below -7.7. The next 0.35 s carries it past the end.
  h.Advance(0.25);
  ASSERT_TRUE(g);
  EXPECT_LT(g->transform()->position().y, -2.7f - 5.0f) << "falling away";
  h.Advance(0.35);
  EXPECT_FALSE(g) << "destroyed at the end of the drop";
}

TEST_F(CollectFood, ASandwichTakesItsFixedPlacesThenTheMiddle) {
  MakeBasket(CF::GameType::Sandwich);
  // Two places for three pieces, so the third runs past the list: it logs the error once and goes
  // to the middle at (0, 0).
  basket->_fixedPositions = {{0, 0.2f}, {0.3f, 0.5f}};
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 3; ++i) {
    GameObject* g = MakePieceObject("Slice" + std::to_string(i));
    g->transform()->set_position({1, -2, 0});
    // These pieces carry no SpawnedTopping; a sandwich basket accepts a bare collider.
    basket->HandleObject(g->GetComponent<Collider2D>());
    pieces.push_back(g);
  }
  EXPECT_TRUE(h.LogContains("Error, index is out of bounds"));
  EXPECT_EQ(h.LogCount("Error, index is out of bounds"), 1);
  basket->HandleObject(pieces[0]->GetComponent<Collider2D>());
  // The counter moves for the third piece as well, although it found no place, hence 3 and not 2.
  EXPECT_EQ(basket->_fixedPositionCounter, 3) << "a piece already in the storage takes no second place";
  h.Advance(0.3);
  const Vector3 expected[] = {{0, 0.2f, 0}, {0.3f, 0.5f, 0}, {0, 0, 0}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(pieces[i]->transform()->localPosition().x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(pieces[i]->transform()->localPosition().y, expected[i].y, 1e-4f) << i;
  }
  GameObject* under = MakePieceObject("Under");
  // Half a unit below the basket's own height, so it is a miss and uses up no place.
  under->transform()->set_position({0, -3.5f, 0});
  basket->HandleObject(under->GetComponent<Collider2D>());
  EXPECT_EQ(missed, 1);
  basket->ResetGame();
  EXPECT_EQ(basket->_fixedPositionCounter, 0);
}

class CollectFoodSpawner : public CollectFood {
 protected:
  CF::ToppingsSpawner* MakeSpawner(CF::GameType type, int sprites) {
    auto* g = GameObject::Create("Spawner");
    // Kept inactive until every field is filled, so that the spawner's start-up finds its sprites,
    // spawn point and prefab in place.
    g->SetActive(false);
    g->AddComponent<game::MavoBase::GameUtils::Scripts::Counter>();
    spawner = g->AddComponent<CF::ToppingsSpawner>();
    spawner->_gameType = type;
    auto* point = GameObject::Create("Point", g->transform());
    point->transform()->set_position({2, 6, 0});
    spawner->spawnPoints.emplace_back(point->transform());
    for (int i = 0; i < sprites; ++i) {
      auto sprite = Sprite::Create(Texture2D::Create(1, 1), Rect(0, 0, 1, 1), {0.5f, 0.5f}, 100);
      sprite->set_name("sprite" + std::to_string(i));
      spawner->_toppingSprites.push_back(sprite);
    }
    spawner->_spawnObjectTemplate = Prefab("Piece", [] {
      GameObject* p = MakePieceObject("Piece");
      p->AddComponent<CF::SpawnedTopping>();
      return p;
    });
    // Equal ends take the chance out of the interval: one piece each second.
    spawner->SpawnIntervalRange = {1, 1};
    spawner->_innerToppingsScaleValue = 0.5f;
    g->SetActive(true);
    h.Step();
    return spawner;
  }
  // Callers must not rely on the order of the result; the burger test sorts by sorting order
  // before it compares.
  std::vector<CF::SpawnedTopping*> Pieces() const { return FindObjectsOfType<CF::SpawnedTopping>(); }
  CF::ToppingsSpawner* spawner = nullptr;
};

TEST_F(CollectFoodSpawner, BurgerPiecesComeInTurnUntilSpawningIsSwitchedOff) {
  MakeSpawner(CF::GameType::Burger, 3);
  spawner->SpawnToggle = true;
  spawner->InitializeSpawning();
  h.Advance(0.9);
  EXPECT_TRUE(Pieces().empty()) << "the first after an interval";
  // The clock now stands at 4.9 s, just short of a fifth piece at 5 s.
  h.Advance(4.0);  // four pieces at 1, 2, 3, 4 s
  std::vector<CF::SpawnedTopping*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 4u);
  // Kinds 1, 2, 0, 1 (the index moves first, reduced by the three sprites); drawn in turn.
  std::vector<std::pair<int, int>> seen;
  for (CF::SpawnedTopping* p : pieces) seen.push_back({p->_spriteRenderer->sortingOrder, static_cast<int>(p->GetTopping())});
  std::sort(seen.begin(), seen.end());
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 2}, {3, 0}, {4, 1}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(pieces[0]->transform()->parent(), spawner->transform());
  EXPECT_NEAR(pieces[0]->transform()->position().x, 2, 0.05f) << "at the spawn point";
  // Switched off with the next spawn 0.1 s away: that turn yields no piece and ends the chain.
  spawner->SpawnToggle = false;
  h.Advance(3.0);
  EXPECT_EQ(Pieces().size(), 4u) << "no piece and no further spawns once off";
  spawner->SpawnToggle = true;
  h.Advance(3.0);
  EXPECT_EQ(Pieces().size(), 4u) << "the chain stopped; only InitializeSpawning starts it again";
}

TEST_F(CollectFoodSpawner, SandwichPiecesFollowTheIndexSceneDataMovesAndInnerOnesAreScaled) {
  MakeSpawner(CF::GameType::Sandwich, 20);
  spawner->SpawnToggle = true;
  struct Case {
    int index;
    float scale;
  };
  // With 20 sprites, 1 and 17 are inner pieces at half scale while 0 and 18 keep full size. Index
  // 21 reduces to 1 before the scale is chosen, so it is scaled too.
  for (const Case& c : {Case{0, 1.0f}, Case{1, 0.5f}, Case{17, 0.5f}, Case{18, 1.0f}, Case{21, 0.5f}}) {
    SCOPED_TRACE(c.index);
    spawner->_currentSpriteIndex = c.index;
    spawner->SpawnObject();
    spawner->SpawnToggle = false;  // no chain in between
    h.Step();
    std::vector<CF::SpawnedTopping*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->_spriteRenderer->sprite()->name(), "sprite" + std::to_string(c.index % 20));
    EXPECT_NEAR(pieces[0]->transform()->localScale().x, c.scale, 1e-5f);
    EXPECT_EQ(spawner->_currentSpriteIndex, c.index) << "unchanged by a spawn";
    // Removed before the next case, which expects to find exactly one piece.
    pieces[0]->Destroy();
    spawner->SpawnToggle = true;
    h.Step();
  }
  spawner->ResetGame();
  EXPECT_EQ(spawner->_currentSpriteIndex, 0);
}

TEST_F(CollectFoodSpawner, TheFinalPieceClosesTheStackThenSpawningEnds) {
  MakeBasket(CF::GameType::Burger);
  basket->HandleObject(Piece(CF::Topping::Patty, {0, -2.9f, 0})->_collider.get());
  auto* top = GameObject::Create("Top", basket->transform());
  top->transform()->set_localPosition({0, 8, 0});
  GameObject::Create("Picture", top->transform())->AddComponent<SpriteRenderer>();
  auto* g = GameObject::Create("Spawner");
  // Built by hand because MakeSpawner activates its spawner before the final topping and the
  // basket could be set.
  g->SetActive(false);
  spawner = g->AddComponent<CF::ToppingsSpawner>();
  spawner->_gameType = CF::GameType::Burger;
  spawner->_finalTopping = top->transform();
  spawner->_basket = basket;
  // The final piece is drawn one above this index, which gives the sorting order 5 checked below.
  spawner->_currentSpriteIndex = 4;
  int ended = 0;
  spawner->OnSpawningEnd.AddListener(spawner, [&] { ++ended; });
  g->SetActive(true);
  h.Step();
  spawner->SpawnFinalObject();
  h.Advance(0.5);
  EXPECT_EQ(ended, 0);
  h.Advance(0.35);
  EXPECT_EQ(ended, 1);
  // The patty's 0.6 plus the burger top's 0.5.
  EXPECT_NEAR(top->transform()->localPosition().y, 1.1f, 1e-4f);
  EXPECT_EQ(top->GetComponentInChildren<SpriteRenderer>()->sortingOrder, 5) << "drawn over the stack";
  spawner->ResetGame();
  // The reset puts the top back at the height it had before it came down, ready for another round.
  EXPECT_NEAR(top->transform()->localPosition().y, 8.0f, 1e-4f);
}

TEST_F(CollectFood, TheProgressBarCompletesOnceWhenTheLastCatchIsCounted) {
  auto* g = GameObject::Create("Bar");
  auto* bar = g->AddComponent<CF::ProgressBarHandler>();
  bar->_colliderCount = 3;
  int collected = 0;
  bar->OnToppingsCollected.AddListener(bar, [&] { ++collected; });
  h.Step();
  bar->IncreaseCount();
  bar->IncreaseCount();
  h.Step();
  EXPECT_EQ(collected, 0);
  EXPECT_NEAR(bar->Progress(), 2.0f / 3.0f, 1e-5f);
  bar->IncreaseCount();
  h.Step();
  EXPECT_EQ(collected, 1);
  // A fourth count goes past the total of 3 and must not raise the event again.
  bar->IncreaseCount();
  h.Step(3);
  EXPECT_EQ(collected, 1) << "once per enabling";
  g->SetActive(false);
  g->SetActive(true);
  // Read without a step in between: enabling the bar clears the count at once and lets it complete
  // again.
  EXPECT_EQ(bar->Count(), 0);
  for (int i = 0; i < 3; ++i) bar->IncreaseCount();
  h.Step();
  EXPECT_EQ(collected, 2);
}

}  // namespace
