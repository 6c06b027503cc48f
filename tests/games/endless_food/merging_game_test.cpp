// The merging game: its grid, the spawn, what a drop does (merge, refusal, a new place), the
// level a re-placed object takes and the completion of a level in endless mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/endless_food/MergingGame.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "tests/games/endless_food/endless_fixture.h"

using namespace engine;
namespace MG = game::DarazerIzod::EndlessMiniGames::MergingGame::Scripts;
using MG::MergeObject;
using MG::MergeObjectSpawner;
using MG::MergingGameManager;
using game::MavoBase::GameUtils::Scripts::Draggable;

namespace {

// The spawn points, the points in use, the object dictionary and the levels are static members of
// the game's classes, so the tests reach them by class name. Only the manager found in the loaded
// scene is kept here.
class Merging : public EndlessScene {
 protected:
  void SetUp() override {
    Load("MergingGame");
    m = Find<MergingGameManager>();
    ASSERT_NE(m, nullptr);
    h.Advance(0.5);
  }
  // Names count from 1 while the dictionary counts from 0, so Object(5) is the entry
  // MergeObjectsDictionary[4]. Gives null when no object has that name, which the tests assert on
  // before use.
  MergeObject* Object(int k) {
    auto* g = GameObject::Find("MergeObject" + std::to_string(k));
    return g ? g->GetComponent<MergeObject>() : nullptr;
  }
  // A finger takes the object, carries it to `to` and lets go.
  void DropAt(MergeObject* o, Vector3 to) {
    // The drag events are raised by hand, so no pointer position is involved and only the object's
    // own position decides what it lands on. The step between the move and the release gives the
    // game one frame with the object at its new place.
    auto* d = o->_draggable.get();
    d->onPointerDownEvent.Invoke();
    o->transform()->set_position(to);
    h.Step();
    d->onPointerUpEvent.Invoke();
  }
  bool InUse(Transform* point) {
    auto& used = MergeObjectSpawner::SpawnPointsInUse;
    return std::any_of(used.begin(), used.end(), [&](const Ref<Transform>& u) { return u.get() == point; });
  }
  MergingGameManager* m = nullptr;
};

// 1280 by 720 gives six columns of three, 18 points. Their names run column:row from 1, so 6:3 is
// the last point and 7:1 would open a seventh column.
TEST_F(Merging, ASixteenByNineScreenGetsSixColumnsOfThreeAndOneObjectPerLevel) {
  EXPECT_EQ(MergeObjectSpawner::SpawnPoints.size(), 18u);
  EXPECT_NE(GameObject::Find("SpawnPoint 6:3"), nullptr);
  EXPECT_EQ(GameObject::Find("SpawnPoint 7:1"), nullptr);
  EXPECT_EQ(MergingGameManager::MaxLevel, 6);
  auto& map = MergeObjectSpawner::MergeObjectsDictionary;
  // Seven objects for the levels 0 to 6. The first four start at level 0, so a merge is possible
  // at once; the other three are only checked against the range 1 to 5.
  ASSERT_EQ(map.size(), 7u);
  for (size_t k = 0; k < map.size(); ++k) {
    const int level = map[k].second;
    if (k < 4)
      EXPECT_EQ(level, 0) << k;
    else
      EXPECT_TRUE(level >= 1 && level <= 5) << k << ": " << level;
    // An object's level is held in three places that must agree: the dictionary entry, the object
    // itself and, as text, the tag its draggable compares.
    EXPECT_EQ(map[k].first->Level(), level);
    EXPECT_EQ(map[k].first->_draggable->tagToCompare, std::to_string(level));
  }
  EXPECT_EQ(MergeObjectSpawner::SpawnPointsInUse.size(), 7u);
  EXPECT_TRUE(m->TutorialOn());
  EXPECT_TRUE(m->_handTransform->gameObject()->activeSelf()) << "the hand shows the first merge";
}

// Objects 1 and 2 are among the four that start at level 0, so this drop is a match whatever
// levels the rest took.
TEST_F(Merging, SameLevelsMergeTheTargetGrowsAndTheDraggedOneComesBackElsewhere) {
  MergeObject *a = Object(1), *b = Object(2);
  ASSERT_TRUE(a && b);
  // Read before the drop, because the merge gives the dragged object a new parent.
  Transform* aHome = a->transform()->parent();
  DropAt(a, b->transform()->position());
  EXPECT_FALSE(a->Mergeable());
  EXPECT_FALSE(b->Mergeable()) << "neither can be taken while they merge";
  EXPECT_FALSE(m->TutorialOn());
  // The current level rises at the drop itself, while the target's own level is read only after
  // the merge has had its second.
  EXPECT_EQ(MergingGameManager::CurrentLevel, 1);
  h.Advance(1.0);
  EXPECT_EQ(b->Level(), 1);
  EXPECT_TRUE(b->Mergeable());
  EXPECT_TRUE(a->Mergeable());
  EXPECT_NE(a->transform()->parent(), aHome) << "the dragged one went to another free point";
  EXPECT_FALSE(InUse(aHome));
  EXPECT_TRUE(InUse(a->transform()->parent()));
  EXPECT_NEAR(a->transform()->localScale().x, 1.0f, 1e-3);
  EXPECT_FALSE(m->_handTransform->gameObject()->activeSelf()) << "the first merge ends the tutorial";
}

TEST_F(Merging, ADropOnAnotherLevelGoesBackAndOneOnTheTableTakesTheNearestFreePoint) {
  // Object 5 is the first one dealt a level from 1 to 5, so it can never match object 1 at level
  // 0.
  MergeObject *a = Object(1), *other = Object(5);
  ASSERT_TRUE(a && other);
  int wrong = 0;
  // The event belongs to the class and not to one object, and the handler writes to a local of
  // this test. The token is kept so that it can be removed before that local is gone.
  auto token = MergeObject::OnIncorrectMatch.Add(m, [&] { ++wrong; });
  const Vector3 home = a->transform()->position();
  DropAt(a, other->transform()->position());
  EXPECT_EQ(wrong, 1);
  h.Advance(1.0);
  EXPECT_LT(Vec3::Distance(a->transform()->position(), home), 1e-3f);
  EXPECT_EQ(other->Level(), MergeObjectSpawner::MergeObjectsDictionary[4].second) << "nothing merged";
  MergeObject::OnIncorrectMatch.Remove(token);

  // A free point far from everything: the object stays where it was let go.
  Transform* free = nullptr;
  // With 7 of 18 points taken there are free ones left; the loop does not stop at the first, so it
  // ends with the last free point in the list.
  for (auto& p : MergeObjectSpawner::SpawnPoints)
    if (!InUse(p.get())) free = p.get();
  ASSERT_NE(free, nullptr);
  Transform* oldPoint = a->transform()->parent();
  // Slightly off the point, about 0.22 units away, so the checks can tell taking the point as
  // parent from snapping to its position.
  const Vector3 at = free->position() + Vector3(0.2f, 0.1f, 0);
  DropAt(a, at);
  EXPECT_EQ(a->transform()->parent(), free);
  EXPECT_FALSE(InUse(oldPoint));
  EXPECT_TRUE(InUse(free));
  h.Advance(1.0);
  EXPECT_LT(Vec3::Distance(a->transform()->position(), at), 1e-3f);
}

TEST_F(Merging, ATapThatDoesNotMoveOnlyLiftsTheObjectInTheDrawingOrder) {
  MergeObject* a = Object(3);
  ASSERT_NE(a, nullptr);
  const int before = a->_spriteRendererGroup->SortingOrder();
  const Vector3 at = a->transform()->position();
  DropAt(a, at);
  // Waits just past the draggable's reset time, so the checks see the object at rest: the lift in
  // the drawing order has to outlast the reset.
  h.Advance(a->_draggable->resetDuration + 0.1);
  EXPECT_EQ(a->_spriteRendererGroup->SortingOrder(), before + 199);
  EXPECT_EQ(a->Level(), 0);
  EXPECT_EQ(a->transform()->position(), at);
}

TEST_F(Merging, AReplacedObjectPairsUpWithTheOthersWhenAllTheirLevelsDiffer) {
  auto& map = MergeObjectSpawner::MergeObjectsDictionary;
  ASSERT_EQ(map.size(), 7u);
  // The mover is entry 0, so the six other levels of a case go into entries 1 to 6. Only the
  // dictionary is overwritten; the objects keep the levels they had.
  MergeObject* mover = map[0].first.get();
  struct Case {
    std::vector<int> others;
    std::vector<int> allowed;
  };
  // When the six others all differ, the drawn level must equal one of theirs. In the second case
  // nobody holds 5, so 5 is not allowed; in the third the two 2s already pair up, and with the
  // current level at 1 only 0 or 1 may come.
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {{0, 2, 4, 1, 3, 6}, {0, 1, 2, 3, 4, 6}},
      // A pair among the others already: any level up to the current one.
      {{2, 2, 3, 4, 5, 6}, {0, 1}},
  };
  MergingGameManager::CurrentLevel = 1;
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.others.size(); ++i) map[i + 1].second = c.others[i];
    // The level is drawn at random, so each case is repeated. The check is that no forbidden level
    // turns up, not that every allowed one does.
    for (int draw = 0; draw < 40; ++draw) {
      const int level = MergeObjectSpawner::GetRandomLevel(mover);
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), level), c.allowed.end()) << level;
    }
  }
}

TEST_F(Merging, TwoOfTheTopLevelCompleteTheLevelAndTheEndlessGameStartsAgain) {
  MergeObject *a = Object(1), *b = Object(2);
  a->SetupObject(MergingGameManager::MaxLevel);
  b->SetupObject(MergingGameManager::MaxLevel);
  // Set away from 0 so that the 0 read at the end shows the restart has reset it.
  MergingGameManager::CurrentLevel = 5;
  int completed = 0;
  m->GameComplete.AddListener(m, [&] { ++completed; });
  DropAt(a, b->transform()->position());
  EXPECT_EQ(m->LevelsCompleted(), 1);
  h.Advance(0.5);
  // Half a second after the drop all objects are hidden and the merged pair is back at level 0;
  // two seconds after it they are all shown again.
  for (auto& [o, level] : MergeObjectSpawner::MergeObjectsDictionary) EXPECT_FALSE(o->gameObject()->activeSelf());
  EXPECT_EQ(a->Level(), 0);
  EXPECT_EQ(b->Level(), 0);
  h.Advance(1.5);
  EXPECT_EQ(completed, 0) << "endless: no end";
  for (auto& [o, level] : MergeObjectSpawner::MergeObjectsDictionary) EXPECT_TRUE(o->gameObject()->activeSelf());
  EXPECT_EQ(MergingGameManager::CurrentLevel, 0);
  EXPECT_TRUE(a->Mergeable());
}

}  // namespace
