/*
 * Collects raw pointer, button, scroll and key events in a queue and turns them once a frame into
 * a state that the Input queries read. InputFeed only appends; Poll applies the queue, so the
 * answers hold still between polls unless the input is reset. Mouse and finger share one contact,
 * and at most one press or release is applied per poll, so each is visible for a frame of its own.
 */
#include "engine/input/input.h"

#include <bitset>
#include <deque>
#include <mutex>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// One queued event. `pos` holds the scroll amount for ScrollBy and a screen position for Down,
// Move and Up; Cancel carries none.
struct Raw {
  enum Kind { Down, Move, Up, Cancel, Button, ScrollBy, KeyChange } kind;
  Vector2 pos{0.0f};
  bool touch = false;
  int button = 0;
  bool down = false;
  KeyCode key = KeyCode::None;
};

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// The Frame flags and the Down and Up sets last for one poll; `pressed`, `keys` and `buttons` hold
// until the opposite event. `hasTouch` outlives `pressed` by one frame, so that the end of a
// contact can be seen.
struct PointerState {
  bool pressed = false, hasTouch = false, fromTouch = false, hasPosition = false;
  bool downFrame = false, upFrame = false, canceledFrame = false;
  Vector2 pos{0.0f}, delta{0.0f};
  TouchPhase phase = TouchPhase::Began;
  std::bitset<kKeys> keys, keysDown, keysUp;
  std::bitset<3> buttons, buttonsDown, buttonsUp;
  Vector2 scroll{0.0f};
  bool multiTouch = false;
};

class InputSystem : public System {
 public:
  void Feed(Raw r) {
    std::lock_guard l(mu_);
    queue_.push_back(r);
  }
  // Drops waiting events as well, so nothing fed before the reset shows up after it. The
  // multi-touch setting also returns to false.
  void ResetAll() {
    std::lock_guard l(mu_);
    queue_.clear();
    st = PointerState();
  }

  void Poll() override {
    std::lock_guard l(mu_);
    Vector2 prev = st.pos;
    st.downFrame = st.upFrame = st.canceledFrame = false;
    st.keysDown.reset();
    st.keysUp.reset();
    st.buttonsDown.reset();
    st.buttonsUp.reset();
    st.scroll = Vector2(0.0f);
    if (st.hasTouch && !st.pressed) st.hasTouch = false;  // the Ended frame is over

    bool pressChanged = false;
    while (!queue_.empty()) {
      Raw r = queue_.front();
      bool isPress = r.kind == Raw::Down || r.kind == Raw::Up || r.kind == Raw::Cancel;
      // Down, Move, Up, Down fed within one frame take three polls: Down and Move, then Up, then
      // the second Down. Without the stop a quick tap would begin and end unseen. The event stays
      // queued because it is popped only after this test.
      if (isPress && pressChanged) break;  // the rest waits for the next frame
      queue_.pop_front();
      switch (r.kind) {
        case Raw::Down:
          st.hasPosition = true;
          // A second Down during a press is ignored and does not use up the frame's one press
          // change.
          if (!st.pressed) {
            st.pressed = true;
            pressChanged = st.downFrame = st.hasTouch = true;
            st.fromTouch = r.touch;
            st.pos = prev = r.pos;
          }
          break;
        case Raw::Move:
          st.hasPosition = true;
          st.pos = r.pos;
          break;
        case Raw::Up:
        case Raw::Cancel:
          if (st.pressed) {
            st.pressed = false;
            pressChanged = true;
            st.upFrame = true;
            st.canceledFrame = r.kind == Raw::Cancel;
            // A cancel has no position of its own, so the last known one stays.
            if (r.kind == Raw::Up) st.pos = r.pos;
          }
          break;
        case Raw::Button:
          if (r.button >= 1 && r.button <= 2) {
            // Edges are set only on a real change, so a repeated down is no new press. Down and up
            // within one poll set both edges and leave the button not held.
            if (r.down && !st.buttons[r.button]) st.buttonsDown[r.button] = true;
            if (!r.down && st.buttons[r.button]) st.buttonsUp[r.button] = true;
            st.buttons[r.button] = r.down;
          }
          break;
        case Raw::ScrollBy: st.scroll += r.pos; break;
        case Raw::KeyChange: {
          size_t k = static_cast<size_t>(r.key);
          // Keeps the index inside the bitsets and ignores code 0.
          if (k == 0 || k >= kKeys) break;
          if (r.down && !st.keys[k]) st.keysDown[k] = true;
          if (!r.down && st.keys[k]) st.keysUp[k] = true;
          st.keys[k] = r.down;
          break;
        }
      }
    }
    // Net movement over all moves of this poll: from (10, 10) through (14, 10) to (20, 10) gives
    // (10, 0). A new press starts at zero.
    st.delta = st.downFrame ? Vector2(0.0f) : st.pos - prev;
    if (st.downFrame)
      st.phase = TouchPhase::Began;
    else if (st.upFrame)
      st.phase = st.canceledFrame ? TouchPhase::Canceled : TouchPhase::Ended;
    else if (st.pressed)
      st.phase = glm::length(st.delta) > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary;
  }

  PointerState st;

 private:
  std::mutex mu_;
  std::deque<Raw> queue_;
};

InputSystem& Sys() { return Runtime::Get().GetOrAddSystem<InputSystem>(SystemOrder::Input); }
}  // namespace

namespace Input {
// A mouse press counts as a touch as well, and the count includes the frame in which it ends.
int touchCount() { return Sys().st.hasTouch ? 1 : 0; }
Touch GetTouch(int index) {
  auto& s = Sys();
  Touch t;
  // Without a contact the caller gets a default Touch, so its phase means something only when
  // touchCount() is not 0.
  if (index != 0 || !s.st.hasTouch) return t;
  t.position = t.rawPosition = s.st.pos;
  t.deltaPosition = s.st.delta;
  t.deltaTime = Time::unscaledDeltaTime();
  t.phase = s.st.phase;
  return t;
}
bool touchSupported() { return true; }
bool multiTouchEnabled() { return Sys().st.multiTouch; }
void set_multiTouchEnabled(bool enabled) { Sys().st.multiTouch = enabled; }
// Button 0 is the primary contact, finger or mouse; 1 and 2 come from the secondary button events.
// Other numbers give false.
bool GetMouseButtonDown(int b) { return b == 0 ? Sys().st.downFrame : (b > 0 && b < 3 && Sys().st.buttonsDown[b]); }
bool GetMouseButton(int b) { return b == 0 ? Sys().st.pressed : (b > 0 && b < 3 && Sys().st.buttons[b]); }
bool GetMouseButtonUp(int b) {
  // A canceled press is no button release.
  return b == 0 ? Sys().st.upFrame && !Sys().st.canceledFrame : (b > 0 && b < 3 && Sys().st.buttonsUp[b]);
}
Vector3 mousePosition() { return {Sys().st.pos, 0.0f}; }
Vector2 mouseScrollDelta() { return Sys().st.scroll; }
bool GetKeyDown(KeyCode k) { return Sys().st.keysDown[static_cast<size_t>(k)]; }
bool GetKey(KeyCode k) { return Sys().st.keys[static_cast<size_t>(k)]; }
bool GetKeyUp(KeyCode k) { return Sys().st.keysUp[static_cast<size_t>(k)]; }
bool BackKeyReleased() { return GetKeyUp(KeyCode::Escape); }
// Tells the kind of the last accepted press and keeps it after the release.
bool primaryIsTouch() { return Sys().st.fromTouch; }
// True from the first Down or Move until a reset.
bool pointerPresent() { return Sys().st.hasPosition; }
}  // namespace Input

namespace InputFeed {
void PointerDown(Vector2 screen, bool fromTouch) { Sys().Feed({Raw::Down, screen, fromTouch}); }
void PointerMove(Vector2 screen) { Sys().Feed({Raw::Move, screen}); }
void PointerUp(Vector2 screen) { Sys().Feed({Raw::Up, screen}); }
void PointerCancel() { Sys().Feed({Raw::Cancel}); }
void SecondaryButton(int button, bool down) {
  Raw r{Raw::Button};
  r.button = button;
  r.down = down;
  Sys().Feed(r);
}
void Scroll(Vector2 delta) { Sys().Feed({Raw::ScrollBy, delta}); }
void Key(KeyCode key, bool down) {
  Raw r{Raw::KeyChange};
  r.key = key;
  r.down = down;
  Sys().Feed(r);
}
void Reset() { Sys().ResetAll(); }
}  // namespace InputFeed

}  // namespace engine
