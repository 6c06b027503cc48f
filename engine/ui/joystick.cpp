/*
 * Turns pointer events on a touch area into a direction vector and moves a base and a knob to
 * match. A press records the rest position once, moves the base if the mode asks for it, tints the
 * knob and calls Follow; drags call Follow again, and a release or a disable goes through
 * ResetInput. One shared reference names the current stick: Awake claims it when it is free,
 * Initialise takes it over regardless.
 */
#include "engine/ui/joystick.h"

#include "engine/core/gameobject.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_art.h"

namespace engine {

namespace {
Ref<Joystick>& Current() {
  static Ref<Joystick> current;
  return current;
}

// Both anchors sit on the same point, so sizeDelta is the actual size whatever the parent
// measures.
RectTransform* Child(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  auto* rt = RectTransform::Create(name, parent);
  rt->set_anchorMin(anchor);
  rt->set_anchorMax(anchor);
  rt->set_pivot({0.5f, 0.5f});
  rt->set_sizeDelta(size);
  rt->set_anchoredPosition(pos);
  return rt;
}
}  // namespace

Joystick* Joystick::current() { return Current().get(); }

void Joystick::Awake() {
  UIBehaviour::Awake();
  if (!Current()) Current() = this;
}

void Joystick::OnDisable() {
  // A stick disabled while held would otherwise keep its last input and its pressed tint.
  if (isJoysticTouched) ResetInput();
}

void Joystick::OnDestroy() {
  // Another stick may have become current since, and it must keep its place.
  if (Current().get() == this) Current().reset();
}

void Joystick::Initialise(Canvas* canvas) {
  canvas_ = canvas;
  Current() = this;
  ResetInput();
}

Camera* Joystick::EventCamera() const {
  Canvas* c = canvas_ ? canvas_.get() : (rectTransform() ? rectTransform()->gameObject()->GetComponentInParent<Canvas>() : nullptr);
  return c ? c->eventCamera() : nullptr;
}

void Joystick::SetHandleTint(bool pressed) {
  Image* knob = handle ? handle->gameObject()->GetComponent<Image>() : nullptr;
  if (!knob) return;
  // The knob's own colour is saved on press and put back while the touched flag is still set. A
  // reset without a press leaves the knob alone, as handleColor_ would hold no saved colour.
  if (pressed) {
    handleColor_ = knob->color;
    knob->color = pressedColor;
  } else if (isJoysticTouched) {
    knob->color = handleColor_;
  }
}

void Joystick::ResetInput() {
  // This has to come before the flag is cleared, or the knob would stay in its pressed colour.
  SetHandleTint(false);
  isJoysticTouched = false;
  input_ = Vector2(0.0f);
  if (handle) handle->set_anchoredPosition({0, 0});
  if (background && rested_) background->set_anchoredPosition(restPosition_);
}

void Joystick::OnPointerDown(PointerEventData& e) {
  RectTransform* base = background.get();
  if (!base || !IsActive()) return;
  // Taken at the first press and kept, since a floating or dynamic base is moved afterwards and
  // must find its way back. Until then ResetInput leaves the base where it is.
  if (!rested_) {
    restPosition_ = base->anchoredPosition();
    rested_ = true;
  }
  if (mode != Mode::Fixed) {
    // The base comes to the finger.
    Vector3 world;
    if (RectTransformUtility::ScreenPointToWorldPointInRectangle(base, e.position, EventCamera(), world))
      base->transform()->set_position(world);
  }
  // A second press during a hold must not save the pressed colour as the knob's own.
  if (!isJoysticTouched) SetHandleTint(true);
  isJoysticTouched = true;
  Follow(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
  if (isJoysticTouched) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData&) { ResetInput(); }

void Joystick::Follow(Vector2 screen) {
  RectTransform* base = background.get();
  if (!base) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(base, screen, EventCamera(), local)) return;
  Rect r = base->rect();
  float radius = r.width * 0.5f;
  if (radius <= 0) return;
  // The offset is measured in base radii: on a base 200 wide, a finger 50 to the right of the
  // centre gives 0.5. The locked axis is zeroed before the length is taken, so it counts towards
  // neither the dead zone nor the range.
  Vector2 d = (local - r.center()) / radius;
  if (axisOptions == AxisOptions::Horizontal) d.y = 0;
  if (axisOptions == AxisOptions::Vertical) d.x = 0;
  float mag = glm::length(d);
  float range = std::max(handleRange, 1e-3f);
  if (mode == Mode::Dynamic && mag > range) {
    // Pulled past its ring: the base follows the finger, which stays on the ring's edge.
    Vector2 shift = d / mag * (mag - range) * radius;
    base->transform()->set_position(base->transform()->TransformPoint(Vector3(r.center() + shift, 0.0f)));
    d = d / mag * range;
    mag = range;
  }
  Vector2 dir = mag > 0 ? d / mag : Vector2(0.0f);
  // Past the dead zone the length is passed on unscaled: with 0.1, an offset of 0.05 reads zero
  // and 0.2 reads 0.2. The cap of 1 holds even if handleRange lets the knob travel further.
  input_ = mag < deadZone ? Vector2(0.0f) : dir * std::min(mag, 1.0f);
  if (handle) handle->set_anchoredPosition(dir * std::min(mag, range) * radius);
}

Joystick* Joystick::Create(RectTransform* parent, Mode mode, Vector2 anchor, Vector2 pos, float diameter, Vector2 area) {
  bool fixed = mode == Mode::Fixed || area.x <= 0 || area.y <= 0;
  Vector2 areaSize = fixed ? Vector2(diameter) : area;
  auto* zone = Child("Joystick", parent->transform(), anchor, pos, areaSize);
  // Invisible, but it takes the touches.
  auto* hit = zone->gameObject()->AddComponent<Image>();
  hit->color = Color(1, 1, 1, 0);
  auto* base = Child("Base", zone->transform(), {0.5f, 0.5f}, {0, 0}, Vector2(diameter));
  auto* ring = base->gameObject()->AddComponent<Image>();
  // Ring and knob take no raycasts, so touches on them fall to the transparent image on the area,
  // where the Joystick sits.
  ring->raycastTarget = false;
  SetArt(ring, "joystick.base");
  auto* knob = Child("Handle", base->transform(), {0.5f, 0.5f}, {0, 0}, Vector2(diameter * 0.45f));
  auto* knobImage = knob->gameObject()->AddComponent<Image>();
  knobImage->raycastTarget = false;
  SetArt(knobImage, "joystick.knob");
  auto* stick = zone->gameObject()->AddComponent<Joystick>();
  stick->mode = mode;
  stick->background = base;
  stick->handle = knob;
  // Initialise resets the knob, so it comes after the handle and background are set. With no
  // canvas above yet, EventCamera looks for one whenever it is needed.
  if (Canvas* c = zone->gameObject()->GetComponentInParent<Canvas>()) stick->Initialise(c);
  return stick;
}

}  // namespace engine
