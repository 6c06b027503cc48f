#pragma once
// Small movers, looks and relays of the UI and the world: a bobbing balloon, a floating UI
// element that waits for its layout, a column layout that grows sideways, a looping shine and a
// soft shadow for buttons, and relays that turn clicks and drags into events.
#include <memory>

#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/effect_materials.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Sways its world position up and down (or side to side) from where it started.
class BalloonEffect : public engine::Behaviour {
 public:
  enum class EffectType { Vertical = 0, Horizontal = 1 };

  EffectType _effectType = EffectType::Vertical;
  float _amplitude = 20.0f;
  float _speed = 2.0f;
  engine::Ref<engine::Transform> _transform;
  engine::Vector3 _targetPos{0.0f};
  float _initialValue = 0.0f;
  float _timeOffset = 0.0f;

 protected:
  void Awake() override { _transform = transform(); }
  void Start() override;
  void Update() override;
};

// Floats a UI element about the place its layout gave it at the end of the first frame.
class UIFloatingEffect : public engine::Behaviour {
 public:
  float _amplitude = 20.0f;
  float _speed = 2.0f;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Vector3 _targetPos{0.0f};
  float _initialY = 0.0f;
  float _timeOffset = 0.0f;

 protected:
  void Awake() override { _rectTransform = GetComponent<engine::RectTransform>(); }
  void Start() override { StartCoroutine(CaptureRest()); }
  void Update() override;

 private:
  engine::Routine CaptureRest();
  bool captured_ = false;
};

// Lays its children top-down in columns that fill its height, then takes the width they need.
class HorizontalSpanLayoutGroup : public engine::Behaviour {
 public:
  float spacing = 0.0f;
  engine::Vector3 padding{0.0f};  // x = left, y = top, z = right

  void UpdateLayout();

 protected:
  void Start() override { UpdateLayout(); }
  void Update() override { UpdateLayout(); }
};

// A shine that sweeps across a button now and then, with a little bounce. The image's material
// must be a shine material (shader kShineShader); each button shines on its own copy.
class UIButtonShineEffect : public engine::Behaviour {
 public:
  static constexpr const char* SHINE_PROPERTY = engine::props::kShineLocation;
  static constexpr float ANIM_DURATION = 1.0f;
  // The shader that reads SHINE_PROPERTY (0 to 1 sweeps the shine across).
  static constexpr const char* kShineShader = engine::shaders::kShine;

  std::shared_ptr<engine::Material> _newMaterial;
  engine::Sequence _animSequence;

  // Starts the loop, or restarts it from its beginning.
  void Animate();

 protected:
  void Awake() override;
  void Start() override { Animate(); }
  void OnDestroy() override;
};

// Puts a soft shadow under its object's graphic, one that sinks in while pressed.
class UISoftShadowEffect : public engine::Behaviour {
 public:
  static constexpr float SHADOW_SIZE = 10.0f;
  static constexpr float SHADOW_DISTANCE = 5.0f;

 protected:
  void Awake() override;
};

// Marks an object for touch (nothing more).
class TouchHandler : public engine::Behaviour {};

// Raises OnClick with its object when its 2D collider is clicked.
class ClickHandler : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  engine::Event<engine::GameObject*> OnClick;
  engine::Ref<engine::Collider2D> _collider2D;

  void EnableClick();
  void DisableClick();
  void OnPointerClick(engine::PointerEventData& e) override;

 protected:
  void Awake() override { _collider2D = GetComponent<engine::Collider2D>(); }
};

// Relays a drag on its object: the event system's selected object and the pointer in pixels.
class DragDropHandler : public engine::Behaviour,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  engine::Event<engine::GameObject*, engine::Vector3> OnStart;
  engine::Event<engine::GameObject*, engine::Vector3> OnDragUpdate;
  engine::Event<engine::GameObject*, engine::Vector3> OnComplete;

  void OnBeginDrag(engine::PointerEventData& e) override { Raise(OnStart, e); }
  void OnDrag(engine::PointerEventData& e) override { Raise(OnDragUpdate, e); }
  void OnEndDrag(engine::PointerEventData& e) override { Raise(OnComplete, e); }

 private:
  static void Raise(engine::Event<engine::GameObject*, engine::Vector3>& event, const engine::PointerEventData& e);
};

}  // namespace game
