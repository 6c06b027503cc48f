// The two jigsaws played with drags: two pieces each, a wrong drop first.
#include <gtest/gtest.h>

#include "minigame/MiniGame.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Container.h"
#include "templates/jigsaw/JigsawPuzzlePartsManager.h"
#include "templates/jigsaw/JigsawRandomGameManager.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::Core::GameTemplates::JigsawPuzzleParts::JigsawPuzzlePartsManager;
using game::MavoBase::Core::GameTemplates::JigsawPuzzleRandom::JigsawRandomGameManager;
using game::MavoBase::Core::Scripts::MiniGame;
using game::MavoBase::GameUtils::Scripts::Counter;
using game::MavoBase::GameUtils::Scripts::Draggable;
using game::MavoBase::GameUtils::Scripts::Basic::Container;

namespace {

// Plays two jigsaw managers with a simulated finger and reads the outcome from their events,
// counters and objects. Screen2D supplies the camera, raycaster and event system that a drag
// needs, and Piece and Slot build the draggable and the container it is dropped on. Parts wires up
// the split-picture game and counts its events; the random game is built inside its own test.
// Placement and ending are animated, so the time advanced after a drop decides what may be seen.
void Screen2D() {
  Screen::SetResolution(1280, 720);
  test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>()->eventMask = ~LayerMask::GetMask({"Interaction Layer"});
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

Draggable* Piece(const std::string& name, Transform* parent, Vector3 at) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_localPosition(at);
  // Drawn, so a finger finds the piece before the slot it lies on.
  g->AddComponent<SpriteRenderer>()->sortingOrder = 5;
  g->AddComponent<BoxCollider2D>()->set_size({1, 1});
  auto* d = g->AddComponent<Draggable>();
  // The finger has to rest this long before a drag begins, so hand-made drags need a pause longer
  // than 0.05 seconds.
  d->dragDelay = 0.05f;
  d->onIncorrectHandle = Draggable::ObjectResetType::ResetPosition;
  return d;
}

// At 0.6 wide the slot is smaller than the 1 wide piece. Slots stand at least 1.5 apart, so a
// piece centred on one reaches 0.5 to the side while the next slot starts at 1.2, and a drop
// touches a single slot.
Container* Slot(const std::string& name, Transform* parent, Vector3 at) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_localPosition(at);
  g->AddComponent<BoxCollider2D>()->set_size({0.6f, 0.6f});
  return g->AddComponent<Container>();
}

// Builds the whole scene in its constructor and returns once the pieces have come in. It keeps a
// reference to the harness, which therefore has to outlive it.
struct Parts {
  // Pieces at x -1 and 1 over their slots; `places` waiting places for them.
  Parts(test::Harness& h, size_t places) : finger(h), h(h) {
    Screen2D();
    auto* root = GameObject::Create("Jigsaw");
    // Inactive until the manager's fields and listeners are set, so that it wakes with its scene
    // complete.
    root->SetActive(false);
    area = GameObject::Create("SplitArea", root->transform())->transform();
    for (int k = 0; k < 2; ++k) {
      const Vector3 at{k == 0 ? -1.0f : 1.0f, 1, 0};
      Piece("Piece" + std::to_string(k), area, at);
      Slot("Slot" + std::to_string(k), area, at);
    }
    line = GameObject::Create("DottedLine", root->transform())->transform();
    line->gameObject()->AddComponent<SpriteRenderer>();
    outline = GameObject::Create("Outline", line);
    final = GameObject::Create("FinalImage", line);
    final->SetActive(false);
    manager = root->AddComponent<JigsawPuzzlePartsManager>();
    manager->_splitArea = area;
    manager->_dottedLine = line;
    manager->_finalImage = final;
    // Each entry holds a position, a turn and a scale. The pieces wait at x -2 and 2, below the
    // picture and turned by 30 degrees, so both the place and the turn can be seen to change on a
    // correct drop.
    for (size_t i = 0; i < places; ++i)
      manager->_partsData.push_back({{i == 0 ? -2.0f : 2.0f, -2, 0}, {0, 0, 30}, {1, 1, 1}});
    manager->OnCorrectPlacement.AddListener(manager, [this] { ++right; });
    manager->OnIncorrectPlacement.AddListener(manager, [this] { ++wrong; });
    manager->OnGameOver.AddListener(manager, [this] { ++over; });
    root->SetActive(true);
    h.Step();
    // Starts the game after the first frame; the 1.5 seconds that follow let the pieces reach
    // their waiting places.
    manager->OnGameInit();
    h.Advance(1.5);
  }
  // Asks the manager for its own list, since a placed piece moves under its slot and would no
  // longer be found by name directly under the area.
  Transform* PieceAt(int k) const { return manager->_parts[static_cast<size_t>(k)]->transform(); }
  Vector3 SlotAt(int k) const { return area->Find("Slot" + std::to_string(k))->position(); }

  test::Pointer finger;
  test::Harness& h;
  Transform* area = nullptr;
  Transform* line = nullptr;
  GameObject *outline = nullptr, *final = nullptr;
  JigsawPuzzlePartsManager* manager = nullptr;
  int right = 0, wrong = 0, over = 0;
};

}  // namespace

TEST(JigsawParts, PiecesComeInAndTheLastOneSettlingShowsTheFinalImage) {
  test::Harness h;
  Parts p(h, 2);
  // Piece and Slot set no tags in this scene, so the ones read here were given by the manager.
  EXPECT_EQ(p.PieceAt(0)->GetComponent<Draggable>()->tagToCompare, "Part_0");
  EXPECT_EQ(p.area->Find("Slot1")->GetComponent<Container>()->tagToCompare, "Part_2");
  EXPECT_NEAR(p.PieceAt(1)->position().x, 2, 1e-4) << "waiting where its place says";
  EXPECT_NEAR(p.PieceAt(1)->localEulerAngles().z, 30, 1e-3);
  EXPECT_NEAR(p.PieceAt(1)->localScale().x, 1, 1e-3);

  // Piece 0 on piece 1's slot: sent back, counted wrong.
  p.finger.DragWorld(p.PieceAt(0)->position(), p.SlotAt(1));
  // Gives the rejected piece time to travel back to its waiting place at x -2.
  h.Advance(1.0);
  EXPECT_EQ(p.wrong, 1);
  EXPECT_NEAR(p.PieceAt(0)->position().x, -2, 1e-3);
  // Its own slot: counted once it has settled, not on the drop.
  p.finger.DragWorld(p.PieceAt(0)->position(), p.SlotAt(0));
  EXPECT_EQ(p.right, 0);
  h.Advance(0.7);
  EXPECT_EQ(p.right, 1);
  EXPECT_EQ(p.PieceAt(0)->parent(), p.area->Find("Slot0"));
  EXPECT_NEAR(p.PieceAt(0)->localEulerAngles().z, 0, 1e-3);
  EXPECT_FALSE(p.area->Find("Slot0")->GetComponent<Container>()->acceptObjects) << "a filled slot takes nothing more";
  EXPECT_EQ(p.over, 0);

  p.finger.DragWorld(p.PieceAt(1)->position(), p.SlotAt(1));
  // The ending comes in stages after the last drop: complete by 0.6 seconds, the final image shown
  // by 0.9 and the game over by 1.5. Changing one of the animation lengths shifts these checks.
  h.Advance(0.6);
  EXPECT_EQ(p.right, 2);
  EXPECT_TRUE(p.manager->Complete());
  h.Advance(0.3);
  EXPECT_TRUE(p.final->activeSelf());
  EXPECT_FALSE(p.outline->activeSelf());
  EXPECT_FALSE(p.line->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_EQ(p.over, 0) << "after the punch";
  h.Advance(0.6);
  EXPECT_EQ(p.over, 1);
}

// Fewer waiting places than pieces in scene data: the picture still completes with its last piece.
TEST(JigsawParts, APieceWithoutAWaitingPlaceStillCountsTowardsTheEnd) {
  test::Harness h;
  Parts p(h, 1);
  // The manager reports the mismatch but plays on, and the second piece must still be counted.
  EXPECT_TRUE(h.LogContains("Jigsaw: 1 waiting places for 2 pieces"));
  p.finger.DragWorld(p.PieceAt(0)->position(), p.SlotAt(0));
  h.Advance(0.7);
  EXPECT_FALSE(p.manager->Complete()) << "one piece of two";
  // Press and release are shifted by the same 0.2, so the piece travels exactly to its slot
  // although it is gripped off centre. The shift stays within both colliders, which reach 0.5 and
  // 0.3 from their centres.
  p.finger.DragWorld(p.PieceAt(1)->position() + Vector3{0, 0.2f, 0}, p.SlotAt(1) + Vector3{0, 0.2f, 0});
  h.Advance(1.5);
  EXPECT_EQ(p.over, 1);
}

// Follows one round from the pieces' entry to the end: the first drop is made step by step to
// watch the slot's hint, the second as one drag that finishes the picture.
TEST(JigsawRandom, AHeldPieceShowsItsSlotAndTheLastDropRevealsThePictureOnce) {
  test::Harness h;
  Screen2D();
  auto* root = GameObject::Create("RandomJigsaw");
  root->SetActive(false);
  auto* picture = root->AddComponent<SpriteRenderer>();
  // The picture starts faint, so the change to full opacity at the end can be checked.
  picture->set_color(Color(1, 1, 1, 0.3f));
  auto* counter = root->AddComponent<Counter>();
  auto* miniGame = root->AddComponent<MiniGame>();
  int ended = 0;
  miniGame->onGameComplete.AddListener(miniGame, [&] { ++ended; });
  auto* board = GameObject::Create("Board", root->transform());
  auto* tray = GameObject::Create("Tray", root->transform());
  tray->transform()->set_position({3, -2, 0});
  for (int i = 0; i < 2; ++i) {
    auto* slot = Slot("Slot" + std::to_string(i), board->transform(), {i * 1.5f - 1.5f, 1, 0});
    slot->gameObject()->AddComponent<SpriteRenderer>();
    slot->tagToCompare = "Piece" + std::to_string(i);
    // A dropped piece becomes a child of its slot and takes the fixed local position (0, 0, 0),
    // the slot's centre.
    slot->storageParent = slot->transform();
    slot->useFixedPositions = true;
    slot->fixedPositions = {{0, 0, 0}};
    // Each piece has a holder marking its place in the tray, so its local x is its distance from
    // that place: WaitX while it waits, 0 once it has come in.
    auto* holder = GameObject::Create("Holder", tray->transform());
    holder->transform()->set_localPosition({i * 1.5f, 0, 0});
    Piece("Piece", holder->transform(), {0, 0, 0})->tagToCompare = "Piece" + std::to_string(i);
  }
  auto* manager = root->AddComponent<JigsawRandomGameManager>();
  // The sequence starts a mini-game before its components have started.
  manager->OnGameInit();
  root->SetActive(true);
  h.Step();
  // The target is taken from the number of pieces, although the game was initialised while the
  // object was still inactive.
  EXPECT_EQ(counter->targetValue, 2);
  h.Advance(0.2);
  Draggable* p0 = manager->Pieces()[0].get();
  EXPECT_NEAR(p0->transform()->localPosition().x, JigsawRandomGameManager::WaitX, 1e-4);
  h.Advance(2.0);
  EXPECT_NEAR(p0->transform()->localPosition().x, 0, 1e-3);

  test::Pointer finger(h);
  auto* hint = manager->Slots()[0]->GetComponent<SpriteRenderer>();
  EXPECT_FALSE(hint->enabled());
  finger.PressAt(p0->transform()->position());
  EXPECT_TRUE(hint->enabled()) << "shown while the piece is held";
  finger.MoveTo(manager->Slots()[0]->transform()->position());
  // Outlasts the piece's drag delay of 0.05 seconds, so the release counts as a drop.
  h.Advance(0.1);
  finger.ReleaseAt(manager->Slots()[0]->transform()->position());
  EXPECT_FALSE(hint->enabled());
  EXPECT_EQ(counter->currValue, 1);
  EXPECT_FALSE(p0->isDraggable);
  EXPECT_FALSE(manager->Complete());

  Draggable* p1 = manager->Pieces()[1].get();
  finger.DragWorld(p1->transform()->position(), manager->Slots()[1]->transform()->position());
  // Completion, the full picture and the hidden pieces are all checked with no time advanced after
  // the drop, unlike in the split-picture game.
  EXPECT_TRUE(manager->Complete());
  EXPECT_EQ(picture->color(), Color(1, 1, 1, 1));
  EXPECT_FALSE(p0->gameObject()->activeSelf());
  // The counter raises its target again at any later count: nothing more happens.
  counter->IncreaseValueBy(1);
  // Leaves time for the delayed end of the game, and for a second one if the extra count had
  // started it.
  h.Advance(2.2);
  EXPECT_EQ(ended, 1);
}
