// The food belt: which dish a spawn brings, a wished dish eaten and the next customer, a dish
// refused and falling away, the tapped customer's joke, and a long stretch of play that leaves
// the number of objects and tweens where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "games/open_ended/FoodGame.h"
#include "engine/tween/tween.h"
#include "tests/games/open_ended/fixture.h"

using namespace engine;
namespace F = game::DarazerIzod::OpenEndedGames::FoodGame::Scripts;
using F::FoodGameCharacter;
using F::FoodGameItem;
using F::FoodGameManager;

namespace {

// Plays in the loaded scene with both customers already waiting. Dishes are reused: a free one
// sits in _allFoods, one on the belt in _foodsInUse, and the tests steer and check the game
// through these two sets.
class FoodBelt : public openended::GameFixture {
 protected:
  void SetUp() override {
    Load("FoodBelt");
    manager = FindObjectOfType<FoodGameManager>();
    // The conditional yields the member itself, so each customer is stored in the pointer for its
    // side.
    for (auto* c : FindObjectsOfType<FoodGameCharacter>()) (c->_isOnLeft ? left : right) = c;
    ASSERT_TRUE(manager && left && right);
    ASSERT_TRUE(h.StepUntil([&] { return left->Accepting() && right->Accepting(); }, 3)) << "both customers come";
  }
  // Gives the position in _allFoodsList, the same numbering that _requiredFoodsIndex uses, or -1
  // for a dish not in the list.
  int IndexOf(GameObject* dish) const {
    for (size_t i = 0; i < manager->_allFoodsList.size(); ++i)
      if (manager->_allFoodsList[i].get() == dish) return static_cast<int>(i);
    return -1;
  }
  // A customer's wish is the tag on its container. The first dish with an equal tag is returned,
  // or null if there is none.
  GameObject* DishOf(const std::string& tag) const {
    for (auto& d : manager->_allFoodsList)
      if (d->GetComponent<game::MavoBase::GameUtils::Scripts::Draggable>()->tagToCompare == tag) return d.get();
    return nullptr;
  }
  // Puts `dish` on the belt in view, whatever it was doing.
  void OnBeltInView(GameObject* dish) {
    // Repeats by hand what a spawn does: the dish changes sets, wakes, and is announced with its
    // place. Without the change of sets it would count as free while on the belt. A dish already
    // active stays where it is.
    if (!dish->activeSelf()) {
      manager->_allFoods.erase(dish);
      manager->_foodsInUse.insert(dish);
      dish->SetActive(true);
      FoodGameManager::OnObjectSpawned.Invoke(dish, {3.0f, manager->_foodSpawnPoint->localPosition().y, 0});
    }
    h.Advance(0.5);
  }
  Vector3 Reach(FoodGameCharacter* c) const { return c->transform()->position() + Vector3(0, 0.9f, 0); }
  FoodGameManager* manager = nullptr;
  FoodGameCharacter* left = nullptr;
  FoodGameCharacter* right = nullptr;
};

TEST_F(FoodBelt, ADueSpawnBringsAWishAndTheOtherWishWhenOneIsAway) {
  // The belt's own spawning must stop, or dishes would come between the calls made here.
  manager->StopAllCoroutines();
  for (auto& d : manager->_allFoodsList)
    if (d->activeSelf()) manager->DespawnObject(d.get());
  // With a limit of 0 each spawn is due to bring a wish, as long as a wished dish is free.
  manager->_requiredFoodSpawnCounter = 0;
  manager->_requiredFoodsIndex = {2, 5};
  std::set<int> spawned;
  for (int i = 0; i < 2; ++i) {
    manager->SpawnFood();
    ASSERT_TRUE(manager->_spawnedFood);
    // Had the same dish come twice, the set would hold one index and not two.
    spawned.insert(IndexOf(manager->_spawnedFood.get()));
  }
  EXPECT_EQ(spawned, (std::set<int>{2, 5})) << "with one wish on the belt the other one comes";
  manager->SpawnFood();
  int third = IndexOf(manager->_spawnedFood.get());
  EXPECT_TRUE(third != 2 && third != 5 && third >= 0) << "both away: a random dish";

  // Random spawns: at most the counter's number pass without a wish.
  manager->_requiredFoodSpawnCounter = 2;
  // The count stands at the limit of 2, so the next spawn may not be random. Bringing the wish
  // sets the count back to 0.
  manager->_spawnCounter = 2;
  for (auto& d : manager->_allFoodsList)
    if (d->activeSelf()) manager->DespawnObject(d.get());
  manager->SpawnFood();
  int forced = IndexOf(manager->_spawnedFood.get());
  EXPECT_TRUE(forced == 2 || forced == 5);
  EXPECT_EQ(manager->_spawnCounter, 0);

  // Every dish away: a tick brings nothing.
  while (!manager->_allFoods.empty()) manager->SpawnFood();
  // Emptied first, because the last dish spawned would otherwise still be there and look like a
  // new one.
  manager->_spawnedFood = nullptr;
  manager->SpawnFood();
  EXPECT_FALSE(manager->_spawnedFood);
  EXPECT_EQ(manager->_foodsInUse.size(), manager->_allFoodsList.size());
}

TEST_F(FoodBelt, TheWishedDishIsEatenAndAnotherCustomerComesWithAWish) {
  GameObject* dish = DishOf(left->_container->tagToCompare);
  ASSERT_NE(dish, nullptr);
  OnBeltInView(dish);
  // Remembered so that the next customer can be told from this one coming back.
  int before = left->_activeCharacter;
  DragTo(dish->transform()->position(), Reach(left));
  EXPECT_FALSE(left->Accepting()) << "one dish at a time";
  bool fed = false;
  ASSERT_TRUE(h.StepUntil([&] {
    // Which of the two states plays depends on the dish. The state passes, so it is looked for at
    // each step, and the animator is checked for null before it is asked.
    fed = fed || (left->CurrentAnimator() && (left->CurrentAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Eating") ||
                                              left->CurrentAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Drinking")));
    return fed;
  }, 3));
  // Both conditions are needed: a new character may be chosen before it is ready to take a dish.
  ASSERT_TRUE(h.StepUntil([&] { return left->_activeCharacter != before && left->Accepting(); }, 10))
      << "a different customer comes";
  EXPECT_FALSE(left->_container->tagToCompare.empty()) << "with a wish";
  EXPECT_TRUE(h.StepUntil([&] { return !dish->activeSelf() && manager->_allFoods.count(dish); }, 5)) << "the dish retires";
}

TEST_F(FoodBelt, ARefusedDishFallsAwayAndTheCustomerWhoWantedItIsSad) {
  const std::string wanted = left->_container->tagToCompare;
  // Both customers may wish for the same dish, and then the right one would accept it. Changing
  // its tag makes the refusal certain.
  if (right->_container->tagToCompare == wanted) right->_container->tagToCompare = "SomethingElse";
  GameObject* dish = DishOf(wanted);
  OnBeltInView(dish);
  DragTo(dish->transform()->position(), Reach(right));
  auto* body = dish->GetComponent<Rigidbody2D>();
  EXPECT_FALSE(body->isKinematic()) << "it falls";
  EXPECT_TRUE(right->Accepting()) << "the other customer still waits";
  h.Step(3);
  EXPECT_TRUE(left->CurrentAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Sad"));
  float y = dish->transform()->position().y;
  h.Advance(1.0);
  EXPECT_LT(dish->transform()->position().y, y - 1.0f);
  ASSERT_TRUE(h.StepUntil([&] { return manager->_allFoods.count(dish) > 0; }, 6)) << "out of view, it retires";
  // A refused dish is made non-kinematic to fall. Left that way, it would drop again on its next
  // turn on the belt.
  EXPECT_TRUE(body->isKinematic()) << "ready for the belt again";
}

TEST_F(FoodBelt, ATappedCustomerJokesAndThenWaitsAgain) {
  // The tap lands 1.7 above the customer's origin, higher than the point where dishes are dropped.
  TapAt(Reach(left) + Vector3(0, 0.8f, 0));
  EXPECT_FALSE(left->Accepting());
  h.Step(2);
  EXPECT_TRUE(left->CurrentAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Funny"));
  EXPECT_TRUE(h.StepUntil([&] { return left->Accepting(); }, 3));
}

TEST_F(FoodBelt, PlayingOnGrowsNothing) {
  auto count = [] { return FindObjectsOfType<Transform>(true).size(); };
  // The baseline is taken after 8 seconds of play, so objects and tweens made at the start are
  // already counted.
  h.Advance(8);
  size_t objects = count();
  int tweens = tween::ActiveCount();
  // A few customers fed on the way.
  for (int round = 0; round < 3; ++round) {
    FoodGameCharacter* c = round % 2 ? right : left;
    // A customer not ready in time costs a round, not the test; what matters here is the counts at
    // the end.
    if (!h.StepUntil([&] { return c->Accepting(); }, 10)) continue;
    GameObject* dish = DishOf(c->_container->tagToCompare);
    // An active dish that has not been seen yet is out of the finger's reach, so this round is
    // left out.
    if (dish->activeSelf() && !dish->GetComponent<FoodGameItem>()->Seen()) continue;
    OnBeltInView(dish);
    DragTo(dish->transform()->position(), Reach(c));
    h.Advance(5);
  }
  h.Advance(8);
  EXPECT_LE(count(), objects);
  // The number of running tweens swings with the moment it is read, so a few more are allowed; a
  // leak over the whole stretch would go past 4.
  EXPECT_LE(tween::ActiveCount(), tweens + 4);
  // A dish lost from both sets, or held in both, would change this sum.
  EXPECT_EQ(manager->_allFoods.size() + manager->_foodsInUse.size(), manager->_allFoodsList.size());
}

}  // namespace
