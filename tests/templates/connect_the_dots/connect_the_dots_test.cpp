// Dot to dot played with a finger: the pen dragged and rested on dots, dots tapped.
#include <gtest/gtest.h>

#include "minigame/touch/Tappable.h"
#include "minigame/touch/hover_action/TimerHoverAction.h"
#include "templates/connect_the_dots/CTDHandler.h"
#include "templates/connect_the_dots/CTDPen.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
namespace CTD = game::MavoBase::GameTemplates::ConnectTheDots::Scripts;
using game::MavoBase::GameUtils::Connect_The_Dots::Scripts::CTDPen;
using game::MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using game::MavoBase::GameUtils::Scripts::Tappable;
using game::MavoBase::GameUtils::Scripts::Basic::HoverAction::TimerHoverAction;

namespace {

// Prefab factory for a drawn dot. The sprite renderer is needed because Board::Drawn reads the
// dot's state from its colour.
GameObject* DotDrawing() {
  auto* g = GameObject::Create("Drawn");
  g->AddComponent<SpriteRenderer>()->set_sprite(Sprites::Placeholder("dot"));
  return g;
}
GameObject* Shine() { return GameObject::Create("Shine"); }

// A whole playable scene: camera, event system, picture, dots, pen and handler, with counters on
// the handler's two events. Dots are created in the order given, which is the order they must be
// joined in.
struct Board {
  Board(test::Harness& h, std::vector<Vector2> dotsAt) : pointer(h), h(h), at(dotsAt) {
    Screen::SetResolution(1280, 720);
    auto* cam = test::MainCamera();
    // The pointer's rays pass over colliders on this layer, so they take no taps or drags.
    cam->gameObject()->AddComponent<Physics2DRaycaster>()->eventMask = ~LayerMask::GetMask({"Interaction Layer"});
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* g = GameObject::Create("Dots Game");
    // Inactive while it is wired up; the handler and pen start at SetActive(true) below, with
    // dots, images and prefabs already assigned.
    g->SetActive(false);
    auto* pic = GameObject::Create("Picture", g->transform());
    auto* picSprite = pic->AddComponent<SpriteRenderer>();
    picture = pic->AddComponent<SpriteRendererGroup>();
    picture->spriteRenderers = {picSprite};
    auto* drawing = GameObject::Create("Drawing", g->transform());
    auto* dotsImage = drawing->AddComponent<SpriteRendererGroup>();
    dots = GameObject::Create("Dots", drawing->transform());
    dots->AddComponent<SpriteRendererGroup>();
    for (Vector2 p : at) {
      auto* d = GameObject::Create("Dot", dots->transform());
      d->transform()->set_position({p, 0});
      // Scene leftovers that the drawn dot replaces.
      GameObject::Create("Old", d->transform());
    }
    auto* penObj = GameObject::Create("Pen", drawing->transform());
    penObj->AddComponent<SpriteRenderer>();
    penObj->AddComponent<CircleCollider2D>()->set_radius(0.3f);
    // The pen must rest 0.2 s on a dot to join it. DragPen's usual rest of 0.4 s is enough; the
    // 0.05 s used in one test is not.
    penObj->AddComponent<TimerHoverAction>()->TimeInSeconds = 0.2f;
    pen = penObj->AddComponent<CTDPen>();
    pen->isHover = true;
    pen->dragDelay = 0.02f;
    // A pen let go in the wrong place returns to its home, the last dot joined.
    pen->onIncorrectHandle = CTDPen::ObjectResetType::ResetPosition;
    pen->completedLineRenderer = GameObject::Create("Done", drawing->transform())->AddComponent<LineRenderer>();
    pen->currentLineRenderer = GameObject::Create("Now", drawing->transform())->AddComponent<LineRenderer>();
    pen->_shineForLinerendererLst = {Prefab("Shine", &Shine)};
    handler = g->AddComponent<CTD::CTDHandler>();
    handler->dotsParent = dots->transform();
    handler->_finalImage = picture;
    handler->_dotsImage = dotsImage;
    // One drawing for each dot, matched by index.
    for (size_t i = 0; i < at.size(); ++i) handler->dotsRenderLst.push_back(Prefab("Drawn", &DotDrawing));
    handler->onDotConnected.AddListener(handler, [this] { ++connected; });
    handler->onAllDotsConnected.AddListener(handler, [this] { ++finished; });
    g->SetActive(true);
    h.Step();
  }
  // Counts from zero while the dots' names count from one: Dot(1) is "DOT 2".
  Vector3 Dot(int i) const { return {at[static_cast<size_t>(i)], 0}; }
  Color Drawn(int i) const {
    return handler->_dotsRenderTransforms[static_cast<size_t>(i)]->GetComponent<SpriteRenderer>()->color();
  }
  // Drag the pen to `to`, rest there, let go.
  void DragPen(Vector3 to, double rest = 0.4) {
    // Read afresh for each drag, because the pen's home moves with every join.
    Vector3 from = pen->transform()->position();
    pointer.PressAt(from);
    // Gives the pen's drag delay time to pass before the finger moves.
    h.Step(2);
    // Ten small moves with a step after each, so the pen is dragged across the board instead of
    // jumping to the end.
    for (int i = 1; i <= 10; ++i) {
      pointer.MoveTo(from + (to - from) * (static_cast<float>(i) / 10));
      h.Step();
    }
    h.Advance(rest);
    pointer.ReleaseAt(to);
    // Time for the pen to travel home or settle on the joined dot before a test reads its
    // position.
    h.Advance(0.8);
  }

  test::Pointer pointer;
  test::Harness& h;
  std::vector<Vector2> at;
  GameObject* dots = nullptr;
  SpriteRendererGroup* picture = nullptr;
  CTDPen* pen = nullptr;
  CTD::CTDHandler* handler = nullptr;
  int connected = 0, finished = 0;
};

// The colour of a dot that has been reached; dot 1 has it as soon as play opens.
const Color kGreen{0, 1, 0, 1};

TEST(ConnectTheDots, SetsUpNamedDotsTheClosingEdgeAndALockedPen) {
  test::Harness h;
  Board b(h, {{-3, 0}, {0, 2}, {3, 0}, {0, -2}});
  EXPECT_EQ(b.handler->_dotsCount, 4);
  for (int i = 0; i < 4; ++i) {
    Transform* dot = b.dots->transform()->GetChild(i);
    EXPECT_EQ(dot->name(), "DOT " + std::to_string(i + 1));
    EXPECT_EQ(dot->GetComponent<Tappable>()->tagToCompare, dot->name());
    EXPECT_FALSE(dot->Find("Old")) << "replaced by the drawn dot";
    EXPECT_TRUE(dot->Find("Interaction Collider")) << "the touch kit's collider stays";
  }
  // The pen starts on dot 1, so the first dot it looks for is the second.
  EXPECT_EQ(b.pen->tagToCompare, "DOT 2");
  EXPECT_FALSE(b.pen->isDraggable);
  // The last dot to the first, drawn from the start.
  ASSERT_EQ(b.pen->completedPositions.size(), 2u);
  EXPECT_EQ(b.pen->completedPositions[0], b.Dot(3));
  EXPECT_EQ(b.pen->completedPositions[1], b.Dot(0));
  // Set-up lasts longer with its own animation, so the wait is taken from the handler, with 0.6 s
  // to spare.
  h.Advance(b.handler->SetUpSeconds() + 0.6);
  EXPECT_TRUE(b.pen->isDraggable);
  EXPECT_EQ(b.Drawn(0), kGreen);
  // The picture shows only faintly during play and comes to full colour at the end.
  EXPECT_NEAR(b.picture->Alpha(), 0.4f, 1e-3f);
}

TEST(ConnectTheDots, OnlyTheNextDotJoinsByRestDropOrTapAndTheLastEndsIt) {
  test::Harness h;
  Board b(h, {{-3, 0}, {0, 2}, {3, 0}, {0, -2}});
  h.Advance(b.handler->SetUpSeconds() + 0.6);

  // Resting on dot 3 first: no join; let go there, back to dot 1.
  b.DragPen(b.Dot(2));
  EXPECT_EQ(b.connected, 0);
  // Checked against dot 1, the pen's home while nothing has been joined.
  EXPECT_NEAR(b.pen->transform()->position().x, b.Dot(0).x, 1e-3f);
  // A tap on a dot that is not next does nothing.
  b.pointer.TapAt(b.Dot(2));
  h.Advance(0.6);
  EXPECT_EQ(b.connected, 0);

  // Resting on dot 2 joins it; the pen's home is now dot 2.
  b.DragPen(b.Dot(1));
  EXPECT_EQ(b.connected, 1);
  EXPECT_EQ(b.pen->tagToCompare, "DOT 3");
  EXPECT_EQ(b.Drawn(1), kGreen);
  // Let go on dot 3 before the rest is over: the rest goes on there and joins it, once.
  int wrongDrops = 0;
  b.pen->onIncorrectHandledEvent.AddListener(b.pen, [&wrongDrops] { ++wrongDrops; });
  // Let go after 0.05 s of the 0.2 s rest. The drop is on the right dot, so it must not count as a
  // wrong one while the timer runs on.
  b.DragPen(b.Dot(2), 0.05);
  EXPECT_EQ(wrongDrops, 0);
  EXPECT_EQ(b.connected, 2);
  EXPECT_EQ(b.pen->tagToCompare, "DOT 4");
  EXPECT_NEAR(b.pen->transform()->position().x, b.Dot(2).x, 1e-2f);
  // The last by a tap: no connect event, the end follows a second later.
  b.pointer.TapAt(b.Dot(3));
  // At 0.3 s the handler already counts as finished and the pen is locked, but the event is still
  // to come; 1.2 s more takes the clock past its one-second delay.
  h.Advance(0.3);
  EXPECT_EQ(b.connected, 2);
  EXPECT_TRUE(b.handler->Finished());
  EXPECT_FALSE(b.pen->isDraggable);
  h.Advance(1.2);
  EXPECT_EQ(b.finished, 1);
  EXPECT_TRUE(h.LogContains("All Dots Connected"));
  // Nothing joins after the end, whatever the child does.
  b.pointer.TapAt(b.Dot(3));
  h.Advance(2.0);
  EXPECT_EQ(b.finished, 1);
  // Two points for the closing edge plus one for each of the three joins.
  EXPECT_EQ(b.pen->completedPositions.size(), 5u);
  EXPECT_NEAR(b.picture->Color().r, 1.0f, 1e-3f) << "the picture in full colour";
}

TEST(ConnectTheDots, TwoDotsEndOnTheFirstJoin) {
  test::Harness h;
  // The single join is also the last, so it raises the end event and no connect event.
  Board b(h, {{-2, 0}, {2, 0}});
  h.Advance(b.handler->SetUpSeconds() + 0.6);
  b.pointer.TapAt(b.Dot(1));
  h.Advance(1.5);
  EXPECT_EQ(b.connected, 0);
  EXPECT_EQ(b.finished, 1);
}

TEST(CTDPen, SparklesSkipShortSegmentsAndSpreadOverLongOnes) {
  Vector3 a{10, 0, 0}, b{0, 0, 0};
  // Both ends are changed in place, each moving 70 % of the gap towards the other: 10 goes to 3
  // and 0 goes to 7, so they cross over.
  CTDPen::DecreaseDistanceBetweenVectorsByPercentage(a, b, 0.7f);
  EXPECT_NEAR(a.x, 3.0f, 1e-5f);
  EXPECT_NEAR(b.x, 7.0f, 1e-5f);
  EXPECT_TRUE(CTDPen::ShineFractions(0.49f).empty());
  EXPECT_EQ(CTDPen::ShineFractions(4.0f).size(), 1u);
  EXPECT_EQ(CTDPen::ShineFractions(10.0f), (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));

  test::Harness h;
  auto* parent = GameObject::Create("Parent");
  auto* pen = GameObject::Create("Pen", parent->transform())->AddComponent<CTDPen>();
  pen->_shineForLinerendererLst = {Prefab("Shine", &Shine)};
  pen->AddShineBetweenPositions({25, 0, 0}, {0, 0, 0});  // middle stretch 10: four sparkles
  // The sparkles join the pen under its parent: the pen is child 0 and the four sparkles are
  // children 1 to 4.
  ASSERT_EQ(parent->transform()->childCount(), 5);
  // From 70 % of the way back towards 30 %.
  EXPECT_NEAR(parent->transform()->GetChild(1)->position().x, 17.5f, 1e-4f);
  // The last sparkle stands at fraction 0.75 of the stretch from 17.5 to 7.5: 17.5 - 7.5 = 10.
  EXPECT_NEAR(parent->transform()->GetChild(4)->position().x, 10.0f, 1e-4f);
}

}  // namespace
