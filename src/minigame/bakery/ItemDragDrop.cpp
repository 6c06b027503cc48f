/*
 * Runs a draggable item through its life with tweens on its first child, the animated part.
 * Initialize brings the part in and then sets up dragging; PlayIdleAnimation loops a bob until a
 * press or a correct drop kills it. A wrong drop glides the part back and schedules the bob again,
 * while a correct drop locks the item, moves it to its target and plays its animation, whose event
 * can start ExitItem. The group and hint classes at the end act on lists of these items and pass
 * over completed ones when unlocking or hinting.
 */
#include "minigame/bakery/ItemDragDrop.h"

#include <cmath>

#include "common/extensions/BehaviourExtensions.h"
#include "minigame/touch/basic/AnimationEvent.h"
#include "services/audio/AudioHandler.h"

namespace game::Bakery {

using namespace engine;
using MavoBase::GameUtils::Scripts::Draggable;

namespace {
void Play(const Ref<AudioClip>& clip) {
  if (!clip) return;
  if (auto* audio = AudioHandler::Instance()) audio->PlaySound(clip.get());
}
bool Horizontal(Direction d) { return d == Direction::Left || d == Direction::Right; }
}  // namespace

// Signed distance from the centre, so entry can add it to the resting place and exit can measure
// from the drop target.
float EdgeOf(Direction d) {
  switch (d) {
    case Direction::Left: return -kEdgeX;
    case Direction::Right: return kEdgeX;
    case Direction::Top: return kEdgeY;
    case Direction::Bottom: return -kEdgeY;
  }
  return 0;
}

Draggable* ItemDragDrop::Drag() const {
  // Child 0 even before the item first woke (a group switch on a step not yet shown).
  Transform* part = animatorTransform ? animatorTransform.get()
                                      : (transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr);
  return part ? part->GetComponent<Draggable>() : nullptr;
}

void ItemDragDrop::Awake() {
  if (transform()->childCount() == 0) {
    log::Warning("ItemDragDrop: \"" + gameObject()->name() + "\" has no animated part");
    return;
  }
  animatorTransform = transform()->GetChild(0);
  // The part stays hidden until Initialize, and the animator stays off until a correct drop has
  // finished its move.
  animatorTransform->gameObject()->SetActive(false);
  if (Animator* a = _animator.get()) a->set_enabled(false);
  if (!_rotationTransform) _rotationTransform = animatorTransform;
  if (_rotationTransform.get() != animatorTransform.get()) {
    _isRotationChildOfAnimator = _rotationTransform->IsChildOf(animatorTransform.get());
    // Remembered so a press can straighten the part after cutting a shake short.
    _rotationTransformEulerAngles = _rotationTransform->localEulerAngles();
  }
}

// True when the shaken transform is neither the animated part nor below it. Only then does it miss
// the part's movement, and children must be handed between the two.
bool ItemDragDrop::RotationOutside() const {
  return _rotationTransform && _rotationTransform.get() != animatorTransform.get() && !_isRotationChildOfAnimator;
}

void ItemDragDrop::MoveChildren(Transform* from, Transform* to) {
  if (!from || !to) return;
  // Children are gathered first because reparenting changes the list being walked. The target
  // itself is left out, as it cannot become its own child.
  std::vector<Transform*> children;
  for (int i = 0; i < from->childCount(); ++i)
    if (from->GetChild(i) != to) children.push_back(from->GetChild(i));
  for (Transform* c : children) c->SetParent(to, false);
}

void ItemDragDrop::Initialize() {
  Transform* part = animatorTransform.get();
  if (!part) return;
  part->gameObject()->SetActive(true);
  Tween t;
  if (_entryType == EntryExitAnimationType::Move) {
    const Vector3 place = part->localPosition();
    const float edge = EdgeOf(_entryDirection);
    Vector3 start = place;
    (Horizontal(_entryDirection) ? start.x : start.y) += edge;
    // Placed at the start before the delay begins, so the item waits off its resting place.
    // Entering from the left adds -25.6 to x and takes 25.6 / 25.6 = 1 second; from the top it is
    // 11.52 / 25.6 = 0.45 seconds.
    part->set_localPosition(start);
    t = tween::LocalMove(part, place, std::abs(edge) / kTravelSpeed);
  } else {
    const Vector3 scale = part->localScale();
    part->set_localScale({0, 0, 0});
    t = tween::Scale(part, scale, 0.5f).SetEase(Ease::OutBack);
  }
  Ref<ItemDragDrop> self(this);
  t.SetDelay(_enterDelay)
      .OnStart([self] {
        if (self) Play(self->_enterSound);
      })
      .OnComplete([self] {
        if (!self) return;
        // Dragging is ready before _onEnter fires, so its listeners can rely on it.
        self->SetUpDrag();
        self->_onEnter.Invoke();
      });
}

void ItemDragDrop::SetUpDrag() {
  Draggable* drag = Drag();
  if (!drag) {
    log::Warning("ItemDragDrop: \"" + gameObject()->name() + "\" has no draggable part");
    return;
  }
  drag->isDraggable = true;
  drag->onIncorrectHandle = Draggable::ObjectResetType::ResetPosition;
  // A repeated Initialize unlocks the drag again but must not add the listeners twice, or each
  // drop would be handled twice.
  if (_dragSetUp) return;
  _dragSetUp = true;
  drag->onPointerDownEvent.AddListener(this, [this] {
    _isDragging = true;
    // _isIdlePlaying stays true once the item has bobbed for the first time, so this skips only
    // items that never did.
    if (!_isIdlePlaying) return;
    KillIdle();
    // Children of an outside rotation transform go under the animated part so that they follow the
    // finger.
    if (RotationOutside()) MoveChildren(_rotationTransform.get(), animatorTransform.get());
    // Killing the sequence can leave the part halfway up or tilted, so the offset and angle are
    // put back by hand.
    animatorTransform->set_localPosition({0, 0, 0});
    if (_rotationTransform) _rotationTransform->set_localEulerAngles(_rotationTransformEulerAngles);
  });
  drag->onPointerUpEvent.AddListener(this, [this] { _isDragging = false; });
  drag->onIncorrectHandledEvent.AddListener(this, [this] {
    if (!_isIdlePlaying) return;
    tween::LocalMove(animatorTransform.get(), {0, 0, 0}, 0.5f);
    const Draggable* d = Drag();
    // The bob waits out the drag's own reset time. If the item is grabbed again or completed
    // meanwhile, PlayIdleAnimation does nothing.
    Library::Extensions::BehaviourExtensions::Invoke(this, [this] { PlayIdleAnimation(); }, d ? d->resetDuration : 0.5f);
    if (RotationOutside()) MoveChildren(animatorTransform.get(), _rotationTransform.get());
  });
  drag->onCorrectHandledEvent.AddListener(this, [this] {
    // Set first, so a bob already scheduled by an earlier wrong drop cannot start during the move.
    _isComplete = true;
    if (Draggable* d = Drag()) d->isDraggable = false;
    KillIdle();
    Ref<ItemDragDrop> self(this);
    tween::LocalMove(animatorTransform.get(), _moveToPosition, 0.5f)
        .OnStart([self] {
          if (self) self->_beforeMoving.Invoke();
        })
        .OnComplete([self] {
          if (!self) return;
          self->_afterMoving.Invoke();
          if (Animator* a = self->_animator.get()) {
            a->set_enabled(true);
            if (!self->_correctStateName.empty()) a->Play(self->_correctStateName);
          }
          // Without an event id nothing in this handler starts the exit, and ExitItem has to be
          // called from elsewhere.
          if (self->_resetPositionEventId.empty()) return;
          using MavoBase::GameUtils::Scripts::Basic::AnimationEvent;
          auto* events = self->animatorTransform->GetComponent<AnimationEvent>();
          if (Event<>* e = events ? events->GetEventById(self->_resetPositionEventId) : nullptr)
            e->AddListener(self.get(), [self] {
              if (self) self->ExitItem();
            });
        });
  });
}

void ItemDragDrop::KillIdle() {
  if (_idleSequence.IsActive()) _idleSequence.Kill();
  // An empty sequence replaces the killed one so that later IsActive tests do not look at the old
  // handle.
  _idleSequence = Sequence();
}

void ItemDragDrop::PlayIdleAnimation() {
  // Refuses a second bob on top of the first, and any bob while the item is held, done or has no
  // animated part.
  if (_idleSequence.IsActive() || _isDragging || _isComplete || !animatorTransform) return;
  Transform* part = animatorTransform.get();
  Transform* rotation = _rotationTransform ? _rotationTransform.get() : part;
  Ref<ItemDragDrop> self(this);
  Sequence s = tween::NewSequence();
  s.AppendCallback([self] {
     if (self) Play(self->_idleJumpSound);
   })
      .Append(tween::LocalMoveY(part, 1.0f, 0.5f).SetRelative().SetEase(Ease::OutQuart))
      .AppendCallback([self] {
        if (self) Play(self->_idleShakeSound);
      })
      .Append(tween::ShakeRotation(rotation, 1.0f, {0, 0, 15}, 6, 1.0f, true))
      .Append(tween::LocalMoveY(part, -1.0f, 0.5f).SetRelative().SetEase(Ease::InQuart));
  s.SetLoops(-1);
  _idleSequence = s;
  _isIdlePlaying = true;
}

void ItemDragDrop::ExitItem() {
  Transform* part = animatorTransform.get();
  if (!part) return;
  Tween t;
  if (_exitType == EntryExitAnimationType::Move) {
    const bool h = Horizontal(_exitDirection);
    // The remaining distance is counted from the drop target: leaving right from x = 5 gives 25.6
    // - 5 = 20.6 units, about 0.8 seconds at travel speed.
    const float d = EdgeOf(_exitDirection) - (h ? _moveToPosition.x : _moveToPosition.y);
    const Vector3 by = h ? Vector3(d, 0, 0) : Vector3(0, d, 0);
    t = tween::LocalMove(part, by, std::abs(d) / kTravelSpeed).SetRelative();
  } else {
    t = tween::Scale(part, 0.0f, 0.5f).SetEase(Ease::InBack);
  }
  Ref<ItemDragDrop> self(this);
  t.SetDelay(_exitDelay)
      .OnStart([self] {
        if (self) Play(self->_exitSound);
      })
      .OnComplete([self] {
        if (self) self->_onExit.Invoke();
      });
}

// The bob loops forever, so it has to be stopped when the item is switched off.
void ItemDragDrop::OnDisable() { KillIdle(); }

void ItemDragDropGroup::DisableDraggables() {
  for (auto& item : _allItems)
    if (item)
      if (Draggable* d = item->Drag()) d->isDraggable = false;
}

// Completed items stay locked, so an item already used cannot be picked up again.
void ItemDragDropGroup::EnableDraggables() {
  for (auto& item : _allItems)
    if (item && !item->IsComplete())
      if (Draggable* d = item->Drag()) d->isDraggable = true;
}

// Picks the first unfinished item in list order. If that one is already bobbing or held, the call
// has no effect and does not move on to the next.
void IdleAnimationHandler::PlayNextIdle() {
  for (auto& item : _allItems)
    if (item && !item->IsComplete()) {
      item->PlayIdleAnimation();
      return;
    }
}

}  // namespace game::Bakery
