#pragma once
// Harness verbs for tests: press, move, release, tap and drag at screen points (pixels, origin
// at the lower left) or at world points seen by the main camera. Each verb feeds the event and steps one frame, as a finger would.
#include "engine/input/input.h"
#include "engine/render/camera.h"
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
  // World points, through the main camera.
  static Vector2 ScreenOf(Vector3 world) {
    Camera* cam = Camera::main();
    return cam ? Vector2(cam->WorldToScreenPoint(world)) : Vector2(world);
  }
  void PressAt(Vector3 world) { Press(ScreenOf(world)); }
  void MoveTo(Vector3 world) { Move(ScreenOf(world)); }
  void ReleaseAt(Vector3 world) { Release(ScreenOf(world)); }
  void TapAt(Vector3 world) { Tap(ScreenOf(world)); }
  void DragWorld(Vector3 from, Vector3 to, int steps = 10) { Drag(ScreenOf(from), ScreenOf(to), steps); }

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
