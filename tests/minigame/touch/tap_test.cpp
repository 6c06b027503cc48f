// Taps and the start of a drag.
#include "engine/input/input.h"
#include "touch_fixture.h"

using namespace touchkit;

namespace {
// Frames of 1/64 s add up exactly, so "0.1875 s" and "0.203125 s" are what the tap sees.
engine::test::HarnessOptions ExactFrames() {
  engine::test::HarnessOptions o;
  // 1/64 is a power of two, so a double holds it exactly and sums of it carry no rounding error.
  o.frameSeconds = 1.0 / 64.0;
  return o;
}

// Piece hands the object over inactive; it is switched on only once the Tappable is attached.
Tappable* MakeTappable(Vector2 at) {
  auto* g = TouchScene::Piece("Drum", at, {1, 1});
  auto* t = g->AddComponent<Tappable>();
  g->SetActive(true);
  return t;
}
}  // namespace

TEST(Tap, OnlyAQuickReleaseTaps) {
  struct Case {
    int framesHeld;  // between the press frame and the release frame
    bool tappable;
    int taps;
  };
  // Held for (framesHeld + 1) / 64 s: 12 -> 0.203 s, 11 -> 0.1875 s.
  for (const Case& c : {Case{0, true, 1}, Case{11, true, 1}, Case{12, true, 0}, Case{40, true, 0}, Case{0, false, 0}}) {
    SCOPED_TRACE(c.framesHeld);
    engine::test::Harness h(ExactFrames());
    TouchScene scene(h);
    Tappable* drum = MakeTappable({0, 0});
    drum->SetIsTappable(c.tappable);
    int taps = 0;
    drum->onTap.AddListener([&] { ++taps; });
    h.Step();
    scene.pointer.Press(TouchScene::Screen(Vector2{0, 0}));
    // With framesHeld 0 no frame is stepped here, and the hold is the single frame between press
    // and release.
    h.Step(c.framesHeld);
    scene.pointer.Release(TouchScene::Screen(Vector2{0, 0}));
    h.Step(3);
    EXPECT_EQ(taps, c.taps);
  }
}

TEST(Tap, TheClickOperationTapsWhateverTheFlagAndALostContactDoesNot) {
  engine::test::Harness h(ExactFrames());
  TouchScene scene(h);
  Tappable* drum = MakeTappable({0, 0});
  int taps = 0;
  drum->onTap.AddListener([&] { ++taps; });
  h.Step();
  drum->IsTappable(false);
  // The flag stops taps that come from the pointer, but not this direct call, which also does
  // without event data.
  drum->OnPointerClick(nullptr);
  EXPECT_EQ(taps, 1);

  drum->IsTappable(true);
  scene.pointer.Press(TouchScene::Screen(Vector2{0, 0}));
  // The flag is on again and the contact is short enough for a tap, so only the missing release
  // keeps the count at 1.
  engine::InputFeed::PointerCancel();
  h.Step(2);
  EXPECT_EQ(taps, 1) << "the window lost focus: the finger never lifted";
}

TEST(Tap, ADraggableFollowsOnlyPastTheDragThreshold) {
  struct Case {
    float pixels;
    bool drags;
  };
  for (const Case& c : {Case{5, false}, Case{9, false}, Case{15, true}, Case{60, true}}) {
    SCOPED_TRACE(c.pixels);
    engine::test::Harness h;
    TouchScene scene(h);
    Draggable* d = TouchScene::MakeDraggable("Pea", {0, 0}, "pea");
    d->onIncorrectHandle = Draggable::ObjectResetType::None;  // stays where it is let go
    int drags = 0;
    d->onDragEvent.AddListener([&] { ++drags; });
    h.Step();
    Vector2 at = TouchScene::Screen(Vector2{0, 0});
    scene.pointer.Press(at);
    scene.pointer.Move(at + Vector2{c.pixels * 0.5f, 0});
    scene.pointer.Move(at + Vector2{c.pixels, 0});
    h.Step(5);
    EXPECT_EQ(drags > 0, c.drags);
    float moved = d->transform()->position().x * 100.0f;  // pixels
    // Past the threshold, which lies between 9 and 15 pixels, the piece makes up the whole
    // distance and not just the part beyond it: 15 pixels of finger travel move it 0.15 units.
    // Below the threshold it stays put.
    if (c.drags)
      EXPECT_NEAR(moved, c.pixels, 0.5f);
    else
      EXPECT_NEAR(moved, 0.0f, 1e-3f);
    scene.pointer.Release(at + Vector2{c.pixels, 0});
  }
}
