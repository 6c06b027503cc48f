#pragma once
// An on-screen joystick: a base ring and a knob on a UI canvas, steered by the pointer (the one
// primary contact: mouse or finger). The component sits on the touch area; its `background` is
// the base (its radius is half its width) and `handle` the knob inside it.
//   Fixed     the base stays where it was put;
//   Floating  the base jumps to where the finger comes down and stays there while held;
//   Dynamic   like floating, and the base is dragged along when the finger leaves its ring.
// `input()` is the knob's offset in base radii: zero inside the dead zone, at most 1 long.
// Lifting the finger (or ResetInput) puts the knob and base back and the input to zero.
#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Image;

class Joystick : public UIBehaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler {
 public:
  enum class Mode { Fixed, Floating, Dynamic };
  enum class AxisOptions { Both, Horizontal, Vertical };
  Mode mode = Mode::Fixed;
  AxisOptions axisOptions = AxisOptions::Both;
  // Inside this share of the base radius the input reads zero.
  float deadZone = 0.1f;
  // How far the knob travels, in base radii.
  float handleRange = 1.0f;
  Ref<RectTransform> background;
  Ref<RectTransform> handle;
  // The knob's tint while held.
  Color pressedColor{1.0f, 0.85f, 0.55f, 1.0f};

  // True while a finger holds the stick.
  bool isJoysticTouched = false;
  Vector2 input() const { return input_; }
  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  Vector2 Direction() const { return input_; }

  // Binds the stick to the canvas that holds it and makes it the current one.
  void Initialise(Canvas* canvas);
  // The stick last initialised (or woken), null when it is gone.
  static Joystick* current();
  // Releases the stick: not touched, input zero, knob and base back at rest in their colours.
  void ResetInput();

  // A stick drawn with the app's art under `parent`: the touch area `area` (pixels of the
  // canvas; for a fixed stick the base itself), the base `diameter` pixels wide at `pos` from
  // `anchor`. The area is what takes the touches.
  static Joystick* Create(RectTransform* parent, Mode mode, Vector2 anchor, Vector2 pos, float diameter,
                          Vector2 area = {0, 0});

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 private:
  Camera* EventCamera() const;
  void Follow(Vector2 screen);
  void SetHandleTint(bool pressed);
  Ref<Canvas> canvas_;
  Vector2 input_{0.0f};
  Vector2 restPosition_{0.0f};
  Color handleColor_ = Color::white();
  bool rested_ = false;
};

}  // namespace engine
