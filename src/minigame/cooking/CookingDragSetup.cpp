/*
 * Wires a draggable and a container together for one step and turns their events into sounds,
 * scaling and animation. Initialize starts two independent coroutines, each of which waits for its
 * component's interaction collider before it sets the tag and adds listeners. A correct drop then
 * runs the pose sequence, whose completion starts AnimationRoutine; an incorrect one goes through
 * AfterReset. The animator is frozen on press and enabled again on either of these two paths.
 */
#include "minigame/cooking/CookingDragSetup.h"

#include <cmath>

#include "minigame/cooking/MoveRotateAndScale.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "services/audio/AudioHandler.h"
#include "engine/physics2d/collider2d.h"
#include "engine/tween/tween.h"

namespace game {
namespace {

using MavoBase::GameUtils::Scripts::Entity;

// The object's kit component, reset to its defaults, or a new one; a box collider first when
// the object has no 2D collider for the kit to copy.
template <class T>
T* ResetOrAdd(engine::GameObject* go) {
  // Added before the component, so that the collider is already there when the component is
  // created or reset.
  if (!go->GetComponent<engine::Collider2D>()) go->AddComponent<engine::BoxCollider2D>();
  if (T* t = go->GetComponent<T>()) {
    t->ResetComponent();
    return t;
  }
  return go->AddComponent<T>();
}

// A destroyed object counts as ready: the wait then ends and the caller's null check leaves the
// coroutine, which would otherwise wait forever.
bool InteractionReady(const engine::Ref<Entity>& e) { return !e || e->GetInteractionCollider() != nullptr; }

}  // namespace

void CookingDragSetup::Play(engine::AudioClip* clip) {
  if (!clip) return;
  if (auto* audio = AudioHandler::Instance()) audio->PlaySound(clip);
}

void CookingDragSetup::Initialize() {
  _stateHash = engine::Animator::StringToHash(AnimationStateName);
  if (!DraggableTransform || !ContainerTransform) {
    engine::log::Error("CookingDragSetup on '" + gameObject()->name() + "': the draggable or the target is missing");
    return;
  }
  StartCoroutine(DraggableSetup());
  StartCoroutine(TargetSetup());
}

engine::Routine CookingDragSetup::DraggableSetup() {
  engine::Ref<Draggable> ref(ResetOrAdd<Draggable>(DraggableTransform->gameObject()));
  _draggable = ref;
  co_await engine::WaitUntil([ref] { return InteractionReady(ref); });
  Draggable* d = ref.get();
  if (!d) co_return;
  d->SetColliderActive(true);
  d->tagToCompare = Tag;
  d->isDraggable = true;
  d->onIncorrectHandle = ResetType;
  // Both scale tweens start from this stored value, so repeated presses do not add up: with a
  // scale of 2 and a factor of 1.1, each press aims at 2.2.
  _draggableInitialScale = d->transform()->localScale();
  d->onPointerDownEvent.AddListener(this, [this] { OnPointerDown(); });
  d->onPointerUpEvent.AddListener(this, [this] { OnPointerUp(); });
  d->onCorrectHandledEvent.AddListener(this, [this] { OnCorrect(); });
  d->onIncorrectHandledEvent.AddListener(this, [this] { OnIncorrect(); });
}

engine::Routine CookingDragSetup::TargetSetup() {
  engine::Ref<Container> ref(ResetOrAdd<Container>(ContainerTransform->gameObject()));
  _container = ref;
  co_await engine::WaitUntil([ref] { return InteractionReady(ref); });
  Container* c = ref.get();
  if (!c) co_return;
  c->SetColliderActive(true);
  c->tagToCompare = Tag;
  c->acceptObjects = true;
  // With DisableContainerOnComplete set, the first handled object closes the container to further
  // ones.
  c->onHandleInteraction.AddListener(this, [this](engine::Transform*) {
    if (!DisableContainerOnComplete || !_container) return;
    _container->acceptObjects = false;
    _container->SetColliderActive(false);
  });
}

void CookingDragSetup::Finalize() {
  // Either Ref may still be empty here, for instance when Initialize stopped at a missing
  // transform.
  if (_draggable) {
    _draggable->isDraggable = false;
    _draggable->SetColliderActive(false);
  }
  if (_container) {
    _container->acceptObjects = false;
    _container->SetColliderActive(false);
  }
}

void CookingDragSetup::OnPointerDown() {
  Play(PointerDownClip.get());
  PointerDownEvent.Invoke();
  if (Animator) {
    // The idle animation freezes at its first frame while the child drags.
    Animator->Play(Animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0, 0.0f);
    // Disabling waits a frame so that the animator can still show the restarted state; switched
    // off at once, it could keep the old pose.
    StartCoroutine(FreezeAnimator());
  }
  if (_scaleOnPointerDown && _draggable)
    engine::tween::Scale(_draggable->transform(), _draggableInitialScale * _scaleValue, 0.2f);
}

engine::Routine CookingDragSetup::FreezeAnimator() {
  co_await engine::WaitNextFrame();
  if (Animator) Animator->set_enabled(false);
}

void CookingDragSetup::OnPointerUp() {
  Play(PointerUpClip.get());
  PointerUpEvent.Invoke();
}

void CookingDragSetup::OnCorrect() {
  Play(CorrectFeedbackClip.get());
  CorrectDragEvent.Invoke();
  if (DisableDraggableOnComplete && _draggable) {
    _draggable->isDraggable = false;
    _draggable->SetColliderActive(false);
  }
  // The enlarged scale is not undone here, because the pose sequence is given LocalScale as its
  // target.
  MoveRotateAndScale();
}

void CookingDragSetup::OnIncorrect() {
  Play(IncorrectFeedbackClip.get());
  IncorrectDragEvent.Invoke();
  if (_scaleOnPointerDown && _draggable) engine::tween::Scale(_draggable->transform(), _draggableInitialScale, 0.2f);
  // Holds back the animator and AfterResetEvent according to ResetType: half a second for a plain
  // return, a full second with the shake, and no delay for other types.
  float delay = ResetType == Draggable::ObjectResetType::ResetPosition          ? 0.5f
                : ResetType == Draggable::ObjectResetType::ShakeAndResetPosition ? 1.0f
                                                                                 : 0.0f;
  StartCoroutine(AfterReset(delay));
}

engine::Routine CookingDragSetup::AfterReset(float delay) {
  co_await engine::WaitForSeconds(delay);
  if (Animator) Animator->set_enabled(true);
  AfterResetEvent.Invoke();
}

void CookingDragSetup::MoveRotateAndScale() {
  if (!DraggableTransform) return;
  engine::Transform* t = DraggableTransform.get();
  engine::Vector3 from = t->localPosition();
  // Only x and y count, so a difference in depth adds no time. From (0, 0) to (3, 4) the distance
  // is 5, which gives 0.5 seconds.
  float distance = std::hypot(from.x - LocalPosition.x, from.y - LocalPosition.y);
  engine::Sequence s =
      ::game::MoveRotateAndScale::PoseSequence(t, LocalPosition, LocalEulerAngles, LocalScale, distance / 10.0f);
  // The component or its ingredient may be destroyed while the sequence runs, so both are checked
  // before use. The sorting layer changes only on arrival.
  s.OnComplete([self = engine::Ref<CookingDragSetup>(this)] {
    if (!self || !self->DraggableTransform) return;
    if (auto* group = MavoBase::GameUtils::Scripts::GroupOf(self->DraggableTransform->gameObject()))
      group->SetSortingLayer("Default");
    self->StartCoroutine(self->AnimationRoutine());
  });
}

engine::Routine CookingDragSetup::AnimationRoutine() {
  BeforeAnimationEvent.Invoke();
  // Without an animator both events fire back to back, so whatever waits for the end of the step
  // still goes on.
  if (!Animator) {
    AfterAnimationEvent.Invoke();
    co_return;
  }
  engine::Ref<engine::Animator> animator = Animator;
  int hash = _stateHash;
  animator->set_enabled(true);
  animator->Play(hash, 0);
  // The length below must be that of the requested state, so the routine first waits until it is
  // current. AnimationStateName therefore has to name a state on layer 0. If the animator is
  // destroyed meanwhile, AfterAnimationEvent does not fire.
  co_await engine::WaitUntil(
      [animator, hash] { return !animator || animator->GetCurrentAnimatorStateInfo(0).shortNameHash == hash; });
  if (!animator) co_return;
  co_await engine::WaitForSeconds(animator->GetCurrentAnimatorStateInfo(0).length);
  AfterAnimationEvent.Invoke();
}

}  // namespace game
