/*
 * Turns pointer events and interactability into a visual state, and builds buttons, grouped
 * toggles and sliders on top. Pointer handlers set flags, Evaluate derives the state from them,
 * StartTransition sets up a fade and Update advances it. Toggle and Slider send value changes
 * through their own Set, which stores the value before updating visuals and raising the event. A
 * ToggleGroup and its toggles refer to each other, so both sides undo the link on destruction.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"

namespace engine {

// --- Selectable ---------------------------------------------------------------------------

Graphic* Selectable::Target() const { return targetGraphic ? targetGraphic.get() : GetComponent<Graphic>(); }

Camera* Selectable::eventCamera() const { return detail::EventCameraOf(gameObject()); }

void Selectable::set_interactable(bool v) {
  if (interactable_ == v) return;
  interactable_ = v;
  Refresh(false);
}

bool Selectable::IsInteractable() const {
  return interactable_ && (!gameObject() || detail::GroupStateAt(gameObject()).interactable);
}

// Disabled outranks the pointer flags. Pressed needs the pointer both down and inside, so sliding
// off a held widget shows Normal and sliding back shows Pressed again.
Selectable::SelectionState Selectable::Evaluate() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Refresh(bool instant) {
  SelectionState s = Evaluate();
  // An instant refresh runs even when the state is unchanged, which lets OnEnable apply the look
  // for the current state.
  if (s != state_ || instant) StartTransition(s, instant);
}

void Selectable::StartTransition(SelectionState s, bool instant) {
  // Stored before anything else because Update, which may run at the end of this call, compares
  // against it.
  state_ = s;
  fading_ = false;
  elapsed_ = 0.0f;
  if (transition == Transition::ColorTint) {
    Graphic* g = Target();
    if (!g) return;
    const Color* c = &colors.normalColor;
    if (s == SelectionState::Highlighted) c = &colors.highlightedColor;
    if (s == SelectionState::Pressed) c = &colors.pressedColor;
    if (s == SelectionState::Disabled) c = &colors.disabledColor;
    // Starts from the tint now showing, so a fade interrupted halfway continues without a jump.
    tintFrom_ = g->tintColor();
    tintTo_ = *c * colors.colorMultiplier;
    duration_ = instant ? 0.0f : colors.fadeDuration;
  } else if (transition == Transition::Scale) {
    Graphic* g = Target();
    Transform* t = g ? g->transform() : transform();
    if (!t) return;
    // The base is re-read each time, so scale changes made by other code are kept.
    if (scaleNow_ != 0.0f) baseScale_ = t->localScale() / scaleNow_;
    float k = scales.normalScale;
    if (s == SelectionState::Highlighted) k = scales.highlightedScale;
    if (s == SelectionState::Pressed) k = scales.pressedScale;
    if (s == SelectionState::Disabled) k = scales.disabledScale;
    scaleFrom_ = scaleNow_;
    scaleTo_ = k;
    duration_ = instant ? 0.0f : scales.duration;
  } else {
    return;
  }
  fading_ = true;
  // A zero duration is applied within this call instead of waiting for the next frame.
  if (duration_ <= 0.0f) Update();
}

void Selectable::Update() {
  // Polled each frame because a canvas group above can change interactability without calling this
  // widget.
  SelectionState s = Evaluate();
  if (s != state_) StartTransition(s, false);
  if (!fading_) return;
  elapsed_ += Time::unscaledDeltaTime();
  float t = duration_ > 0.0f ? Mathf::Clamp01(elapsed_ / duration_) : 1.0f;
  if (transition == Transition::ColorTint) {
    if (Graphic* g = Target()) g->SetTintColor(t >= 1.0f ? tintTo_ : Color::Lerp(tintFrom_, tintTo_, t));
  } else if (transition == Transition::Scale) {
    Graphic* g = Target();
    if (Transform* tr = g ? g->transform() : transform()) {
      scaleNow_ = t >= 1.0f ? scaleTo_ : Mathf::Lerp(scaleFrom_, scaleTo_, t);
      tr->set_localScale(baseScale_ * scaleNow_);
    }
  }
  if (t >= 1.0f) fading_ = false;
}

void Selectable::OnEnable() { Refresh(true); }

void Selectable::OnDisable() {
  // Forgets the pointer, so the widget does not come back highlighted or pressed when enabled
  // again.
  pointerInside_ = pointerDown_ = false;
  StartTransition(SelectionState::Normal, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
  pointerDown_ = true;
  Refresh(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  Refresh(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  Refresh(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  Refresh(false);
}

// --- Button -------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  // Checked here rather than in the click handler, so calls from code obey the same conditions.
  if (!IsActive() || !IsInteractable()) return;
  Guard("Button.onClick", this, [&] { onClick.Invoke(); });
}

// --- ToggleGroup --------------------------------------------------------------------------

ToggleGroup::~ToggleGroup() {
  // Clears the back reference of each toggle that still names this group.
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->group_.get() == this) t->group_ = nullptr;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  // Null and already registered toggles are ignored, so the list holds a toggle once.
  if (t && std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also sweeps out entries whose toggle is gone.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  // Iterates over a copy, since callbacks may add or remove toggles and so change toggles_ during
  // the loop.
  auto list = toggles_;
  for (auto& r : list) {
    Toggle* t = r.get();
    if (!t || t == on || !t->isOn()) continue;
    if (sendCallback)
      t->set_isOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r && r->isOn()) out.push_back(r.get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool keep = allowSwitchOff;
  // Without this, Toggle::Set in an active group would refuse to turn off the last toggle. The
  // previous setting is put back at the end.
  allowSwitchOff = true;
  auto list = toggles_;
  for (auto& r : list) {
    if (!r) continue;
    if (sendCallback)
      r->set_isOn(false);
    else
      r->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = keep;
}

// --- Toggle -------------------------------------------------------------------------------

Toggle::~Toggle() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::set_group(ToggleGroup* g) {
  if (group_.get() == g) return;
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = g;
  if (!g) return;
  // Registration comes before the notification: the other toggles may only go off if the group
  // already counts this one as on.
  g->RegisterToggle(this);
  if (isOn_) g->NotifyToggleOn(this);
}

void Toggle::Set(bool v, bool notify) {
  ToggleGroup* g = group_.get();
  bool next = v;
  // The last one on in a group that must keep one stays on.
  if (!next && isOn_ && g && g->isActiveAndEnabled() && !g->allowSwitchOff) {
    bool otherOn = false;
    for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
    // If this is the only one on, a request for off becomes on again, equals the current value,
    // and returns below with no event.
    if (!otherOn) next = true;
  }
  if (next == isOn_) return;
  // Must be set before NotifyToggleOn. The others then find this toggle on in ActiveToggles and
  // agree to switch off. Their events arrive before this one's.
  isOn_ = next;
  if (isOn_ && g) g->NotifyToggleOn(this, notify);
  ShowState();
  if (notify) Guard("Toggle.onValueChanged", this, [&] { onValueChanged.Invoke(isOn_); });
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.get()) {
    Color c = g->tintColor();
    // Only alpha changes, so the graphic keeps its tint colour.
    c.a = isOn_ ? 1.0f : 0.0f;
    g->SetTintColor(c);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowState();
}

void Toggle::OnDisable() { Selectable::OnDisable(); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  set_isOn(!isOn_);
}

// --- Slider -------------------------------------------------------------------------------

float Slider::Clamp(float v) const {
  float c = Mathf::Clamp(v, min_, max_);
  // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  return whole_ ? Mathf::RoundHalfEven(c) : c;
}

float Slider::value() const { return whole_ ? Mathf::RoundHalfEven(value_) : value_; }

void Slider::set_minValue(float v) {
  min_ = v;
  // Clamps the stored value to the new range and raises the event if that changes it.
  Set(value_, true);
  // Needed even when the value stays, because Set then returns early: 5 in 0..10 sits at 0.5, but
  // at about 0.17 once the minimum is 4.
  UpdateVisuals();
}

void Slider::set_maxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::set_wholeNumbers(bool v) {
  whole_ = v;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range has no meaningful position, so it reads as 0.
  if (Mathf::Approximately(min_, max_)) return 0.0f;
  return Mathf::InverseLerp(min_, max_, value());
}

void Slider::set_normalizedValue(float v) { set_value(Mathf::Lerp(min_, max_, v)); }

void Slider::Set(float v, bool notify) {
  float nv = Clamp(v);
  if (value_ == nv) return;
  value_ = nv;
  UpdateVisuals();
  if (notify) Guard("Slider.onValueChanged", this, [&] { onValueChanged.Invoke(nv); });
}

void Slider::UpdateVisuals() {
  float nv = normalizedValue();
  int ax = axis();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 amin(0.0f), amax(1.0f);
    Image* img = fill->GetComponent<Image>();
    // A filled image keeps its full rectangle and shows the value by fill amount. Other fills are
    // resized by anchors: 0.25 spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (img && img->type == Image::Type::Filled)
      img->set_fillAmount(nv);
    else if (reversed())
      amin[ax] = 1.0f - nv;
    else
      amax[ax] = nv;
    if (fill->anchorMin() != amin) fill->set_anchorMin(amin);
    if (fill->anchorMax() != amax) fill->set_anchorMax(amax);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 amin(0.0f), amax(1.0f);
    // Equal anchors on the slider's axis pin the handle to one point, while it stays stretched
    // across the other axis.
    amin[ax] = amax[ax] = reversed() ? 1.0f - nv : nv;
    if (handle->anchorMin() != amin) handle->set_anchorMin(amin);
    if (handle->anchorMax() != amax) handle->set_anchorMax(amax);
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the stored value into range without raising an event.
  Set(value_, false);
  UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = nullptr;
  // Measures along the handle's parent, then the fill's parent, then the slider itself, whichever
  // is found first.
  if (handleRect) area = handleRect->parentRectTransform();
  if (!area && fillRect) area = fillRect->parentRectTransform();
  if (!area) area = rectTransform();
  int ax = axis();
  Rect r = area->rect();
  if (r.size()[ax] <= 0) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, eventCamera(), local)) return;
  // Makes the point relative to the area's low corner and removes the grab offset. In a 200 wide
  // area, a pointer at 110 holding the handle 10 right of its origin gives 100 / 200 = 0.5.
  local -= r.min() + offset_;
  float v = Mathf::Clamp01(local[ax] / r.size()[ax]);
  set_normalizedValue(reversed() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsActive() || !IsInteractable()) return;
  // Cleared first so an offset from an earlier grab does not shift a press on the track, which
  // jumps straight to the pointer.
  offset_ = Vector2(0.0f);
  Camera* cam = eventCamera();
  Vector2 local;
  if (handleRect && RectTransformUtility::RectangleContainsScreenPoint(handleRect.get(), e.pressPosition, cam) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(handleRect.get(), e.pressPosition, cam, local)) {
    // Grabbing the handle keeps it under the finger where it was taken.
    offset_ = local;
  } else {
    UpdateDrag(e);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsActive() || !IsInteractable()) return;
  UpdateDrag(e);
}

// Lets the drag begin without the usual minimum travel, so small adjustments register.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace engine
