/*
 * Lets several objects share one sliding panel whose value turns or scales whichever object was
 * pressed last. A press hands the object's remembered value to the SliderHandler, shows the slider
 * and then subscribes to its changes. Each change travels from the UI slider through
 * OnSliderValueChange to that object's UpdateScale, which remembers the value and tweens the
 * object towards its new pose. ShowSlider clears earlier listeners, so value first, show second,
 * subscribe third is the order a press must keep.
 */
#include "minigame/touch/SliderHelpers.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/ui_tween.h"

namespace game {

namespace {

// Where the slider's value lies between its limits; not clamped.
float SliderFraction(const SliderHandler& slider) {
  // A value of 15 between 10 and 20 gives 0.5. The limits must differ; BindSlider refuses a slider
  // whose range is empty or reversed.
  return (slider.CurrentSliderValue - slider.MinSliderValue) / (slider.MaxSliderValue - slider.MinSliderValue);
}

// Null when no object has the tag or it carries no handler; the callers then stay uninitialised
// and ignore presses.
SliderHandler* FindSlider(const char* tag) {
  engine::GameObject* g = engine::GameObject::FindWithTag(tag);
  return g ? g->GetComponent<SliderHandler>() : nullptr;
}

}  // namespace

// --- SliderHandler ---------------------------------------------------------------------------

void SliderHandler::Start() {
  if (_initializeSliderAtStart) InitSlider();
}

void SliderHandler::InitSlider() {
  if (!_uiSlider) _uiSlider = GetComponent<engine::Slider>();
  if (!_uiSlider) {
    engine::log::Error("SliderHandler on " + gameObject()->name() + " has no slider");
    return;
  }
  // The handler's own object is what moves in and out; the slider may be a part of it.
  _uiSliderGO = gameObject();
  _uiSliderRectTF = GetComponent<engine::RectTransform>();
  MinSliderValue = _uiSlider->minValue();
  MaxSliderValue = _uiSlider->maxValue();
  initialSliderValue = MaxSliderValue * 0.5f;
  // Set before BindSlider adds its listener, so this first value is not reported as a change
  // through it.
  _uiSlider->set_value(initialSliderValue);
  if (MinSliderValue >= MaxSliderValue) {
    engine::log::Error("Minimum Slider Value Cannot Be Equal To or Greater than Max Slider Value");
    return;
  }
  BindSlider();
}

void SliderHandler::BindSlider() {
  // A slider without a usable range reports nothing, whoever asks.
  if (!_uiSlider || MinSliderValue >= MaxSliderValue) return;
  _uiSlider->onValueChanged.AddListener(this, [this](float v) { OnSliderValueChange(v); });
}

void SliderHandler::OnSliderValueChange(float value) {
  // Stored before the event fires, because the listeners get no argument and read the value from
  // this field.
  CurrentSliderValue = value;
  onSliderValueChange.Invoke();
}

bool SliderHandler::Near(engine::Vector2 position) const {
  if (!_uiSliderRectTF) return false;
  engine::Vector2 d = _uiSliderRectTF->anchoredPosition() - position;
  return std::sqrt(d.x * d.x + d.y * d.y) <= PositionTolerance;
}

// Brings the slider to CurrentSliderValue, which the caller has set. When a tween is needed,
// binding waits for its end, so the values passed on the way don't reach the object through this
// binding.
void SliderHandler::UpdateSliderValues() {
  if (!_uiSlider) return;
  // A value tween still running from an earlier object must not bind the slider a second time.
  _valueTween.Kill();
  if (std::fabs(_uiSlider->value() - CurrentSliderValue) > ValueTolerance) {
    engine::Ref<SliderHandler> self(this);
    _valueTween = engine::tween::Value(_uiSlider.get(), CurrentSliderValue, ValueTweenDuration)
                      .SetEase(engine::Ease::OutQuad)
                      .OnComplete([self] {
                        if (self) self->BindSlider();
                      });
  } else {
    BindSlider();
  }
}

// Clears the listeners of both the UI slider and this handler, so a caller adds its own only
// afterwards. The value is updated even when the panel is already in place or on its way.
void SliderHandler::ShowSlider() {
  if (!_uiSlider || !_uiSliderRectTF) return;
  // The next object to bind owns the slider.
  _uiSlider->onValueChanged.RemoveAllListeners();
  onSliderValueChange.RemoveAllListeners();
  UpdateSliderValues();
  if (_uiSliderGO->activeSelf() && Near(_sliderEnabledAnchoredPosition)) {
    engine::log::Info("Slider Already Displayed");
    return;
  }
  if (_sliderEnableTweenPlaying) return;
  _uiSliderGO->SetActive(true);
  Move(_sliderEnabledAnchoredPosition, _sliderEnableTimeDuration, engine::Ease::OutBack, true);
}

void SliderHandler::HideSlider() {
  if (!_uiSliderGO || !_uiSliderRectTF || !_uiSliderGO->activeSelf() || Near(_sliderDisabledAnchoredPosition)) {
    engine::log::Info("Slider Already Hidden");
    return;
  }
  if (_sliderDisableTweenPlaying) return;
  // Only the position changes: the object stays active after a hide, so Near is what tells a
  // hidden panel from a shown one.
  Move(_sliderDisabledAnchoredPosition, _sliderDisableTimeDuration, engine::Ease::InBack, false);
}

// One move at a time: a show ends a running hide and the other way round.
void SliderHandler::Move(engine::Vector2 to, float duration, engine::Ease ease, bool show) {
  (show ? _hideTween : _showTween).Kill();
  (show ? _sliderDisableTweenPlaying : _sliderEnableTweenPlaying) = false;
  (show ? _sliderEnableTweenPlaying : _sliderDisableTweenPlaying) = true;
  // The callback checks this Ref, as the handler may be destroyed before the move ends.
  engine::Ref<SliderHandler> self(this);
  (show ? _showTween : _hideTween) = engine::tween::AnchorPos(_uiSliderRectTF.get(), to, duration)
                                         .SetEase(ease)
                                         .SetDelay(MoveDelay)
                                         .OnComplete([self, show] {
                                           if (self) (show ? self->_sliderEnableTweenPlaying : self->_sliderDisableTweenPlaying) = false;
                                         });
}

// --- RotateWithSlider ------------------------------------------------------------------------

void RotateWithSlider::Start() {
  if (!_sliderHandler) _sliderHandler = FindSlider(SliderTag);
  if (!_sliderHandler) return;
  _transform = transform();
  // Kept as the pose before any slider change; the press handler works only once this setup has
  // finished.
  _initialRotation = _currentRotation = transform()->rotation();
  _objectInitialized = true;
}

void RotateWithSlider::OnPointerDown(engine::PointerEventData&) {
  if (!_objectInitialized || !_sliderHandler) return;
  SliderHandler* slider = _sliderHandler.get();
  slider->CurrentSliderValue = _currentSliderValueBasedOnObjectRotation;
  engine::log::Debug("currentslidervalue " + std::to_string(_currentSliderValueBasedOnObjectRotation));
  slider->ShowSlider();
  // Added after ShowSlider, which would otherwise remove it with the previous object's listener.
  slider->onSliderValueChange.AddListener(this, [this] { UpdateScale(); });
}

float RotateWithSlider::GetUpdatedRotationValueFromSliderValue(ScaleAxis axis) const {
  if (!_sliderHandler) return 0.0f;
  auto i = static_cast<int>(axis);
  // Degrees in [0, 360): a range across 0 goes the long way, through the half turn.
  float from = engine::Quat::EulerAngles(_mintargetRotation)[i];
  float to = engine::Quat::EulerAngles(_maxtargetRotation)[i];
  // From 350 to 10 at fraction 0.25 this gives 350 - 340 * 0.25 = 265.
  return from + (to - from) * SliderFraction(*_sliderHandler);
}

void RotateWithSlider::UpdateScale() {
  if (!_sliderHandler || !_transform) return;
  // Remembered per object, so the next press returns the shared slider to where this object left
  // it.
  _currentSliderValueBasedOnObjectRotation = _sliderHandler->CurrentSliderValue;
  engine::Vector3 angles{GetUpdatedRotationValueFromSliderValue(ScaleAxis::X),
                         GetUpdatedRotationValueFromSliderValue(ScaleAxis::Y),
                         GetUpdatedRotationValueFromSliderValue(ScaleAxis::Z)};
  _currentRotation = engine::Quat::Euler(angles);
  // Changes can arrive faster than a turn finishes; ending the old tween keeps two from driving
  // the rotation at once.
  _tween.Kill();
  _tween = engine::tween::Rotate(_transform.get(), angles, _rotateDuration).SetEase(engine::Ease::OutQuad);
}

// --- ScaleWithSlider -------------------------------------------------------------------------

void ScaleWithSlider::Start() {
  if (!_sliderHandler) _sliderHandler = FindSlider(SliderTag);
  if (!_sliderHandler) return;
  _transform = transform();
  _initialScale = _currentScale = transform()->localScale();
  // Read once here, so the handler's InitSlider must have run already for this to be half the
  // slider's maximum.
  _currentSliderValueBasedOnObjectScale = _sliderHandler->initialSliderValue;
  _objectInitialized = true;
}

void ScaleWithSlider::OnPointerDown(engine::PointerEventData&) {
  if (!_objectInitialized || !_sliderHandler) return;
  SliderHandler* slider = _sliderHandler.get();
  slider->CurrentSliderValue = _currentSliderValueBasedOnObjectScale;
  slider->ShowSlider();
  // Must follow ShowSlider, which empties this listener list.
  slider->onSliderValueChange.AddListener(this, [this] { UpdateScale(); });
}

float ScaleWithSlider::GetUpdatedScaleValueFromSliderValue(ScaleAxis axis) const {
  if (!_sliderHandler) return 0.0f;
  auto i = static_cast<int>(axis);
  // Each axis is interpolated alone: limits 1 and 3 at fraction 0.25 give 1.5, and an axis with
  // equal limits keeps that size.
  return _mintargetScale[i] + (_maxtargetScale[i] - _mintargetScale[i]) * SliderFraction(*_sliderHandler);
}

void ScaleWithSlider::UpdateScale() {
  if (!_sliderHandler || !_transform) return;
  _currentSliderValueBasedOnObjectScale = _sliderHandler->CurrentSliderValue;
  // Holds the target scale, which the object itself reaches only when the tween ends.
  _currentScale = {GetUpdatedScaleValueFromSliderValue(ScaleAxis::X), GetUpdatedScaleValueFromSliderValue(ScaleAxis::Y),
                   GetUpdatedScaleValueFromSliderValue(ScaleAxis::Z)};
  _tween.Kill();
  _tween = engine::tween::Scale(_transform.get(), _currentScale, _scaleDuration).SetEase(engine::Ease::OutQuad);
}

}  // namespace game
