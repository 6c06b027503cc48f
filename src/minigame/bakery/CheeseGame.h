#pragma once
// Grating cheese onto a pizza: the grater follows the finger on the decoration surface (which
// stamps cheese where the finger drags), each cheese collider passed over is used up and moves
// the progress bar on, and once all are gone the finish button grows in.
#include <memory>
#include <string>
#include <vector>

#include "minigame/bakery/DecorationSpawner.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"

namespace game::PizzaStore {

class CheeseGame : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _grater;
  std::string _graterIdleState, _graterActiveState;
  std::vector<std::shared_ptr<engine::Sprite>> _cheeseSprites;
  engine::Ref<Bakery::DecorationSpawner> _decorationSpawner;
  engine::Ref<engine::Transform> _colliderParent;
  engine::Ref<engine::GameObject> _hand;
  engine::Ref<engine::Transform> _completeButton;
  engine::Ref<engine::Animator> _progressBarAnimator;
  std::string _progressBarAnimationState;
  // One cheese collider used up.
  engine::Event<> OnCheeseGrated;

  void OnGameInit();
  void OnPointerDown(engine::Vector3 position);
  void OnPointerUp(engine::Vector3 position);
  void OnDrag(engine::Vector3 position);
  void EndGame();
  size_t Remaining() const { return _colliders.size(); }
  bool Ready() const { return _ready; }
  bool Complete() const { return _complete; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Setup();
  void MoveGrater(engine::Vector3 to, float seconds);
  engine::Ref<engine::Animator> _graterAnimator;
  std::vector<engine::Ref<engine::Collider2D>> _colliders;
  float _colliderCount = 0;
  bool _ready = false, _complete = false;
  engine::Ref<Bakery::DecorationSpawner> _listened;
  engine::ListenerToken _down{}, _up{}, _drag{};
};

}  // namespace game::PizzaStore
