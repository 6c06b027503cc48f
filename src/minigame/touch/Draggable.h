#pragma once
// An entity a child drags with one finger. On release it offers itself to the containers its
// interaction collider overlaps; the first that accepts takes it, else it shakes and goes back.
#include <optional>
#include <string>

#include "minigame/touch/Entity.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/tween/ease.h"

namespace game::MavoBase::GameUtils::Scripts {

namespace Basic {
class Container;
namespace HoverAction {
class HoverAction;
}
}  // namespace Basic

class Draggable : public Entity,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
 public:
  enum class ObjectResetType { None = 0, ResetPosition = 1, ShakeAndResetPosition = 2 };
  enum class AnchorDirection {
    TopLeft = 0, TopCenter = 1, TopRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    BottomLeft = 6, BottomCenter = 7, BottomRight = 8,
  };

  float dragDelay = 0.6f;
  bool isDraggable = true;
  ObjectResetType onIncorrectHandle = ObjectResetType::ShakeAndResetPosition;
  float resetDuration = 0.5f;
  bool isHover = false;
  engine::Event<> onPointerDownEvent;
  engine::Event<> onDragEvent;
  engine::Event<> onCorrectHandledEvent;
  engine::Event<> onIncorrectHandledEvent;
  engine::Event<> onPointerUpEvent;
  engine::Event<> onHoverEvent;
  engine::Ref<engine::AudioClip> correctFeedbackClip;
  engine::Ref<engine::AudioClip> incorrectFeedbackClip;
  bool playCorrectFeedbackSound = false;
  bool playIncorrectFeedbackSound = false;
  bool shouldScale = false;
  float draggingScale = 1.0f;
  float scalingDuration = 0.5f;
  engine::Ease scalingEase = engine::Ease::InOutCubic;
  bool shouldRotate = false;
  float rotationAngle = 1.0f;
  float rotationDuration = 0.5f;
  engine::Ease rotationEase = engine::Ease::InOutCubic;
  engine::Ref<engine::BoxCollider2D> boundingBox;
  bool useSelectionLayer = true;
  bool restrictXAxis = false;
  bool restrictYAxis = false;

  void SetIsDraggable(bool value) { isDraggable = value; }
  engine::Vector3 InitialPos() const { return _initialPos; }
  void set_InitialPos(engine::Vector3 p) { _initialPos = p; }
  ::game::MavoBase::GameUtils::Scripts::SpriteRendererGroup* SpriteRendererGroup() const {
    return _spriteRendererGroup.get();
  }

  void OnPointerDown(engine::PointerEventData& e) final;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void ResetPosition(ObjectResetType type, float duration);
  void ResetPosition(float duration) { ResetPosition(onIncorrectHandle, duration); }
  void SetupBounds();
  // Back to the defaults (scene listeners dropped), then wakes and starts again.
  void ResetComponent();

 protected:
  void Awake() override;
  void Start() override;

  // Where the finger puts the object: the pick-up offset kept, restricted axes held, clamped.
  engine::Vector3 DragTarget(engine::Vector2 screen) const;
  // The first container over the interaction collider that `accepts`; none when none does. The
  // handle reads null when accepting destroyed the container.
  template <class Accepts>
  std::optional<engine::Ref<Basic::Container>> FirstContainer(Accepts accepts);
  bool _isPointerDown = false;

 private:
  void ComputeClampBox();
  void HandleMovementAndScale(float moveDuration);
  void FinishReset();
  void ListenForFeedback();
  void ResetListener() { ResetPosition(onIncorrectHandle, resetDuration); }
  void PlayCorrectSound();
  void PlayIncorrectSound();
  // The clip, or the common right or wrong sound without one.
  void PlayFeedback(engine::AudioClip* clip, bool right);

  engine::Ref<engine::Camera> _camera;
  std::string _prevSortingLayer;
  engine::Vector3 _initialPos{0.0f};
  float _initialRotation = 0.0f;
  engine::Vector3 _posDelta{0.0f};
  engine::Ref<::game::MavoBase::GameUtils::Scripts::SpriteRendererGroup> _spriteRendererGroup;
  engine::Bounds _boundingBoxBounds;
  engine::Bounds _bounds;
  bool _hasBounds = false;
  engine::Vector3 _initialScale{1.0f};
  engine::Vector3 _pickUpPosition{0.0f};  // world position at pointer down
  engine::Ref<Basic::HoverAction::HoverAction> _hoverAction;
};

}  // namespace game::MavoBase::GameUtils::Scripts
