// The 3D scene helpers: delayed scene events from text, the camera pan and its release,
// stirring, spinning back, checkpoints, flips, colours from text and the tween helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "minigame/helpers3d/CameraHorizontalMovement.h"
#include "minigame/helpers3d/ChangeParticleEffectColor.h"
#include "minigame/helpers3d/MixingHandler.h"
#include "minigame/helpers3d/ObjectUtils.h"
#include "minigame/helpers3d/SceneEventManager.h"
#include "minigame/helpers3d/TweenExtensions.h"
#include "engine/anim/anim.h"
#include "engine/input/test_pointer.h"
#include "engine/kits/splines/splines.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/graphic.h"

using namespace engine;
using namespace game::MavoCore3d;
using namespace game::MavoCore3d::Utils;
using namespace game::MavoCore3d::Utils::TweenExtensions;

namespace {

// An event can be asked for by index, when it waits for the Delay of its own entry, or by a text
// of the form index_seconds, when the delay comes from the text.
TEST(SceneEventManager, EventsComeByIndexAfterTheirDelayAndOnlyWhenSwitchedOn) {
  test::Harness h;
  auto* m = GameObject::Create("Events")->AddComponent<SceneEventManager>();
  m->EventList.resize(3);
  int raised[3] = {0, 0, 0};
  // The index is captured by value, since the loop variable is gone by the time an event is
  // raised.
  for (int i = 0; i < 3; ++i) m->EventList[static_cast<size_t>(i)].Event.AddListener([&raised, i] { ++raised[i]; });
  m->EventList[1].Delay = 0.5f;

  m->InvokeEventAtIndex(0);
  EXPECT_EQ(raised[0], 1);
  m->InvokeEventAtIndex(1);
  // The two advances bracket the deadline: 0.4 s is short of the 0.5 s delay, 0.6 s is past it.
  h.Advance(0.4);
  EXPECT_EQ(raised[1], 0);
  h.Advance(0.2);
  EXPECT_EQ(raised[1], 1);

  // Index 2 after 1.5 s, bracketed in the same way by 1.4 s and 1.6 s.
  m->InvokeEventAtIndexWithDelay("2_1.5");
  h.Advance(1.4);
  EXPECT_EQ(raised[2], 0);
  h.Advance(0.2);
  EXPECT_EQ(raised[2], 1);

  // A switched-off entry is silent by both routes, so the count stays at 1 until it is switched on
  // again.
  m->DisableEvent(2);
  m->InvokeEventAtIndex(2);
  m->InvokeEventAtIndexWithDelay("2_0");
  h.Advance(0.1);
  EXPECT_EQ(raised[2], 1);
  m->EnableEvent(2);
  // A delay of zero raises within the call itself: no frame passes before the count is read.
  m->InvokeEventAtIndexWithDelay("2_0");
  EXPECT_EQ(raised[2], 2);

  // Among these are a text without a separator, an index or a delay that is no number, and indexes
  // outside the three entries. All of them end in the same logged error.
  for (const char* bad : {"2", "x_1", "1_soon", "7_1", "-1_0", ""}) {
    SCOPED_TRACE(bad);
    // Without clearing, the message of the previous text would satisfy the check for this one.
    h.ClearLog();
    m->InvokeEventAtIndexWithDelay(bad);
    EXPECT_TRUE(h.LogContains("Error while parsing index and delay: "));
  }
  // Two seconds would bring out an event that a bad text had scheduled after all, such as entry 1
  // from "1_soon". The total of 4 is one for entry 0, one for entry 1 and two for entry 2.
  h.Advance(2);
  EXPECT_EQ(raised[0] + raised[1] + raised[2], 4);
}

// ReleaseTarget takes the x at release, the x at the start of the swipe and the time between them,
// and returns the x at which the camera should come to rest.
TEST(CameraHorizontalMovement, AReleaseSnapsToANearStopOrCoastsWithinTheLimits) {
  test::Harness h;
  auto* cam = GameObject::Create("Cam")->AddComponent<CameraHorizontalMovement>();
  cam->_cameraMinX = -2;
  cam->_cameraMaxX = 22;
  cam->_cameraStopPositions = {0, 10, 20};
  // Nearest stop within 5: snap there.
  EXPECT_FLOAT_EQ(cam->ReleaseTarget(12, 12, 1), 10);
  // A near stop wins over any momentum: this swipe goes left at 70 units a second, yet the stop at
  // 10, 3 away, is taken.
  EXPECT_FLOAT_EQ(cam->ReleaseTarget(13, 20, 0.1f), 10);
  EXPECT_FLOAT_EQ(cam->ReleaseTarget(-1.5f, 5, 0.1f), 0);
  // Two stops 4 away: the earlier one.
  cam->_cameraStopPositions = {0, 8, 20};
  EXPECT_FLOAT_EQ(cam->ReleaseTarget(4, 4, 1), 0);
  // 8 from every stop: momentum of |dx| / t / 50 (at most 1) times 5, the way it was going.
  cam->_cameraStopPositions = {0, 30};
  // 20 units in 0.1 s are 200 a second; divided by 50 that is 4, held to 1, times 5 is 5, so 8
  // becomes 3.
  EXPECT_FLOAT_EQ(cam->ReleaseTarget(8, 28, 0.1f), 3);   // fast, leftwards: 5 further
  // 5 a second divided by 50 is 0.1, times 5 is half a unit, to the right because the swipe went
  // from 3 to 8.
  EXPECT_FLOAT_EQ(cam->ReleaseTarget(8, 3, 1), 8.5f);    // 5 units in 1 s: a tenth of the speed
  // A zero duration must not reach the division by time.
  EXPECT_FLOAT_EQ(cam->ReleaseTarget(8, 8, 0), 8);       // no time, no swipe: it stays
  // The nearest stop is 11 away, so momentum applies: 10 units in 0.1 s give the full 5, and 24 is
  // cut to the maximum of 22.
  EXPECT_FLOAT_EQ(cam->ReleaseTarget(19, 9, 0.1f), 22);  // held at the right limit
  // Without stops the camera stays where it was let go.
  cam->_cameraStopPositions.clear();
  // The same fast swipe that coasted by 5 above: without stops there is no momentum either.
  EXPECT_FLOAT_EQ(cam->ReleaseTarget(8, 28, 0.1f), 8);
}

TEST(CameraHorizontalMovement, TheCameraFollowsOnlyBeyondAHundredPixels) {
  test::Harness h;
  Screen::SetResolution(1280, 720);
  test::Pointer pointer(h);
  auto* go = GameObject::Create("Cam");
  auto* cam = go->AddComponent<CameraHorizontalMovement>();
  // At 0.02 units a pixel, 100 pixels to the left move the camera 2 units to the right.
  cam->_cameraMoveSpeed = 0.02f;
  cam->_cameraStopPositions = {0, 20};
  // The component gets its first frame before the pointer goes down.
  h.Step();
  pointer.Press({600, 300});
  pointer.Move({501, 300});  // 99 pixels
  h.Advance(0.5);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 0);
  pointer.Move({500, 300});  // 100 pixels: two units the other way
  h.Advance(0.5);
  EXPECT_NEAR(go->transform()->position().x, 2, 1e-3f);
  pointer.Move({100, 300});  // 500 pixels would pass the limit at 10
  h.Advance(0.5);
  EXPECT_NEAR(go->transform()->position().x, 10, 0.01f);  // each frame restarts a short tween there
  // Let go at 10, 10 from both stops, after a slow swipe: a short coast on to the right.
  pointer.Release({100, 300});
  h.Advance(1.2);
  // Neither stop is within 5, so the release coasts, and what is left of the swipe's momentum is
  // cut at the right limit.
  EXPECT_NEAR(cam->endPosition().x, 10, 1e-3f);  // clamped at the limit
  EXPECT_NEAR(go->transform()->position().x, 10, 1e-3f);
}

TEST(MixingHandler, StirringMovesAlongThePathAndAReleaseAfterTheDurationCompletes) {
  // Clockwise on a y-up screen is positive; the path position wraps into [0, 1).
  EXPECT_NEAR(MixingHandler::SignedAngle({0, 1}, {1, 0}), 90, 1e-4f);
  EXPECT_NEAR(MixingHandler::SignedAngle({1, 0}, {0, 1}), -90, 1e-4f);
  EXPECT_NEAR(MixingHandler::Advance(0.95f, 0.1f), 0.05f, 1e-5f);
  // Going below zero is not a plain wrap: 0.02 less 0.05 would give 0.97, but the expected
  // position is 0.99.
  EXPECT_NEAR(MixingHandler::Advance(0.02f, -0.05f), 0.99f, 1e-5f);
  EXPECT_NEAR(MixingHandler::Advance(0.5f, -0.1f), 0.4f, 1e-5f);

  test::Harness h;
  // The resolution fixes the centre of the screen at (640, 360), the point the strokes below
  // circle around.
  Screen::SetResolution(1280, 720);
  auto* pathGo = GameObject::Create("Path");
  auto* spline = pathGo->AddComponent<splines::Spline>();
  // A closed path lets the spoon pass from the end to the start without a jump when its position
  // wraps.
  spline->closed = true;
  for (Vector3 p : {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(-1, 0, 0), Vector3(0, 0, -1)}) spline->AddPoint(p);
  auto* spoon = GameObject::Create("Spoon");
  auto* mix = GameObject::Create("Bowl")->AddComponent<MixingHandler>();
  mix->ObjectToMove = spoon->transform();
  mix->Spline = spline;
  mix->Duration = 1;
  int ups = 0, completes = 0, cw = 0, ccw = 0;
  mix->PointerUpEvent.AddListener([&] { ++ups; });
  mix->CompleteEvent.AddListener([&] { ++completes; });
  mix->ClockWiseMoveEvent.AddListener([&] { ++cw; });
  mix->AntiClockWiseMoveEvent.AddListener([&] { ++ccw; });
  h.Step();

  PointerEventData e;
  const Vector2 c(640, 360);
  float a = 0;
  // Round the centre, clockwise for sign 1, one step a frame.
  auto stir = [&](int frames, float sign) {
    for (int i = 0; i < frames; ++i) {
      // On a y-up screen a falling angle runs clockwise, hence the minus. Each step is 0.1 radian,
      // nearly 6 degrees.
      a -= sign * 0.1f;
      e.position = c + Vector2(std::cos(a), std::sin(a)) * 200.0f;
      // The frame comes before the drag, so every drag has a frame's time of its own to add to the
      // stirring.
      h.Step();
      mix->OnDrag(e);
    }
  };
  e.position = c + Vector2(200, 0);
  mix->OnPointerDown(e);
  stir(5, 1);
  EXPECT_EQ(cw, 0);  // not movable yet
  mix->set_IsMovable(true);
  // A fresh press where the pointer now is, so that the first drag is measured from here. It
  // already counts: 48 drags give 48 clockwise events.
  mix->OnPointerDown(e);
  stir(48, 1);  // 0.8 s
  EXPECT_EQ(cw, 48);
  EXPECT_GT(mix->relativeDistance(), 0.7f);
  EXPECT_LT(Vec3::Distance(spoon->transform()->position(), spline->GetPositionAtRelative(mix->relativeDistance())), 1e-4f);
  // 0.8 s is short of the Duration of 1, so this release is reported but completes nothing, and
  // the bowl stays movable.
  mix->OnPointerUp(e);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(mix->IsMovable());

  // Backwards for the rest of the second: it still counts as stirring.
  mix->OnPointerDown(e);
  // 12 frames add 0.2 s to the 0.8 s from before: the time stirred adds up over several presses
  // and in both directions.
  stir(12, -1);
  EXPECT_GT(ccw, 0);
  mix->OnPointerUp(e);
  // Completion comes with the release, not at the moment the duration is reached, and it switches
  // the movement off.
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(mix->IsMovable());
  stir(3, 1);
  // Once complete, a release is not reported either: the count of 2 comes from the two releases
  // before.
  mix->OnPointerUp(e);
  EXPECT_EQ(ups, 2);
}

// The bar is a real animator whose one state fills "Fill" over a second; stirring holds it at
// the share stirred so far (a fifth past the duration is the full bar), and it never runs on by
// itself.
TEST(MixingHandler, TheProgressBarAnimatorFollowsTheStirring) {
  test::Harness h;
  Screen::SetResolution(1280, 720);
  auto* barGo = GameObject::Create("Bar");
  auto* fill = GameObject::Create("Fill", barGo->transform());
  auto clip = std::make_shared<AnimationClip>("Fill");
  // A straight line from 0 to 1 over one second makes the scale of "Fill" read directly as the
  // animator's position in the clip.
  clip->SetCurve<Transform>("Fill", "localScale.x", AnimationCurve::Linear(0, 0, 1, 1));
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base Layer");
  controller->AddState("Filling", clip);
  auto* bar = barGo->AddComponent<Animator>();
  bar->set_runtimeAnimatorController(controller);
  auto* mix = GameObject::Create("Bowl")->AddComponent<MixingHandler>();
  mix->ProgressBar = bar;
  mix->Duration = 1;
  mix->set_IsMovable(true);
  h.Step();
  // As long as the whole clip: a bar left to play would be full by now.
  h.Advance(1.0);
  EXPECT_NEAR(fill->transform()->localScale().x, 0, 1e-4f);  // held still, not playing on

  PointerEventData e;
  const Vector2 c(640, 360);
  float a = 0;
  auto stir = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      a -= 0.1f;
      e.position = c + Vector2(std::cos(a), std::sin(a)) * 200.0f;
      h.Step();
      mix->OnDrag(e);
    }
    // One more frame lets the animator apply the position set by the last drag before the scale is
    // read.
    h.Step();
  };
  e.position = c + Vector2(200, 0);
  mix->OnPointerDown(e);
  stir(36);  // 0.6 s of the 1.2 s that fill it
  EXPECT_NEAR(fill->transform()->localScale().x, mix->timeElapsed() / 1.2f, 0.02f);
  EXPECT_NEAR(fill->transform()->localScale().x, 0.5f, 0.03f);
  // A second with the pointer down but no drag adds nothing, so the bar stays at half.
  h.Advance(1.0);
  EXPECT_NEAR(fill->transform()->localScale().x, 0.5f, 0.03f);
  // Stirring goes on past the Duration of 1 because nothing is released in between.
  stir(36);  // 1.2 s in all: full
  EXPECT_NEAR(fill->transform()->localScale().x, 1.0f, 0.03f);
}

TEST(RotateObject, AResetSpinsOnUntilBackAtTheStartAngles) {
  test::Harness h;
  auto* g = GameObject::Create("Lid");
  g->transform()->set_localEulerAngles({0, 30, 0});
  auto* r = g->AddComponent<RotateObject>();
  r->RotationSpeed = {0, 90, 0};
  r->RotateOnStart = true;
  int starts = 0, stops = 0, resets = 0;
  r->StartEvent.AddListener([&] { ++starts; });
  r->StopEvent.AddListener([&] { ++stops; });
  r->ResetEvent.AddListener([&] { ++resets; });
  h.Advance(1.0);
  EXPECT_EQ(starts, 1);
  // From 30 degrees at 90 a second, one second leads to 120. The tolerance covers a frame, which
  // turns the lid by 1.5 degrees.
  EXPECT_NEAR(g->transform()->localEulerAngles().y, 120, 2);
  // The way back is onwards, not in reverse: from 120 round to 30 are 270 degrees, or about 3 s.
  r->ResetRotation();
  h.Advance(2.0);
  EXPECT_EQ(resets, 0);  // still 90 degrees short
  ASSERT_TRUE(h.StepUntil([&] { return resets > 0; }, 2.0));
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(r->isRotating());
  // Far tighter than the step of one frame, so the start angles must be set exactly at the end and
  // not merely passed.
  EXPECT_NEAR(g->transform()->localEulerAngles().y, 30, 1e-3f);
  h.Advance(0.5);
  EXPECT_NEAR(g->transform()->localEulerAngles().y, 30, 1e-3f);
  EXPECT_EQ(resets, 1);
}

TEST(CheckpointManager, EveryCheckpointOnceAndTheWholeSetOnce) {
  test::Harness h;
  auto* m = GameObject::Create("Path")->AddComponent<CheckpointManager>();
  m->Checkpoints.resize(3);
  int reached[3] = {0, 0, 0}, all = 0;
  for (int i = 0; i < 3; ++i) m->Checkpoints[static_cast<size_t>(i)].OnReached.AddListener([&reached, i] { ++reached[i]; });
  m->AllCheckpointsReached.AddListener([&] { ++all; });
  m->CheckpointReached(1);
  m->CheckpointReached(1);
  // Next means the lowest index not yet reached, not the one after the last: 1 was reached first,
  // and this call takes 0.
  m->NextCheckpointReached();  // 0, the first not reached
  EXPECT_EQ(all, 0);
  m->NextCheckpointReached();  // 2
  // With the set complete, neither a further next nor an index outside the list may raise
  // anything, so all the counts stay at 1.
  m->NextCheckpointReached();  // nothing left
  m->CheckpointReached(9);
  EXPECT_EQ(reached[0], 1);
  EXPECT_EQ(reached[1], 1);
  EXPECT_EQ(reached[2], 1);
  EXPECT_EQ(all, 1);
  // Taking back a single checkpoint arms the whole set again: reaching it once more completes the
  // set a second time.
  m->ResetCheckpoint(2);
  m->CheckpointReached(2);
  EXPECT_EQ(all, 2);
  m->ResetAllCheckpoints();
  for (const auto& c : m->Checkpoints) EXPECT_FALSE(c.HasReached);
}

TEST(FlipObject, FlipMirrorsTheStartScaleAndFlipAgainTheCurrentOne) {
  test::Harness h;
  auto* g = GameObject::Create("Fish");
  g->transform()->set_localScale({2, 3, 4});
  auto* f = g->AddComponent<FlipObject>();
  f->_x = true;
  f->_z = true;
  h.Step();
  f->Flip();
  // Flip starts from the remembered scale each time, so a second call changes nothing: x stays -2
  // and does not return to 2.
  f->Flip();
  EXPECT_EQ(g->transform()->localScale(), Vector3(-2, 3, -4));
  f->FlipAgain();
  EXPECT_EQ(g->transform()->localScale(), Vector3(2, 3, 4));
  // Leaves the scale mirrored, so that RestoreOriginal has something to undo.
  f->FlipAgain();
  f->RestoreOriginal();
  EXPECT_EQ(g->transform()->localScale(), Vector3(2, 3, 4));
}

TEST(ChangeParticleEffectColor, ColoursAndGradientsFromTextAndBadTextKeepsTheOldOnes) {
  struct HexCase {
    const char* text;
    bool ok;
    Color c;
  };
  // Six or eight hex digits in either case, without a leading hash. Missing alpha means opaque; 80
  // is 128 of 255.
  const HexCase hexes[] = {
      {"FF000080", true, Color(1, 0, 0, 128.0f / 255.0f)},
      {"00ff7f", true, Color(0, 1, 127.0f / 255.0f, 1)},
      {"#FF0000", false, {}},
      {"FFF", false, {}},
      {"GG0000", false, {}},
      {"FF00001", false, {}},
  };
  for (const HexCase& c : hexes) {
    SCOPED_TRACE(c.text);
    auto got = ChangeParticleEffectColor::ParseHex(c.text);
    // An assertion that ends the test, since the result is read through below and must hold a
    // value.
    ASSERT_EQ(got.has_value(), c.ok);
    if (c.ok) {
      EXPECT_NEAR(got->r, c.c.r, 1e-6f);
      EXPECT_NEAR(got->g, c.c.g, 1e-6f);
      EXPECT_NEAR(got->b, c.c.b, 1e-6f);
      EXPECT_NEAR(got->a, c.c.a, 1e-6f);
    }
  }

  test::Harness h;
  auto* g = GameObject::Create("Sparks");
  auto* ps = g->AddComponent<ParticleSystem>();
  auto* paint = g->AddComponent<ChangeParticleEffectColor>();
  // The plain conversion answers bad text with white and logs it, whereas ChangeStartColor keeps
  // the colour it had.
  EXPECT_EQ(ChangeParticleEffectColor::GetColorFromHex("nope"), Color::white());
  EXPECT_TRUE(h.LogContains("nope"));

  paint->ChangeStartColor("0000FF");
  EXPECT_EQ(ps->main.startColor.color, Color(0, 0, 1, 1));
  paint->ChangeStartColor("blue");
  EXPECT_EQ(paint->StartColor, Color(0, 0, 1, 1));

  // Colours with their times stand before the dash, alphas with theirs after it: red at 0 to blue
  // at 1, and alpha falling from 1 to 0. Halfway, red, blue and alpha are each 0.5.
  paint->ChangeColorOverLifetime("FF0000_0_0000FF_1-1_0_0_1");
  ASSERT_TRUE(ps->colorOverLifetime.enabled);
  const Color mid = ps->colorOverLifetime.color.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-4f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-4f);
  EXPECT_NEAR(mid.a, 0.5f, 1e-4f);
  // In turn: no alpha part (twice), a time outside 0 to 1, an alpha without its time, a colour
  // that is not hex, and two empty halves.
  for (const char* bad : {"FF0000_0", "FF0000_0_0000FF_1", "FF0000_2-1_0", "FF0000_0-1", "XX0000_0-1_0", "-"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ChangeParticleEffectColor::ParseGradient(bad).has_value());
    paint->ChangeColorOverLifetime(bad);
  }
  // The gradient in the particle system and the one in the component's field both outlive the bad
  // texts, so nothing is applied in part.
  EXPECT_NEAR(ps->colorOverLifetime.color.Evaluate(0.5f).r, 0.5f, 1e-4f);
  EXPECT_EQ(paint->ColorOverLifetime.colorKeys().size(), 2u);

  paint->StartColor = Color(0, 1, 0, 1);
  // Carries colours set directly in the fields over to the particle system, which does not follow
  // the fields by itself.
  paint->ChangeColors();
  EXPECT_EQ(ps->main.startColor.color, Color(0, 1, 0, 1));
}

TEST(ExtendMeshBound, TheBoundsGrowAroundTheSameCentre) {
  test::Harness h;
  auto mesh = Mesh::Create();
  mesh->set_vertices({{0, 0, 0}, {2, 2, 2}, {2, 0, 0}});
  mesh->set_triangles({0, 1, 2});
  GameObject* g = nullptr;
  {
    // The extra size must be in place before the component wakes, which the scope delays to its
    // end.
    BuildScope build;
    g = GameObject::Create("Dough");
    g->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    g->AddComponent<ExtendMeshBound>()->_extraBoundsSize = {1, 2, 3};
  }
  const Bounds b = g->GetComponent<MeshFilter>()->mesh()->bounds();
  // The vertices span 0 to 2 on each axis, so the centre is 1 and the size 2. The extra (1, 2, 3)
  // is added to the whole size, not to each side, giving (3, 4, 5).
  EXPECT_EQ(b.center, Vector3(1, 1, 1));
  EXPECT_EQ(b.size(), Vector3(3, 4, 5));
  // The shared mesh, which other objects may draw, keeps its own.
  EXPECT_EQ(mesh->bounds().size(), Vector3(2, 2, 2));
}

TEST(TweenHelpers, AHeldTweenNeverRunsAFillReachesOneAndAMoveAimsAtItsTarget) {
  test::Harness h;
  // Held back: each tween the animation makes dies at once, until let go.
  auto* box = GameObject::Create("Box");
  auto* anim = box->AddComponent<TweenAnimation>();
  anim->type = TweenAnimationType::Move;
  anim->endValueV3 = {5, 0, 0};
  anim->duration = 0.5f;
  anim->autoPlay = false;
  auto* hold = box->AddComponent<TweenDisabler>();
  hold->_tweenAnimation = anim;
  hold->DisableTween();
  // Holding twice is the same as holding once: the single release below is enough to let go.
  hold->DisableTween();
  anim->Rebuild();
  anim->Play();
  h.Advance(1.0);
  EXPECT_FLOAT_EQ(box->transform()->position().x, 0);
  hold->ReEnableTween();
  // The tween made under the hold is dead, so it has to be built anew before it can play.
  anim->Rebuild();
  anim->Play();
  h.Advance(1.0);
  EXPECT_NEAR(box->transform()->position().x, 5, 1e-3f);

  // Fill from empty to full, telling the start and the end.
  auto* bar = GameObject::Create("Bar");
  auto* img = bar->AddComponent<Image>();
  auto* fill = bar->AddComponent<TweenImageFill>();
  fill->Duration = 0.5f;
  int started = 0, done = 0;
  fill->OnStart.AddListener([&] { ++started; });
  fill->OnComplete.AddListener([&] { ++done; });
  h.Step();
  fill->Play();
  // Play empties the bar at once, before a frame has passed.
  EXPECT_FLOAT_EQ(img->fillAmount(), 0);
  // Half of the 0.5 s duration, so half full, give or take a frame or two.
  h.Advance(0.25);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(img->fillAmount(), 0.5f, 0.05f);
  h.Advance(0.5);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  EXPECT_EQ(done, 1);

  // The end of a move is the target's position in the mover's parent space, flagged axes only.
  auto* parent = GameObject::Create("Shelf");
  parent->transform()->set_position({10, 0, 0});
  auto* mover = GameObject::Create("Jar");
  mover->transform()->SetParent(parent->transform(), false);
  auto* moveAnim = mover->AddComponent<TweenAnimation>();
  moveAnim->type = TweenAnimationType::LocalMove;
  moveAnim->endValueV3 = {7, 7, 7};
  moveAnim->autoPlay = false;
  auto* goal = GameObject::Create("Goal");
  goal->transform()->set_position({12, 3, 4});
  auto* aim = mover->AddComponent<TweenPositionProvider>();
  aim->_tweenAnimation = moveAnim;
  aim->_targetTransform = goal->transform();
  aim->_offset = {0, 1, 0};
  aim->_z = false;
  // The goal at (12, 3, 4) is (2, 3, 4) seen from the shelf at x 10. The offset makes it (2, 4,
  // 4), and z, not flagged, keeps its old 7.
  aim->FetchPosition();
  EXPECT_EQ(moveAnim->endValueV3, Vector3(2, 4, 7));
}

}  // namespace
