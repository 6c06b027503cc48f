#pragma once
// Spreading sauce with a spoon: the spoon follows the finger inside the pizza's box, and every
// sauce collider the finger passes over is used up; once all are, the sauce layer fades in.
#include <vector>

#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game::Cooking {

class SauceGame : public engine::Behaviour {
 public:
  // The box (strict bounds, world units) inside which the spoon follows the finger.
  static constexpr float kMinX = -4.5f, kMaxX = 3.5f, kMinY = -4.5f, kMaxY = 2.5f;

  engine::Ref<engine::Transform> _colliderParent;
  engine::Ref<engine::SpriteRenderer> _sauce;
  engine::Ref<engine::GameObject> _spoon;
  engine::Vector3 _spoonInitialPosition{0, 0, 0};
  engine::Event<> OnPointerDown, OnPointerUp, OnProgressReset, OnGameComplete;
  // One sauce collider used up (for a dab of sauce and a sound where it was).
  engine::Event<engine::Collider2D*> OnColliderUsed;
  int currentCounter = 0;

  void OnGameInit() {}
  void PointerDown();
  void PointerUp();
  void EndGame();
  void ResetProgressCounter();
  bool PointerIsDown() const { return _pointerDown; }
  bool Complete() const { return _complete; }
  const std::vector<engine::Ref<engine::Collider2D>>& Colliders() const { return _colliders; }

  void Start() override;
  void Update() override;

 private:
  void Collect();
  bool _pointerDown = false;
  bool _complete = false;
  bool _collected = false;
  engine::Ref<engine::Camera> _mainCamera;
  std::vector<engine::Ref<engine::Collider2D>> _colliders;
};

}  // namespace game::Cooking
