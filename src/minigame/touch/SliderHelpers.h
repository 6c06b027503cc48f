#pragma once
// One on-screen slider shared by the objects of a scene: the object touched last binds it and
// follows it, rotating or scaling between two targets.
#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace game {

// Shows and hides the shared slider and reports its changes to whoever bound it last. It moves
// its own object (the slider, or a bar holding it).
class SliderHandler : public engine::Behaviour {
 public:
  static constexpr float PositionTolerance = 5.0f;
  static constexpr float MoveDelay = 0.1f;
  static constexpr float ValueTweenDuration = 0.5f;
  static constexpr float ValueTolerance = 0.0005f;

  bool _initializeSliderAtStart = false;
  engine::Ref<engine::Slider> _uiSlider;
  engine::Vector2 _sliderEnabledAnchoredPosition{0.0f};
  float _sliderEnableTimeDuration = 0.75f;
  engine::Vector2 _sliderDisabledAnchoredPosition{0.0f};
  float _sliderDisableTimeDuration = 0.75f;
  engine::Event<> onSliderValueChange;
  engine::Ref<engine::GameObject> _uiSliderGO;
  engine::Ref<engine::RectTransform> _uiSliderRectTF;
  bool _sliderEnableTweenPlaying = false;
  bool _sliderDisableTweenPlaying = false;
  float MinSliderValue = 0.0f;
  float MaxSliderValue = 0.0f;
  float initialSliderValue = 0.0f;
  float CurrentSliderValue = 0.0f;

  void Start() override;
  void InitSlider();
  void ShowSlider();
  void HideSlider();
  void UpdateSliderValues();
  void OnSliderValueChange(float value);

 private:
  void BindSlider();
  void Move(engine::Vector2 to, float duration, engine::Ease ease, bool show);
  bool Near(engine::Vector2 position) const;
  engine::Tween _showTween, _hideTween, _valueTween;
};

// Turns its object between two rotations as the shared slider moves, once touched.
class RotateWithSlider : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  enum class ScaleAxis { X = 0, Y = 1, Z = 2 };
  static constexpr const char* SliderTag = "Rotate Slider";

  engine::Ref<SliderHandler> _sliderHandler;
  float _rotateDuration = 0.5f;
  engine::Quaternion _maxtargetRotation = engine::Quat::identity();
  engine::Quaternion _mintargetRotation = engine::Quat::identity();
  engine::Quaternion _currentRotation = engine::Quat::identity();
  engine::Quaternion _initialRotation = engine::Quat::identity();
  engine::Ref<engine::Transform> _transform;
  bool _objectInitialized = false;
  float _currentSliderValueBasedOnObjectRotation = 0.0f;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void UpdateScale();
  // The angle (degrees) of `axis` for the slider's current value, between the two targets.
  float GetUpdatedRotationValueFromSliderValue(ScaleAxis axis) const;

 private:
  engine::Tween _tween;
};

// Scales its object between two sizes as the shared slider moves, once touched.
class ScaleWithSlider : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  enum class ScaleAxis { X = 0, Y = 1, Z = 2 };
  static constexpr const char* SliderTag = "Scale Slider";

  engine::Ref<SliderHandler> _sliderHandler;
  bool _useScaleMultiplier = false;
  float _scaleDuration = 0.5f;
  float _scaleMultiplierValue = 1.0f;
  engine::Vector3 _maxtargetScale{1.0f};
  engine::Vector3 _mintargetScale{1.0f};
  engine::Vector3 _currentScale{1.0f};
  engine::Vector3 _initialScale{1.0f};
  engine::Ref<engine::Transform> _transform;
  bool _objectInitialized = false;
  float _currentSliderValueBasedOnObjectScale = 0.0f;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void UpdateScale();
  float GetUpdatedScaleValueFromSliderValue(ScaleAxis axis) const;

 private:
  engine::Tween _tween;
};

}  // namespace game
