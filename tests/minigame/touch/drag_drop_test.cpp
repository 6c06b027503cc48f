// Dropping draggables on containers: who takes what, where it goes, how a refusal goes back.
#include <cmath>

#include "minigame/touch/SpriteRendererGroup.h"
#include "services/audio/AudioHandler.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "touch_fixture.h"

using namespace touchkit;
using Strings = std::vector<std::string>;

namespace {

// One container of a case; accept defaults to true, so most rows give only a tag and a position.
struct Spot {
  std::string tag;
  Vector2 at;
  bool accept = true;
};

// Records a draggable's events and each container's interactions.
struct Recorder {
  Strings log;
  void Listen(Draggable* d) {
    d->onPointerDownEvent.AddListener([this] { log.push_back("down"); });
    d->onPointerUpEvent.AddListener([this] { log.push_back("up"); });
    d->onCorrectHandledEvent.AddListener([this] { log.push_back("correct"); });
    d->onIncorrectHandledEvent.AddListener([this] { log.push_back("incorrect"); });
  }
  void Listen(Container* c, const std::string& name) {
    // The name is captured by value because callers pass temporaries such as "box" + the index,
    // which are gone long before the event is raised.
    c->onHandleInteraction.AddListener([this, name](engine::Transform*) { log.push_back(name + ".took"); });
    c->onHandleTweenCompletion.AddListener([this, name] { log.push_back(name + ".placed"); });
  }
};

engine::Transform* AddStorage(Container* c) { return TouchScene::AddStorageForTests(c); }

}  // namespace

TEST(DragAndDrop, WhoTakesTheDrop) {
  struct Case {
    const char* what;
    std::vector<Spot> containers;
    Vector2 dropAt;
    int winner;  // -1: refused
  };
  // In the two overlapping rows the drop at x = 3.25 lies 0.25 from both centres (3 and 3.5), so
  // distance cannot settle the winner: the order of creation does, and a container with the wrong
  // tag is passed over instead of ending the search.
  const std::vector<Case> cases = {
      {"the same tag", {{"apple", {3, 0}}}, {3, 0}, 0},
      {"another tag", {{"banana", {3, 0}}}, {3, 0}, -1},
      {"outside every container", {{"apple", {3, 0}}}, {-3, 2.5f}, -1},
      {"a container that takes nothing", {{"apple", {3, 0}, false}}, {3, 0}, -1},
      {"tags compare case and all", {{"Apple", {3, 0}}}, {3, 0}, -1},
      {"two overlapping: the first made", {{"apple", {3, 0}}, {"apple", {3.5f, 0}}}, {3.25f, 0}, 0},
      {"two overlapping: only the second matches", {{"banana", {3, 0}}, {"apple", {3.5f, 0}}}, {3.25f, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own harness and scene, so containers of one row cannot catch the drop of
    // the next.
    engine::test::Harness h;
    TouchScene scene(h);
    Recorder rec;
    std::vector<Container*> containers;
    std::vector<engine::Transform*> storages;
    for (size_t i = 0; i < c.containers.size(); ++i) {
      Container* box = TouchScene::MakeContainer("Box" + std::to_string(i), c.containers[i].at, c.containers[i].tag);
      box->acceptObjects = c.containers[i].accept;
      storages.push_back(AddStorage(box));
      rec.Listen(box, "box" + std::to_string(i));
      containers.push_back(box);
    }
    Draggable* apple = TouchScene::MakeDraggable("Apple", {-2, 0}, "apple");
    rec.Listen(apple);
    h.Step();

    scene.DragAndDrop({-2, 0}, c.dropAt, h);

    if (c.winner >= 0) {
      std::string w = "box" + std::to_string(c.winner);
      // The container takes the piece while the release is still being handled, so its entry comes
      // before "up", and the verdict comes last. There is no "placed" entry: that event is not
      // raised for these containers.
      EXPECT_EQ(rec.log, (Strings{"down", w + ".took", "up", "correct"}));
      EXPECT_EQ(apple->transform()->parent(), storages[static_cast<size_t>(c.winner)]);
      // The expected place is local to the storage parent, so it does not depend on where over the
      // container the piece was let go.
      ExpectNear(apple->transform()->localPosition(), {0, 0.5f, 0});
    } else {
      EXPECT_EQ(rec.log, (Strings{"down", "up", "incorrect"}));
      EXPECT_EQ(apple->transform()->parent(), nullptr);
      ExpectNear(apple->transform()->position(), {-2, 0, 0});
      // The remainder folds angles into -180 to 180, so a rest angle of 359.99 counts as -0.01 and
      // not as almost a full turn.
      EXPECT_NEAR(std::remainder(apple->transform()->eulerAngles().z, 360.0f), 0.0f, 1e-2f);
    }
    EXPECT_TRUE(apple->isDraggable) << "draggable again once everything has settled";
  }
}

// The scene holds no containers, so each drop is refused and only the reset type decides what
// follows. With None the piece stays at the drop point (1, 2) instead of going home to (-2, 0).
TEST(DragAndDrop, WhatARefusalDoesByResetType) {
  using T = Draggable::ObjectResetType;
  struct Case {
    T type;
    bool shakes;
    Vector3 endsAt;
  };
  for (const Case& c : {Case{T::ShakeAndResetPosition, true, {-2, 0, 0}}, Case{T::ResetPosition, false, {-2, 0, 0}},
                        Case{T::None, false, {1, 2, 0}}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    engine::test::Harness h;
    TouchScene scene(h);
    Draggable* d = TouchScene::MakeDraggable("Cup", {-2, 0}, "cup");
    d->onIncorrectHandle = c.type;
    d->resetDuration = 0.5f;
    h.Step();
    scene.pointer.Drag(TouchScene::Screen(Vector2{-2, 0}), TouchScene::Screen(Vector2{1, 2}), 6);
    // This is checked right after the release and holds for None too: a piece that stays where it
    // fell is also locked until the refusal has been dealt with.
    EXPECT_FALSE(d->isDraggable) << "no second grab while it goes back";
    float maxTilt = 0;
    for (int i = 0; i < 120; ++i) {
      h.Step();
      // The tilt is sampled every frame because a shake ends upright again and would not show in
      // the final pose. The remainder turns 350 degrees into -10, so swings to either side count
      // by their size.
      maxTilt = std::max(maxTilt, std::fabs(std::remainder(d->transform()->eulerAngles().z, 360.0f)));
    }
    EXPECT_EQ(maxTilt > 2.0f, c.shakes) << maxTilt;
    ExpectNear(d->transform()->position(), c.endsAt, 2e-3f);
    EXPECT_TRUE(d->isDraggable);
  }
}

TEST(DragAndDrop, LosingFocusMidDragDropsNothingAndGoesBack) {
  engine::test::Harness h;
  TouchScene scene(h);
  Recorder rec;
  Container* bowl = TouchScene::MakeContainer("Bowl", {3, 0}, "apple");
  AddStorage(bowl);
  rec.Listen(bowl, "bowl");
  Draggable* apple = TouchScene::MakeDraggable("Apple", {-2, 0}, "apple");
  apple->playIncorrectFeedbackSound = true;
  rec.Listen(apple);
  h.Step();

  scene.pointer.Press(TouchScene::Screen(Vector2{-2, 0}));
  // Six moves of 5/6 of a unit each take the pointer from x = -2 to 3, the centre of the bowl.
  for (int i = 1; i <= 6; ++i) scene.pointer.Move(TouchScene::Screen(Vector2{-2.0f + 5.0f * i / 6.0f, 0}));
  // The last move alone need not bring the piece under the pointer, so it gets a few frames to
  // catch up, and the check that follows is a loose one.
  h.Step(5);
  ExpectNear(apple->transform()->position(), {3, 0, 0}, 0.05f);  // over the bowl when focus goes
  // The cancel takes the place of a release. The piece hovers over a container with a matching
  // tag, so a cancel treated as a drop would be taken and logged as correct.
  engine::InputFeed::PointerCancel();
  h.Step();
  h.Advance(2.0);

  // The bowl writes to the same log, so the missing "bowl.took" shows that it never received the
  // piece; the draggable still raises its "up".
  EXPECT_EQ(rec.log, (Strings{"down", "up"})) << "neither right nor wrong";
  EXPECT_EQ(apple->transform()->parent(), nullptr);
  ExpectNear(apple->transform()->position(), {-2, 0, 0});
  EXPECT_TRUE(apple->isDraggable);
}

TEST(DragAndDrop, TheHeldPieceSortsOnTheSelectionLayer) {
  engine::test::Harness h;
  TouchScene scene(h);
  Container* plate = TouchScene::MakeContainer("Plate", {3, 0}, "cake");
  AddStorage(plate);
  plate->setSortingLayer = true;
  plate->sortingLayer = "Midground";
  Draggable* cake = TouchScene::MakeDraggable("Cake", {-2, 0}, "cake");
  auto* sprite = cake->GetComponent<engine::SpriteRenderer>();
  // This is the piece's own layer, set before the press. The press swaps it for "Selection", and a
  // refused piece gets it back only once it is home.
  sprite->set_sortingLayerName("Foreground");
  h.Step();

  scene.pointer.Press(TouchScene::Screen(Vector2{-2, 0}));
  EXPECT_EQ(sprite->sortingLayerName(), "Selection");
  scene.pointer.Move(TouchScene::Screen(Vector2{-1, 2}));
  scene.pointer.Release(TouchScene::Screen(Vector2{-1, 2}));
  EXPECT_EQ(sprite->sortingLayerName(), "Selection") << "until it is back home";
  // The reset has to finish before the next drag, which presses at (-2, 0) and must find the piece
  // there.
  h.Advance(2.0);
  EXPECT_EQ(sprite->sortingLayerName(), "Foreground");

  scene.DragAndDrop({-2, 0}, {3, 0}, h);
  // A container with setSortingLayer on has the last word: the piece ends on the plate's layer,
  // neither on "Selection" nor on the layer it came with.
  EXPECT_EQ(sprite->sortingLayerName(), "Midground");
}

// Slots are handed out in order and the count wraps: the fourth bun gets the last slot at x = 1,
// and the fifth, with four slots, starts over at x = -1 although a bun already lies there.
TEST(DragAndDrop, FixedSlotsComeRoundAgain) {
  engine::test::Harness h;
  TouchScene scene(h);
  Container* tray = TouchScene::MakeContainer("Tray", {0, 0}, "bun");
  engine::Transform* storage = AddStorage(tray);
  tray->fixedPositions = {{-1, 0, 0}, {-0.5f, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}};
  std::vector<Draggable*> buns;
  for (int i = 0; i < 5; ++i) buns.push_back(TouchScene::MakeDraggable("Bun" + std::to_string(i), {0, 0}, "bun"));
  h.Step();
  // The container is called directly, with no pointer involved, and the true it returns means that
  // it took the piece.
  for (Draggable* b : buns) EXPECT_TRUE(tray->OnHandlingObject(b));
  ExpectNear(buns[4]->transform()->localPosition(), {-1, 0, 0});
  ExpectNear(buns[3]->transform()->localPosition(), {1, 0, 0});
  EXPECT_EQ(buns[4]->transform()->parent(), storage);
}

// The container has no storage parent, so the piece is not parented or moved, even with animate
// on. The interaction event is still raised, but the completion event is not, since it belongs to
// the move into a slot.
TEST(DragAndDrop, WithoutAStorageParentOnlyScaleRotationLayerAndTheEventApply) {
  engine::test::Harness h;
  TouchScene scene(h);
  Container* pan = TouchScene::MakeContainer("Pan", {0, 0}, "egg");
  pan->animate = true;
  pan->setScaleOnHandle = true;
  pan->childLocalScale = 0.5f;
  pan->setRotationOnHandle = true;
  pan->childLocalRotation = {0, 0, 90};
  int placed = 0, took = 0;
  pan->onHandleTweenCompletion.AddListener([&] { ++placed; });
  pan->onHandleInteraction.AddListener([&](engine::Transform*) { ++took; });
  Draggable* egg = TouchScene::MakeDraggable("Egg", {0.3f, 0.2f}, "egg");
  h.Step();
  ASSERT_TRUE(pan->OnHandlingObject(egg));
  // One second leaves time for scale and rotation to arrive in case they are tweened.
  h.Advance(1.0);
  EXPECT_EQ(egg->transform()->parent(), nullptr);
  ExpectNear(egg->transform()->position(), {0.3f, 0.2f, 0});
  ExpectNear(egg->transform()->localScale(), {0.5f, 0.5f, 0.5f});
  EXPECT_NEAR(egg->transform()->localEulerAngles().z, 90.0f, 1e-2f);
  EXPECT_EQ(took, 1);
  EXPECT_EQ(placed, 0);
}

// An animated placement puts off the layer change: it has not happened at 0.3 s of the 1 s jump,
// but has some frames later, near the top. The completion event comes only when the piece lands.
TEST(DragAndDrop, AJumpInTakesTheLayerAtTheTopAndEndsInTheSlot) {
  engine::test::Harness h;
  TouchScene scene(h);
  Container* pot = TouchScene::MakeContainer("Pot", {2, 0}, "carrot");
  AddStorage(pot);
  pot->animate = true;
  pot->animationType = Container::AnimationType::Jump;
  pot->animDuration = 1.0f;
  pot->jumpHeight = 2.0f;
  pot->setSortingLayer = true;
  pot->sortingLayer = "Midground";
  int placed = 0;
  pot->onHandleTweenCompletion.AddListener([&] { ++placed; });
  Draggable* carrot = TouchScene::MakeDraggable("Carrot", {2, 0}, "carrot");
  auto* sprite = carrot->GetComponent<engine::SpriteRenderer>();
  h.Step();
  ASSERT_TRUE(pot->OnHandlingObject(carrot));
  EXPECT_EQ(sprite->sortingLayerName(), "Default") << "animated: the layer waits for the arc";
  float top = 0;
  h.Advance(0.3);
  EXPECT_EQ(sprite->sortingLayerName(), "Default");
  // Stepping frame by frame catches the highest point of the arc. The loop ends before the jump
  // does, which is why placed is still 0 below.
  for (int i = 0; i < 20; ++i) {
    h.Step();
    top = std::max(top, carrot->transform()->localPosition().y);
  }
  EXPECT_EQ(sprite->sortingLayerName(), "Midground");
  // The slot lies at a local height of 0.5, so anything above 1.5 can only come from the hop and
  // not from a straight slide.
  EXPECT_GT(top, 1.5f) << "it hops on its way in";
  EXPECT_EQ(placed, 0);
  h.Advance(1.0);
  EXPECT_EQ(placed, 1);
  ExpectNear(carrot->transform()->localPosition(), {0, 0.5f, 0});
}

TEST(DragAndDrop, PickingAPieceUpMidPlacementStopsThePlacement) {
  engine::test::Harness h;
  TouchScene scene(h);
  Container* bowl = TouchScene::MakeContainer("Bowl", {2, 0}, "apple");
  AddStorage(bowl);
  // The slot lies 1.5 below the bowl's centre, so the piece has some way to travel after the drop
  // and can be caught on the move.
  bowl->fixedPositions = {{0, -1.5f, 0}};
  bowl->animate = true;
  bowl->animDuration = 1.0f;
  bowl->setSortingLayer = true;
  bowl->sortingLayer = "Midground";
  int placed = 0;
  bowl->onHandleTweenCompletion.AddListener([&] { ++placed; });
  Draggable* apple = TouchScene::MakeDraggable("Apple", {-2, 0}, "apple");
  h.Step();

  scene.pointer.Drag(TouchScene::Screen(Vector2{-2, 0}), TouchScene::Screen(Vector2{2, 0}), 6);
  h.Advance(0.25);  // on its way into the slot
  // Picking the piece up here makes this its new home: the refused drop that follows brings it
  // back to this point, not to (-2, 0) where it first stood.
  Vector3 grabbedAt = apple->transform()->position();
  scene.pointer.Drag(TouchScene::Screen(grabbedAt), TouchScene::Screen(Vector3{-4, 2.5f, 0}), 6);
  // This is longer than the 1 s placement, so a placement that had survived the grab would have
  // raised its completion event and set the layer by now.
  h.Advance(2.5);

  EXPECT_EQ(placed, 0) << "the placement was stopped with the piece's other tweens";
  ExpectNear(apple->transform()->position(), grabbedAt, 2e-3f);
  EXPECT_NE(apple->GetComponent<engine::SpriteRenderer>()->sortingLayerName(), "Midground");
}

// With both axes locked the lid stays at (0, 0.2) over the jar while the pointer travels on to (3,
// 2). The jar takes it all the same, so a piece that cannot move can still be dropped.
TEST(DragAndDrop, BothAxesRestrictedKeepsThePieceButStillTestsTheDrop) {
  engine::test::Harness h;
  TouchScene scene(h);
  Container* jar = TouchScene::MakeContainer("Jar", {0, 0}, "lid");
  AddStorage(jar);
  bool taken = false;
  jar->onHandleInteraction.AddListener([&](engine::Transform*) { taken = true; });
  Draggable* lid = TouchScene::MakeDraggable("Lid", {0, 0.2f}, "lid");
  lid->restrictXAxis = lid->restrictYAxis = true;
  h.Step();
  scene.pointer.Press(TouchScene::Screen(Vector2{0, 0.2f}));
  for (int i = 1; i <= 6; ++i) scene.pointer.Move(TouchScene::Screen(Vector2{0.5f * i, 0.2f + 0.3f * i}));
  ExpectNear(lid->transform()->position(), {0, 0.2f, 0});
  scene.pointer.Release(TouchScene::Screen(Vector2{3, 2}));
  EXPECT_TRUE(taken);
}

TEST(DragAndDrop, TheBoundingBoxKeepsThePieceInside) {
  engine::test::Harness h;
  TouchScene scene(h);
  auto* area = engine::GameObject::Create("Area");
  auto* box = area->AddComponent<engine::BoxCollider2D>();
  box->set_size({2, 2});
  auto* g = TouchScene::Piece("Spoon", {0, 0}, {0.5f, 0.5f});
  auto* spoon = g->AddComponent<Draggable>();
  spoon->dragDelay = 0.02f;
  // The piece is put together by hand here because the bounding box has to be set before the
  // object becomes active and the component starts.
  spoon->boundingBox = box;
  g->SetActive(true);
  h.Step();
  EXPECT_FALSE(box->enabled()) << "the box must not catch touches";

  scene.pointer.Drag(TouchScene::Screen(Vector2{0, 0}), TouchScene::Screen(Vector2{4, 3}), 6);
  h.Step(3);
  // The 2 x 2 box reaches 1 from its centre and the spoon is 0.5 wide, so its centre may go to 1 -
  // 0.25 = 0.75 on each axis, although the pointer went to (4, 3).
  ExpectNear(spoon->transform()->position(), {0.75f, 0.75f, 0}, 2e-3f);
  // This lets the refused piece travel home, since the next press expects it at (0, 0).
  h.Advance(2.0);

  // Bounds set up after the start, with the box already off, still clamp.
  area->transform()->set_position({-2, 0, 0});
  spoon->SetupBounds();
  scene.pointer.Press(TouchScene::Screen(Vector2{0, 0}));
  for (int i = 1; i <= 6; ++i) scene.pointer.Move(TouchScene::Screen(Vector2{-1.0f * i, -0.5f * i}));
  h.Step(3);
  // The moved box spans x from -3 to -1 and y from -1 to 1; half the spoon taken off gives -2.75
  // and -0.75, with the pointer far beyond at (-6, -3).
  ExpectNear(spoon->transform()->position(), {-2.75f, -0.75f, 0}, 2e-3f);
}

TEST(DragAndDrop, NothingHappensWhileNotDraggable) {
  engine::test::Harness h;
  TouchScene scene(h);
  Recorder rec;
  Draggable* d = TouchScene::MakeDraggable("Jam", {0, 0}, "jam");
  rec.Listen(d);
  h.Step();
  scene.pointer.Press(TouchScene::Screen(Vector2{0, 0}));
  // The press has already been accepted, so this shows that move and release check the flag again:
  // the piece stays put and not even "up" is raised.
  d->SetIsDraggable(false);  // switched off while held
  scene.pointer.Move(TouchScene::Screen(Vector2{1, 1}));
  scene.pointer.Release(TouchScene::Screen(Vector2{1, 1}));
  h.Advance(1.0);
  EXPECT_EQ(rec.log, (Strings{"down"}));
  ExpectNear(d->transform()->position(), {0, 0, 0});
}

TEST(DragAndDrop, ResetComponentRestoresDefaultsAndDropsSceneWiring) {
  engine::test::Harness h;
  TouchScene scene(h);
  Draggable* d = TouchScene::MakeDraggable("Fork", {0, 0}, "fork");
  int sceneHeard = 0;
  // A persistent listener plays the part of wiring made in the scene; ResetComponent drops it
  // along with the changed settings.
  d->onPointerDownEvent.AddPersistentListener([&] { ++sceneHeard; });
  d->dragDelay = 2.0f;
  d->isHover = true;
  d->shouldScale = true;
  d->onIncorrectHandle = Draggable::ObjectResetType::None;
  d->restrictXAxis = true;
  h.Step();
  d->ResetComponent();
  EXPECT_FLOAT_EQ(d->dragDelay, 0.6f);
  EXPECT_FALSE(d->isHover);
  EXPECT_FALSE(d->shouldScale);
  EXPECT_EQ(d->onIncorrectHandle, Draggable::ObjectResetType::ShakeAndResetPosition);
  EXPECT_TRUE(d->restrictXAxis) << "axis restrictions stay";
  int children = 0;
  for (int i = 0; i < d->transform()->childCount(); ++i)
    children += d->transform()->GetChild(i)->name() == Draggable::InteractionColliderName;
  EXPECT_EQ(children, 1) << "the interaction child is reused";

  // Scene wiring is gone, the reset on a refusal is back.
  d->dragDelay = 0.02f;
  // The reset put dragDelay back to 0.6, so it is shortened again to let the piece keep up with
  // this quick drag.
  scene.DragAndDrop({0, 0}, {2, 2}, h);
  EXPECT_EQ(sceneHeard, 0);
  ExpectNear(d->transform()->position(), {0, 0, 0});
}

TEST(DragAndDrop, FeedbackSoundsFollowTheSceneListenersAndPreferTheirOwnClip) {
  engine::AudioSystem::SetPreferredDevice(engine::AudioDeviceKind::Null);
  engine::test::Harness h;
  TouchScene scene(h);
  auto tone = [](const char* name) {
    // 2205 mono samples at 22050 Hz make a clip of 0.1 s.
    return engine::AudioClip::Create(name, std::vector<int16_t>(2205, 1000), 1, 22050);
  };
  auto* audioObj = engine::GameObject::Create("Audio");
  {
    engine::BuildScope build;
    audioObj->AddComponent<engine::AudioSource>()->playOnAwake = false;
    audioObj->AddComponent<engine::AudioSource>()->playOnAwake = false;
    audioObj->AddComponent<game::AudioHandler>()->commonSounds = {{game::CommonSound::RightFeedback, tone("right")},
                                                                  {game::CommonSound::WrongFeedback, tone("wrong")}};
  }
  Container* bowl = TouchScene::MakeContainer("Bowl", {3, 0}, "apple");
  AddStorage(bowl);
  Draggable* apple = TouchScene::MakeDraggable("Apple", {-2, 0}, "apple");
  // The apple has no clip of its own and falls back on the common right and wrong sounds, while
  // the pear's own clip is played in place of the common one.
  apple->playCorrectFeedbackSound = apple->playIncorrectFeedbackSound = true;
  Draggable* pear = TouchScene::MakeDraggable("Pear", {-2, 2}, "pear");
  pear->playIncorrectFeedbackSound = true;
  pear->incorrectFeedbackClip = tone("oops");
  Strings order;
  // Scene wiring runs before the component's own listeners: the reset, then the sound.
  pear->onIncorrectHandledEvent.AddPersistentListener([&] {
    order.push_back("scene");
    // The reset turns isDraggable off, so finding it still on tells that this listener ran before
    // the reset.
    order.push_back(pear->isDraggable ? "not reset yet" : "reset");
  });
  h.Step();
  auto played = [] {
    Strings names;
    // The null device keeps a record of the clips played. The list is never emptied, so each later
    // check contains the earlier sounds too.
    for (auto& p : engine::AudioSystem::Get().nullDevice()->played()) names.push_back(p.clip);
    return names;
  };

  scene.DragAndDrop({-2, 2}, {-4, -2}, h);
  EXPECT_EQ(order, (Strings{"scene", "not reset yet"}));
  EXPECT_EQ(played(), (Strings{"oops"}));
  // The first drag misses the bowl and sends the apple home, which lets the second start from the
  // same point and hit.
  scene.DragAndDrop({-2, 0}, {0, 2.5f}, h);
  scene.DragAndDrop({-2, 0}, {3, 0}, h);
  EXPECT_EQ(played(), (Strings{"oops", "wrong", "right"}));
}

TEST(DragAndDrop, AContainerThatGoesAwayWhileTakingTheDropStillCountsAsTaking) {
  engine::test::Harness h;
  TouchScene scene(h);
  Recorder rec;
  Container* bubble = TouchScene::MakeContainer("Bubble", {3, 0}, "soap");
  // The container is destroyed inside its own interaction event, so it is gone before the call
  // that hands it the piece has returned. The draggable's verdict must therefore not depend on the
  // container still being there.
  bubble->onHandleInteraction.AddListener([bubble](engine::Transform*) { engine::DestroyImmediate(bubble->gameObject()); });
  Draggable* soap = TouchScene::MakeDraggable("Soap", {-2, 0}, "soap");
  rec.Listen(soap);
  h.Step();
  scene.DragAndDrop({-2, 0}, {3, 0}, h);
  EXPECT_EQ(engine::GameObject::Find("Bubble"), nullptr);
  EXPECT_EQ(rec.log, (Strings{"down", "up", "correct"}));
}
