#pragma once
// Harness verbs for tests: press, move, release, tap and drag at screen points (pixels, origin
// at the lower left). Each verb feeds the event and steps one frame, as a finger would.
#include "engine/input/input.h"
#include "engine/testing/harness.h"

namespace engine::test {

class Pointer {
 public:
  explicit Pointer(Harness& h) : h_(h) {}
  void Press(Vector2 screen) {
    InputFeed::PointerDown(screen, true);
    h_.Step();
  }
  void Move(Vector2 screen) {
    InputFeed::PointerMove(screen);
    h_.Step();
  }
  void Release(Vector2 screen) {
    InputFeed::PointerUp(screen);
    h_.Step();
  }
  void Tap(Vector2 screen) {
    Press(screen);
    Release(screen);
  }
  // Press at `from`, move in `steps` equal steps to `to` (one frame each), release there.
  void Drag(Vector2 from, Vector2 to, int steps = 10) {
    Press(from);
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
    Release(to);
  }
  void BackKey() {
    InputFeed::Key(KeyCode::Escape, true);
    h_.Step();
    InputFeed::Key(KeyCode::Escape, false);
    h_.Step();
  }

 private:
  Harness& h_;
};

}  // namespace engine::test
