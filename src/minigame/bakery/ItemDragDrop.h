#pragma once
// A bakery ingredient: it slides or pops onto the table, bobs and wiggles to invite a drag, is
// dragged into the bowl (the touch kit's Draggable on its animated child), pours itself in with an
// animation and leaves the screen. Plus the switch that locks a step's ingredients and the hint
// that wiggles the next one still to be used.
#include <string>
#include <vector>

#include "minigame/touch/Draggable.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game::Bakery {

enum class Direction { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// The screen's edges as the bakery steps see them, and how fast items travel from them.
inline constexpr float kEdgeX = 25.6f, kEdgeY = 11.52f, kTravelSpeed = 25.6f;
float EdgeOf(Direction d);

class ItemDragDrop : public engine::Behaviour {
 public:
  enum class EntryExitAnimationType { Move = 0, Scale = 1 };

  engine::Ref<engine::Animator> _animator;
  EntryExitAnimationType _entryType = EntryExitAnimationType::Move;
  Direction _entryDirection = Direction::Left;
  float _enterDelay = 0;
  engine::Ref<engine::AudioClip> _enterSound;
  engine::Event<> _onEnter;
  engine::Ref<engine::AudioClip> _idleJumpSound, _idleShakeSound;
  engine::Ref<engine::Transform> _rotationTransform;
  std::string _correctStateName;
  engine::Vector3 _moveToPosition{0, 0, 0};
  engine::Event<> _beforeMoving, _afterMoving;
  std::string _resetPositionEventId;
  EntryExitAnimationType _exitType = EntryExitAnimationType::Move;
  Direction _exitDirection = Direction::Right;
  float _exitDelay = 0;
  engine::Ref<engine::AudioClip> _exitSound;
  engine::Event<> _onExit;

  void Initialize();
  void PlayIdleAnimation();
  void ExitItem();
  bool IsComplete() const { return _isComplete; }
  bool IdlePlaying() const { return static_cast<bool>(_idleSequence.IsActive()); }
  engine::Transform* AnimatorTransform() const { return animatorTransform.get(); }
  MavoBase::GameUtils::Scripts::Draggable* Drag() const;

  void Awake() override;
  void OnDisable() override;

 private:
  void SetUpDrag();
  void KillIdle();
  void MoveChildren(engine::Transform* from, engine::Transform* to);
  bool RotationOutside() const;

  bool _isIdlePlaying = false;
  bool _isRotationChildOfAnimator = false;
  engine::Ref<engine::Transform> animatorTransform;
  engine::Sequence _idleSequence;
  engine::Vector3 _rotationTransformEulerAngles{0, 0, 0};
  bool _isComplete = false;
  bool _isDragging = false;
  bool _dragSetUp = false;
};

class ItemDragDropGroup : public engine::Behaviour {
 public:
  std::vector<engine::Ref<ItemDragDrop>> _allItems;
  void DisableDraggables();
  void EnableDraggables();
};

class IdleAnimationHandler : public engine::Behaviour {
 public:
  std::vector<engine::Ref<ItemDragDrop>> _allItems;
  void PlayNextIdle();
};

}  // namespace game::Bakery
