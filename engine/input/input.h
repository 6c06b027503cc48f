#pragma once
// The pointer model and keys. One primary contact (finger 0 or the left mouse button) is seen
// both as touch 0 and as mouse button 0, so code reading either sees one gesture. The platform
// layer (window, tests) feeds raw events through InputFeed; they take effect at the next frame's
// poll, at most one press change per frame so that a quick tap still shows Began then Ended.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};  // pixels, origin at the lower left
  Vector2 deltaPosition{0.0f};
  Vector2 rawPosition{0.0f};
  float deltaTime = 0.0f;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None, Escape, Return, Space, Backspace, Tab, F11, LeftArrow, RightArrow, UpArrow, DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Count
};

namespace Input {
int touchCount();
// Touch 0 while touchCount() > 0; a default touch otherwise.
Touch GetTouch(int index);
bool touchSupported();
bool multiTouchEnabled();
void set_multiTouchEnabled(bool enabled);
// Button 0 is the primary contact; 1 and 2 are the right and middle mouse buttons.
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
Vector3 mousePosition();
Vector2 mouseScrollDelta();
bool GetKeyDown(KeyCode key);
bool GetKey(KeyCode key);
bool GetKeyUp(KeyCode key);
// The device back key: Escape released this frame.
bool BackKeyReleased();
// True when the current contact comes from a touch screen rather than a mouse.
bool primaryIsTouch();
// True once the platform reported any pointer position (a mouse can hover without pressing).
bool pointerPresent();
}  // namespace Input

// Raw events from the platform; safe to call between frames (and from tests).
namespace InputFeed {
void PointerDown(Vector2 screen, bool fromTouch = false);
void PointerMove(Vector2 screen);
void PointerUp(Vector2 screen);
void PointerCancel();
void SecondaryButton(int button, bool down);
void Scroll(Vector2 delta);
void Key(KeyCode key, bool down);
// Forgets everything (focus lost, tests).
void Reset();
}  // namespace InputFeed

}  // namespace engine
