/*
 * Moves an object with the finger and settles what happens on release. Pointer down saves the
 * pose, sorting layer and finger offset; drags tween towards DragTarget; pointer up offers the
 * object to overlapped containers and raises the correct or incorrect event. A refused drop
 * returns home through a listener on the incorrect event. isDraggable stays off during that
 * return, so a new press cannot save a half-way pose as the home pose.
 */
#include "minigame/touch/Draggable.h"

#include <algorithm>
#include <vector>

#include "common/extensions/BehaviourExtensions.h"
#include "minigame/touch/basic/Container.h"
#include "minigame/touch/hover_action/HoverAction.h"
#include "minigame/touch/SortingLayers.h"
#include "minigame/touch/TransformTweens.h"
#include "services/audio/AudioHandler.h"
#include "engine/physics2d/physics2d.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameUtils::Scripts {

void Draggable::Awake() {
  Entity::Awake();
  // This listener is what sends a refused object back: OnPointerUp only raises the event, and
  // calls ResetPosition itself just for a canceled touch.
  onIncorrectHandledEvent.AddListener(engine::Bind(this, &Draggable::ResetListener));
  _hasBounds = static_cast<bool>(boundingBox);
  if (_hasBounds) {
    _boundingBoxBounds = boundingBox->bounds();
    ComputeClampBox();
  }
}

void Draggable::Start() {
  _camera = engine::Camera::main();
  if (boundingBox) boundingBox->set_enabled(false);  // it must never catch touches
  ListenForFeedback();
  if (isHover) _hoverAction = GetComponent<Basic::HoverAction::HoverAction>();
  _spriteRendererGroup = GroupOf(gameObject());
}

// The flags are read once at start; switching one later neither adds nor removes a sound.
void Draggable::ListenForFeedback() {
  if (playCorrectFeedbackSound) onCorrectHandledEvent.AddListener(engine::Bind(this, &Draggable::PlayCorrectSound));
  if (playIncorrectFeedbackSound)
    onIncorrectHandledEvent.AddListener(engine::Bind(this, &Draggable::PlayIncorrectSound));
}

void Draggable::PlayCorrectSound() { PlayFeedback(correctFeedbackClip.get(), true); }
void Draggable::PlayIncorrectSound() { PlayFeedback(incorrectFeedbackClip.get(), false); }

void Draggable::PlayFeedback(engine::AudioClip* clip, bool right) {
  AudioHandler* audio = AudioHandler::Instance();
  if (!audio) return;
  if (clip)
    audio->PlaySound(clip);
  else if (right)
    audio->PlayRightSound();
  else
    audio->PlayWrongSound();
}

// The bounds are a snapshot, so this has to be called after the box is replaced or moved for the
// clamp to follow.
void Draggable::SetupBounds() {
  _hasBounds = static_cast<bool>(boundingBox);
  if (!_hasBounds) return;
  // The box is switched off once the draggable starts, and an off collider has no bounds:
  // read them with the box on for the moment.
  bool wasEnabled = boundingBox->enabled();
  boundingBox->set_enabled(true);
  _boundingBoxBounds = boundingBox->bounds();
  boundingBox->set_enabled(wasEnabled);
  ComputeClampBox();
}

// Shrinks the box by half the object's size, so that its edges and not just its centre stay
// inside. A box from -5 to 5 and a half width of 1 let the centre go from -4 to 4. Without a touch
// collider the half size is zero.
void Draggable::ComputeClampBox() {
  engine::Vector3 half(0.0f);
  if (_touchCollider2D) half = _touchCollider2D->bounds().extents;
  engine::Vector3 mn = _boundingBoxBounds.min(), mx = _boundingBoxBounds.max();
  for (int axis = 0; axis < 2; ++axis) {
    mn[axis] += half[axis];
    mx[axis] -= half[axis];
    // An object wider than its box can only sit at the box's middle.
    if (mn[axis] > mx[axis]) mn[axis] = mx[axis] = _boundingBoxBounds.center[axis];
  }
  _bounds.SetMinMax(mn, mx);
}

engine::Vector3 Draggable::DragTarget(engine::Vector2 screen) const {
  engine::Camera* cam = _camera.get();
  engine::Vector3 p = cam ? cam->ScreenToWorldPoint({screen, 0.0f}) : engine::Vector3(screen, 0.0f);
  // The offset keeps the grabbed spot under the finger: an object at x 2 picked up at x 3 has an
  // offset of -1, so a finger at x 5 puts it at x 4.
  engine::Vector3 target = _posDelta + p;
  if (restrictXAxis) target.x = _pickUpPosition.x;
  if (restrictYAxis) target.y = _pickUpPosition.y;
  if (restrictXAxis && restrictYAxis) target.z = _pickUpPosition.z;
  // Clamping comes after the axis restrictions, so the box wins: an axis held at 7 with a maximum
  // of 4 ends at 4.
  if (_hasBounds) {
    engine::Vector3 mn = _bounds.min(), mx = _bounds.max();
    target.x = std::clamp(target.x, mn.x, mx.x);
    target.y = std::clamp(target.y, mn.y, mx.y);
  }
  return target;
}

void Draggable::OnPointerDown(engine::PointerEventData& e) {
  if (!isDraggable) return;
  _isPointerDown = true;
  // The pose is saved before the tweens below change rotation and scale. The local position is the
  // home that the reset moves to; the world position serves the restricted axes in DragTarget.
  _initialRotation = thisTransform->eulerAngles().z;
  _initialPos = thisTransform->localPosition();
  _initialScale = thisTransform->localScale();
  _pickUpPosition = thisTransform->position();
  auto* group = _spriteRendererGroup.get();
  _prevSortingLayer = group ? group->SortingLayer() : std::string("Default");
  if (useSelectionLayer && group) group->SetSortingLayer(SortingLayers::Selection);
  if (!_camera) _camera = engine::Camera::main();
  engine::Vector3 p = _camera ? _camera->ScreenToWorldPoint({e.position, 0.0f}) : engine::Vector3(e.position, 0.0f);
  _posDelta = thisTransform->position() - p;
  // The object's collider may have changed size since the last computation, so the clamp is
  // refreshed at each pick-up.
  if (_hasBounds) ComputeClampBox();
  // Raised after the pose is saved, so a listener can still replace the home position with
  // set_InitialPos.
  onPointerDownEvent.Invoke();
  if (isHover && _hoverAction) _hoverAction->OnPointerDown(this);
  if (shouldRotate)
    engine::tween::Rotate(thisTransform, {0.0f, 0.0f, rotationAngle}, rotationDuration).SetEase(rotationEase);
  if (shouldScale)
    engine::tween::Scale(thisTransform, {draggingScale, draggingScale, 1.0f}, scalingDuration).SetEase(scalingEase);
}

template <class Accepts>
std::optional<engine::Ref<Basic::Container>> Draggable::FirstContainer(Accepts accepts) {
  engine::Collider2D* self = _interactionCollider2D.get();
  if (!self || !self->isActiveAndEnabled()) return std::nullopt;
  std::vector<engine::Collider2D*> raw;
  engine::Physics2D::OverlapCollider(self, ContactFilter2D(), raw);
  // Accepting re-parents and tweens: hold the hits weakly across those calls.
  std::vector<engine::Ref<engine::Collider2D>> hits(raw.begin(), raw.end());
  // Hits are narrowed by the Container on the collider's parent. Accepting has side effects, so
  // the search stops at the first yes, and containers after it are not asked.
  for (auto& hit : hits) {
    if (!hit) continue;
    engine::Transform* parent = hit->transform()->parent();
    if (!parent) continue;
    engine::Ref<Basic::Container> container = parent->GetComponent<Basic::Container>();
    if (container && accepts(container.get())) return container;
  }
  return std::nullopt;
}

void Draggable::OnDrag(engine::PointerEventData& e) {
  // The second test ignores drags whose press came while the object was not draggable, so a press
  // during a reset does not turn into a drag when the reset ends.
  if (!isDraggable || !_isPointerDown) return;
  onDragEvent.Invoke();
  // Each drag event aims a new short tween at the finger, so the object trails it: a dragDelay of
  // 0.6 gives 0.3 seconds, with a slight overshoot from the ease.
  engine::tween::Move(thisTransform, DragTarget(e.position), dragDelay * 0.5f).SetEase(engine::Ease::OutBack);
  if (!isHover) return;
  auto container = FirstContainer([this](Basic::Container* c) { return c->OnHandlingHoverObject(this); });
  if (!container) return;
  if (_hoverAction && *container) _hoverAction->OnDrag(this, container->get());
  onHoverEvent.Invoke();
}

void Draggable::OnPointerUp(engine::PointerEventData& e) {
  if (!isDraggable || !_isPointerDown) return;
  _isPointerDown = false;
  // Stops the drag, scale and rotation tweens still running, so that they do not compete with the
  // last move to the drop point.
  TransformTweens::KillAll(thisTransform);
  engine::tween::Move(thisTransform, DragTarget(e.position), dragDelay * 0.5f).SetEase(engine::Ease::Linear);
  if (e.canceled) {
    // The finger was not lifted (the window lost focus): nothing is dropped and nothing was
    // wrong; the object goes back unless the game leaves dropped objects where they are.
    onPointerUpEvent.Invoke();
    // A shake is reduced to the plain return here, and as the incorrect event is not raised, no
    // wrong sound plays.
    ResetPosition(onIncorrectHandle == ObjectResetType::None ? ObjectResetType::None : ObjectResetType::ResetPosition,
                  resetDuration);
    if (isHover && _hoverAction) _hoverAction->OnPointerUp(this, nullptr);
    return;
  }
  // The containers are asked before onPointerUpEvent is raised, so its listeners already see the
  // result of the drop.
  auto container = FirstContainer([this](Basic::Container* c) { return c->OnHandlingObject(this); });
  onPointerUpEvent.Invoke();
  // Tests whether a container accepted, not whether it still exists: one destroyed while accepting
  // still counts as a correct drop, and the hover action then gets null.
  if (container) {
    onCorrectHandledEvent.Invoke();
    if (isHover && _hoverAction) _hoverAction->OnPointerUp(this, container->get());
  } else {
    onIncorrectHandledEvent.Invoke();
    if (isHover && _hoverAction) _hoverAction->OnPointerUp(this, nullptr);
  }
}

// Switches dragging off at once; each branch switches it on again when its own tweens or delay are
// over.
void Draggable::ResetPosition(ObjectResetType type, float duration) {
  isDraggable = false;
  switch (type) {
    case ObjectResetType::ShakeAndResetPosition: {
      TransformTweens::KillAll(thisTransform);
      engine::Ref<Draggable> self(this);
      // The shake takes 0.5 seconds and the way home starts only when it completes, so a duration
      // of 0.5 gives about one second in all.
      engine::tween::PunchRotation(thisTransform, {0.0f, 0.0f, 30.0f}, 0.5f, 10, 5.0f)
          .SetEase(engine::Ease::InOutSine)
          .OnComplete([self, duration] {
            if (self) self->HandleMovementAndScale(duration);
          });
      break;
    }
    case ObjectResetType::ResetPosition:
      TransformTweens::KillAll(thisTransform);
      HandleMovementAndScale(duration);
      break;
    // The object stays where it was dropped, so the move begun in OnPointerUp is left to finish.
    // Only layer, scale and rotation go back, and dragging returns after the scaling time.
    case ObjectResetType::None:
      if (_spriteRendererGroup) _spriteRendererGroup->SetSortingLayer(_prevSortingLayer);
      Library::Extensions::BehaviourExtensions::Invoke(
          this, [this] { isDraggable = true; }, shouldScale ? scalingDuration : 0.0f);
      if (shouldScale) engine::tween::Scale(thisTransform, _initialScale, scalingDuration).SetEase(scalingEase);
      if (shouldRotate)
        engine::tween::Rotate(thisTransform, {0.0f, 0.0f, _initialRotation}, rotationDuration).SetEase(rotationEase);
      break;
  }
}

void Draggable::HandleMovementAndScale(float moveDuration) {
  engine::Ref<Draggable> self(this);
  auto finish = [self] {
    if (self) self->FinishReset();
  };
  // FinishReset must run once, after the longer of move and scale. A move of 0.5 with a scaling of
  // 0.5 leaves it to the scale; a move of 0.8 takes it over. The rotation time plays no part.
  bool scaleEndsLast = shouldScale && moveDuration <= scalingDuration;
  engine::Tween move = engine::tween::LocalMove(thisTransform, _initialPos, moveDuration).SetEase(engine::Ease::InOutSine);
  if (!scaleEndsLast) move.OnComplete(finish);
  if (shouldRotate)
    engine::tween::Rotate(thisTransform, {0.0f, 0.0f, _initialRotation}, rotationDuration).SetEase(rotationEase);
  if (shouldScale) {
    engine::Tween scale = engine::tween::Scale(thisTransform, _initialScale, scalingDuration).SetEase(scalingEase);
    if (scaleEndsLast) scale.OnComplete(finish);
  }
}

// The sorting layer from before the pick-up comes back only here, so the object keeps its
// selection layer all the way home.
void Draggable::FinishReset() {
  if (_spriteRendererGroup) _spriteRendererGroup->SetSortingLayer(_prevSortingLayer);
  isDraggable = true;
}

void Draggable::ResetComponent() {
  isDraggable = true;
  dragDelay = 0.6f;
  isHover = false;
  onIncorrectHandle = ObjectResetType::ShakeAndResetPosition;
  resetDuration = 0.5f;
  // The events are emptied before Awake runs again, because Awake adds the reset listener;
  // otherwise one wrong drop would trigger two resets.
  onPointerDownEvent = {};
  onDragEvent = {};
  onCorrectHandledEvent = {};
  onIncorrectHandledEvent = {};
  onPointerUpEvent = {};
  onHoverEvent = {};
  correctFeedbackClip = nullptr;
  incorrectFeedbackClip = nullptr;
  playCorrectFeedbackSound = playIncorrectFeedbackSound = false;
  shouldScale = false;
  scalingEase = engine::Ease::InOutCubic;
  draggingScale = 1.0f;
  scalingDuration = 0.5f;
  shouldRotate = false;
  rotationAngle = 1.0f;
  rotationDuration = 0.5f;
  rotationEase = engine::Ease::InOutCubic;
  // Without a box, Awake clears _hasBounds and dragging is no longer clamped.
  boundingBox = nullptr;
  _hoverAction = nullptr;
  Awake();
  Start();
}

}  // namespace game::MavoBase::GameUtils::Scripts
