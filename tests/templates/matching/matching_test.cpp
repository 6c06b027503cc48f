// The line-matching game played with a finger: two pairs of boxes, the right column in the
// other order than the left one.
#include <gtest/gtest.h>

#include <set>

#include "minigame/MiniGame.h"
#include "templates/matching/MatchingGameBox.h"
#include "templates/matching/MatchingGameType1To1.h"
#include "templates/matching/MatchingGameTypeSame.h"
#include "templates/matching/MatchingMiniGame.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/core/application.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/screen.h"
#include "engine/testing/main_camera.h"

using namespace engine;
namespace M = game::MavoBase::GameTemplates::Matching::Scripts;
using game::MavoBase::Core::Scripts::MiniGame;
using game::MavoBase::GameUtils::Scripts::SpriteRendererGroup;

namespace {

// The choices BuildBoard reads when the scene is loaded. Tests set them with designated
// initialisers, which must follow the order of these declarations.
struct Board {
  bool miniGame = true;
  bool init = true;  // the sequence starts the mini-game at once
  int pairs = 2;
  std::vector<std::string> same = {"food.pizza", "food.cake"};
  std::vector<std::string> first, second;  // one-to-one when set
};
// A scene builder receives only the Scene, so a test's choices reach it through this global. It
// has to be filled before LoadScene runs.
Board g_setup;

GameObject* Line() {
  auto* g = GameObject::Create("Connector");
  // Two points: index 0 is the end that stays at the box, index 1 the end that follows the finger.
  g->AddComponent<LineRenderer>()->set_positionCount(2);
  return g;
}

void BuildBoard(Scene&) {
  Screen::SetResolution(1280, 720);
  auto* cam = engine::test::MainCamera();
  // The raycaster on the camera, the EventSystem and the colliders belong together: without any
  // one of them a press would not reach a box.
  cam->gameObject()->AddComponent<Physics2DRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  // Something to land on that is no box.
  auto* table = GameObject::Create("Table");
  table->AddComponent<BoxCollider2D>()->set_size({1, 1});
  table->transform()->set_position({0, -4, 0});

  auto* g = GameObject::Create("Matching");
  // Kept inactive until the boxes, columns and sprite paths are set, because the manager needs
  // them all when it starts.
  g->SetActive(false);
  if (g_setup.miniGame) g->AddComponent<MiniGame>();
  auto* manager = g->AddComponent<M::MatchingMiniGame>();
  manager->connectorTemplate = Prefab("Connector", &Line);
  // side puts the connector point one unit towards the other column: x -3 for a left box at -4, x
  // 3 for a right box at 4.
  auto box = [&](std::string name, Vector2 at, float side) {
    auto* b = GameObject::Create(name, g->transform());
    b->transform()->set_position({at, 0});
    b->AddComponent<BoxCollider2D>()->set_size({2, 1.5f});
    auto* point = GameObject::Create("Point", b->transform());
    point->transform()->set_localPosition({side, 0, 0});
    auto* mb = b->AddComponent<M::MatchingGameBox>();
    mb->connectorTransform = point->transform();
    mb->spriteRenderer = b->AddComponent<SpriteRenderer>();
    b->AddComponent<SpriteRendererGroup>()->spriteRenderers = {mb->spriteRenderer.get()};
    return b;
  };
  for (int i = 0; i < g_setup.pairs; ++i) {
    // With two pairs L0 is at y 2 and L1 at -0.5, while R0 is at -0.5 and R1 at 2. Partners
    // therefore never share a row here, and a line must cross the board to join them.
    float y = 2.0f - 2.5f * static_cast<float>(i);
    manager->leftColumnTransforms.emplace_back(box("L" + std::to_string(i), {-4, y}, 1));
    // Right box i stands in the row of left box (pairs - 1 - i).
    manager->rightColumnTransforms.emplace_back(box("R" + std::to_string(i), {4, 2.0f - 2.5f * static_cast<float>(g_setup.pairs - 1 - i)}, -1));
  }
  // Exactly one game type is added. A non-empty first list selects one-to-one pictures; otherwise
  // both boxes of a pair share an address from same.
  if (g_setup.first.empty()) {
    g->AddComponent<M::MatchingGameTypeSame>()->spritePaths = g_setup.same;
  } else {
    auto* l = g->AddComponent<M::MatchingGameType1To1>();
    l->spritePaths1 = g_setup.first;
    l->spritePaths2 = g_setup.second;
  }
  g->SetActive(true);
}

class LineMatching : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets path is global to the process, so the old one is kept here and put back in
    // TearDown for the tests that follow.
    oldAssets_ = Application::assetsPath();
    Application::SetAssetsPath(COOKING_ASSETS_DIR);
    g_setup = {};
    // Registration outlasts a single test, so it is done only the first time.
    if (!SceneManager::IsRegistered("LineMatchingBoard")) SceneManager::RegisterScene("LineMatchingBoard", -1, BuildBoard);
  }
  void TearDown() override { Application::SetAssetsPath(oldAssets_); }

  void Start(Board s = {}) {
    g_setup = std::move(s);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(h.LoadScene("LineMatchingBoard"));
    auto* m = Manager();
    // Without a MiniGame component, or with init off, nobody starts the game here, and the test
    // decides what happens next.
    if (auto* mg = m->GetComponent<MiniGame>(); mg && g_setup.init) mg->InitGame();
    m->correctPairMatchedEvent.AddListener(m, [this] { ++correct; });
    m->wrongPairMatchedEvent.AddListener(m, [this] { ++wrong; });
    m->allPairsMatchedEvent.AddListener(m, [this] { ++all; });
    // The wait is bounded and its result is not checked, because one test expects the loading
    // never to finish.
    h.StepUntil([m] { return m->AllDataLoaded; }, 2);
  }
  M::MatchingMiniGame* Manager() { return GameObject::Find("Matching")->GetComponent<M::MatchingMiniGame>(); }
  M::MatchingGameBox* Box(const std::string& n) { return GameObject::Find(n)->GetComponent<M::MatchingGameBox>(); }
  Vector3 At(const std::string& n) { return GameObject::Find(n)->transform()->position(); }
  // Lines are looked up below the manager, so the count covers the kept ones as well as one being
  // drawn or pulled back.
  std::vector<LineRenderer*> Lines() { return Manager()->GetComponentsInChildren<LineRenderer>(); }
  void Join(const std::string& from, Vector3 to) { finger.DragWorld(At(from), to, 6); }

  test::Harness h;
  // Built from h, so it must stay declared after it.
  test::Pointer finger{h};
  std::string oldAssets_;
  int correct = 0, wrong = 0, all = 0;
};

TEST_F(LineMatching, ARightPairKeepsItsLineBetweenTheConnectorsAndLocksBothBoxes) {
  Start();
  EXPECT_EQ(Box("L0")->id, "0");
  // Ids follow the index in the column, not the row on screen: R0 stands lower than L0 and is
  // still its partner.
  EXPECT_EQ(Box("R0")->id, "0");
  EXPECT_EQ(Box("L1")->id, "1");
  Join("L0", At("R0"));
  EXPECT_EQ(correct, 1);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(all, 0);
  EXPECT_TRUE(h.LogContains("Found matching connector"));
  EXPECT_FALSE(Box("L0")->_isEnabled);
  EXPECT_FALSE(Box("R0")->_isEnabled);
  // Thirty frames are far more than a wrong line takes to vanish, so a line still there has been
  // kept.
  h.Step(30);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]->GetPosition(0), Box("L0")->connectorTransform->position());
  // The finger was released on the middle of R0, but the line ends on its connector point, one
  // unit nearer to the left column.
  EXPECT_EQ(Lines()[0]->GetPosition(1), Box("R0")->connectorTransform->position());
  EXPECT_TRUE(Manager()->SelectedConnectorId.empty());

  // A joined box takes no more presses.
  Join("R0", At("L1"));
  // L1 is still free, so it is the lock on R0 that prevents a second line.
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(wrong, 0);
}

struct WrongRelease {
  const char* name;
  const char* onto;  // a box, or "" for the table / "-" for empty space
  // Whether the release is expected to log a mismatch. Only another box does that; the own box,
  // the table and empty space are counted as wrong without the message.
  bool otherBoxAnswers;
};
// GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const WrongRelease& w, std::ostream* os) { *os << w.name; }

class WrongLine : public LineMatching, public ::testing::WithParamInterface<WrongRelease> {};

TEST_P(WrongLine, CountsAsWrongAndPullsTheLineBackInTwelveStepsThenRemovesIt) {
  Start();
  const WrongRelease& w = GetParam();
  std::string onto = w.onto;
  // A spot of the box away from its middle, so that even its own box sees the line move.
  Vector3 to = onto == "-" ? Vector3{0, 1, 0} : onto.empty() ? At("Table") : At(onto) + Vector3{0.6f, 0.4f, 0};
  // The stroke is made by hand instead of with Join, because the line has to be examined between
  // the last move and the release.
  finger.PressAt(At("L0"));
  for (int i = 1; i <= 6; ++i) finger.MoveTo(At("L0") + (to - At("L0")) * (static_cast<float>(i) / 6));
  ASSERT_EQ(Lines().size(), 1u);
  LineRenderer* line = Lines()[0];
  // Both ends are read before the release, which already moves the loose one.
  Vector3 a = line->GetPosition(0);
  Vector3 b = line->GetPosition(1);
  EXPECT_NEAR(b.x, to.x, 0.01f) << "the line's end follows the finger";
  EXPECT_EQ(b.z, 0);
  finger.ReleaseAt(to);
  EXPECT_EQ(wrong, 1);
  EXPECT_EQ(correct, 0);
  EXPECT_EQ(h.LogCount("Found non-matching connector"), w.otherBoxAnswers ? 1 : 0);
  EXPECT_TRUE(Box("L0")->_isEnabled);
  // The release frame took the first step back.
  Vector3 first = b + (a - b) * 0.09f;
  EXPECT_NEAR(line->GetPosition(1).x, first.x, 1e-3f);
  // The release frame and these eleven make twelve steps. Twelve times 0.09 is 1.08, enough for
  // the whole way, where eleven would reach only 0.99.
  h.Step(11);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_NEAR(line->GetPosition(1).x, a.x, 1e-4f);
  EXPECT_NEAR(line->GetPosition(1).y, a.y, 1e-4f);
  // The line object is destroyed within these frames, so the pointer to it must not be used after
  // this.
  h.Step(2);
  EXPECT_TRUE(Lines().empty());
}

// The names become part of the test names, so they may hold only letters and digits and must
// differ from one another.
INSTANTIATE_TEST_SUITE_P(Releases, WrongLine,
                         ::testing::Values(WrongRelease{"OnAnotherPairsBox", "R1", true},
                                           WrongRelease{"OnTheSameColumnsBox", "L1", true},
                                           WrongRelease{"OnItsOwnBox", "L0", false},
                                           WrongRelease{"OnSomethingElse", "", false},
                                           WrongRelease{"OnEmptySpace", "-", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineMatching, HiddenUntilStartedThenTheLastPairEndsTheMiniGameASecondLater) {
  Start({.init = false});
  auto* group = GameObject::Find("L0")->GetComponent<SpriteRendererGroup>();
  // Longer than the pause and the fade together, so a game that had started by itself would be
  // visible by now.
  h.Advance(3);
  EXPECT_EQ(group->Alpha(), 0) << "loaded, but the sequence has not started it";
  Manager()->GetComponent<MiniGame>()->InitGame();
  h.Advance(0.9);
  EXPECT_EQ(group->Alpha(), 0) << "a second's pause before the fade";
  // This makes 2.2 s since the start: the pause of one second and then a fade that has to be over
  // within the remaining 1.2 s.
  h.Advance(1.3);
  EXPECT_FLOAT_EQ(group->Alpha(), 1);

  Join("L1", At("R1"));
  // From the right column to the left one is as good.
  Join("R0", At("L0"));
  EXPECT_EQ(correct, 2);
  EXPECT_EQ(all, 1);
  EXPECT_TRUE(h.LogContains("All pairs matched"));
  // The checks at 0.9 s and 1.1 s enclose the one-second delay between the last pair and the end.
  h.Advance(0.9);
  EXPECT_FALSE(h.LogContains("Game Ended: Matching"));
  h.Advance(0.2);
  EXPECT_EQ(h.LogCount("Game Ended: Matching"), 1);
}

TEST_F(LineMatching, WithoutAMiniGameItShowsByItselfAndEndsNothing) {
  Start({.miniGame = false, .pairs = 1, .same = {"food.donut"}});
  // The same 2.2 s that a started game needs, here without any call to InitGame.
  h.Advance(2.2);
  EXPECT_FLOAT_EQ(GameObject::Find("L0")->GetComponent<SpriteRendererGroup>()->Alpha(), 1);
  Join("L0", At("R0"));
  EXPECT_EQ(correct, 1);
  EXPECT_EQ(all, 1) << "one pair: the first right pair is the last";
  // Outlasts the one-second delay, so an end that was merely late would show up.
  h.Advance(2);
  EXPECT_FALSE(h.LogContains("Game Ended"));
}

TEST_F(LineMatching, EveryAddressIsUsedOnceAndBothColumnsOfAPairShowTheSamePicture) {
  Start({.pairs = 3, .same = {"food.pizza", "food.cake", "food.donut"}});
  // A set of pointers drops repeats, so three entries at the end mean that no picture served two
  // pairs.
  std::set<Sprite*> shown;
  for (int i = 0; i < 3; ++i) {
    auto l = Box("L" + std::to_string(i))->spriteRenderer->sprite();
    ASSERT_TRUE(l);
    EXPECT_EQ(l, Box("R" + std::to_string(i))->spriteRenderer->sprite());
    shown.insert(l.get());
  }
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(LineMatching, TooFewAddressesLeaveTheGameUnloadedAndHidden) {
  // Two pairs need two addresses. Loading gives up as a whole, and the first pair does not appear
  // alone.
  Start({.pairs = 2, .same = {"food.pizza"}});
  EXPECT_TRUE(h.LogContains("Count is greater than the number of sprites"));
  EXPECT_FALSE(Manager()->AllDataLoaded);
  h.Advance(3);
  EXPECT_EQ(GameObject::Find("L0")->GetComponent<SpriteRendererGroup>()->Alpha(), 0);
}

TEST_F(LineMatching, APartnerPictureThatDoesNotLoadLeavesItsBoxEmptyButJoinable) {
  // Setting first selects the one-to-one type, in which each side has its own address and so only
  // one side can fail.
  Start({.pairs = 1, .first = {"food.pizza"}, .second = {"no.such.picture"}});
  EXPECT_TRUE(h.LogContains("Failed to load sprite 2"));
  ASSERT_TRUE(Manager()->AllDataLoaded);
  EXPECT_TRUE(Box("L0")->spriteRenderer->sprite());
  EXPECT_FALSE(Box("R0")->spriteRenderer->sprite());
  // The join is decided by the ids and not by the pictures, so the empty box still completes the
  // pair.
  Join("R0", At("L0"));
  EXPECT_EQ(all, 1);
}

}  // namespace
