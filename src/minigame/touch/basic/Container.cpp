/*
 * Takes matching draggables, moves them into slots and tracks one hovering collider. A hover
 * starts when a draggable is offered, is checked for overlap in each Update, and ends on
 * separation or when a drop is accepted. An accepted drop is reparented, placed at once or through
 * a tracked sequence, then optionally scaled and rotated. Interaction is reported immediately,
 * whereas completion is reported only by a sequence that reaches its end.
 */
#include "minigame/touch/basic/Container.h"

#include "common/extensions/Collider2DExtension.h"
#include "common/extensions/CustomExtensions.h"
#include "common/extensions/TransformExtension.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/TransformTweens.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameUtils::Scripts::Basic {

using Library::Extensions::ObjectExtensions::LogInEditor;

void Container::Awake() {
  Entity::Awake();
  _selfCollider = _interactionCollider2D;
  // The two colliders being equal is what "not hovering" means, so the hover starts out clear.
  _hoverCollider = _selfCollider;
}

bool Container::OnHandlingHoverObject(Draggable* draggable) {
  if (!draggable || !acceptObjects || draggable->tagToCompare != tagToCompare) return false;
  // The first hover stays in charge: a second matching draggable gets true, but neither replaces
  // the collider nor raises Enter again.
  if (IsHovering()) return true;
  _hoverCollider = draggable->GetInteractionCollider();
  LogInEditor(this, "Hover Enter");
  OnHoverEnterEvent.Invoke();
  return true;
}

void Container::EndHover() {
  LogInEditor(this, "Hover Exit");
  OnHoverExitEvent.Invoke();
  // Cleared after the event, so exit listeners still see IsHovering() as true.
  _hoverCollider = _selfCollider;
}

void Container::Update() {
  if (!IsHovering()) return;
  if (Library::Extensions::Collider2DExtension::IsOverlapping(_hoverCollider.get(), _selfCollider.get())) {
    LogInEditor(this, "Hover Stay");
    OnHoverStayEvent.Invoke();
  } else {
    EndHover();
  }
}

void Container::SetSortingLayer(engine::Component* component) {
  if (!setSortingLayer || !component) return;
  // Only a group already on the object is used; none is added here.
  if (auto* group = component->GetComponent<SpriteRendererGroup>()) group->SetSortingLayer(sortingLayer);
}

bool Container::OnHandlingObject(Draggable* draggable) {
  if (!draggable || !acceptObjects || draggable->tagToCompare != tagToCompare) return false;
  // Closes the hover first, so its exit event comes before the interaction event.
  if (IsHovering()) EndHover();
  LogInEditor(this, "Entity " + draggable->name() + " interacted with " + name());
  engine::Transform* item = draggable->thisTransform;
  // The callbacks below can run after the container or the item is destroyed, so they test
  // references instead of using raw pointers.
  engine::Ref<Container> self(this);
  engine::Ref<Draggable> dropped(draggable);
  if (storageParent && item) {
    item->SetParent(storageParent.get(), true);
    if (setPositionOnHandle) {
      // Stops earlier moves that would compete with the new one for the item's position. The scale
      // and rotation tweens start further down, so this does not kill them.
      TransformTweens::KillAll(item);
      engine::Vector3 slot;
      if (useFixedPositions && !fixedPositions.empty())
        slot = fixedPositions[static_cast<size_t>(_positionIndex) % fixedPositions.size()];
      else
        slot = Library::Extensions::Vector3Extension::Random(minStoragePosition, maxStoragePosition);
      // Random placements advance the counter too.
      ++_positionIndex;
      auto layerStep = [self, dropped] {
        if (self && dropped) self->SetSortingLayer(dropped.get());
      };
      auto done = [self] {
        if (!self) return;
        LogInEditor(self.get(), "Handle Tween Completion");
        self->onHandleTweenCompletion.Invoke();
      };
      if (animate && animationType == AnimationType::Linear) {
        engine::Sequence seq = engine::tween::NewSequence();
        seq.Append(engine::tween::LocalMove(item, slot, animDuration));
        // The layer changes on arrival, before completion listeners run.
        seq.AppendCallback([layerStep, done] {
          layerStep();
          done();
        });
        TransformTweens::Track(item, seq);
      } else if (animate) {
        engine::Sequence seq = engine::tween::NewSequence();
        seq.Insert(0.0f, engine::tween::LocalJump(item, slot, jumpHeight, 1, animDuration));
        // The item takes the container's layer at the top of the arc.
        seq.InsertCallback(animDuration * 0.5f, layerStep);
        // A zero-length move at the end puts the item exactly on the slot after the jump.
        seq.Insert(animDuration, engine::tween::LocalMove(item, slot, 0.0f));
        seq.AppendCallback(done);
        TransformTweens::Track(item, seq);
      } else {
        // Placed at once, with no completion event.
        item->set_localPosition(slot);
      }
    }
  }
  // These run as tweens of their own and do not depend on a storage parent or on the move.
  if (item && setScaleOnHandle) engine::tween::Scale(item, childLocalScale, scalingDuration);
  if (item && setRotationOnHandle) engine::tween::LocalRotate(item, childLocalRotation, rotationDuration);
  if (setSortingLayer && !animate) SetSortingLayer(draggable);
  LogInEditor(this, "Handle Interaction");
  // Raised while an animated move may still be running; listeners that need the item in place
  // should use the completion event.
  onHandleInteraction.Invoke(item);
  return true;
}

// Moves in flight are not stopped: when they land they find the layer switch off and the
// completion event empty.
void Container::ResetComponent() {
  acceptObjects = true;
  setSortingLayer = false;
  sortingLayer.clear();
  storageParent = nullptr;
  onHandleInteraction = {};
  onHandleTweenCompletion = {};
  OnHoverEnterEvent = {};
  OnHoverStayEvent = {};
  OnHoverExitEvent = {};
  OnHoverInteractionEvent = {};
  setPositionOnHandle = true;
  useFixedPositions = false;
  fixedPositions.clear();
  minStoragePosition = maxStoragePosition = engine::Vector3(0.0f);
  animDuration = 0.5f;
  jumpHeight = 1.0f;
  animate = false;
  animationType = AnimationType::Linear;
  setScaleOnHandle = false;
  // Turning on setScaleOnHandle without setting a scale shrinks items to nothing.
  childLocalScale = 0.0f;
  scalingDuration = 0.5f;
  setRotationOnHandle = false;
  childLocalRotation = engine::Vector3(0.0f);
  rotationDuration = 0.5f;
}

}  // namespace game::MavoBase::GameUtils::Scripts::Basic
