#pragma once
// The slicing blade: while a finger is down it follows it with a trail, and its circle collider
// cuts the fruit it enters. The frame the finger lands the collider is off, so the jump to the
// finger cuts nothing; a lifted finger leaves the trail behind, gone two seconds later.
#include "common/SingletonBehaviour.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"

namespace game::MavoBase::GameTemplates::FruitSlash2D::Scripts {

class FSBlade : public Orbly::GameUtils::SingletonBehaviour<FSBlade> {
 public:
  // Made as the blade's child at each swipe.
  engine::Prefab bladeTrailTemplate;
  // The finger is down and the blade cuts.
  bool IsCutting = false;

  static constexpr float TrailLingerSeconds = 2.0f;

  void Awake() override;
  void Update() override;
  // A blade switched off mid-swipe lets go of it.
  void OnDisable() override;

  engine::CircleCollider2D* circleCollider() const { return _circleCollider.get(); }
  engine::GameObject* currentTrail() const { return _currentBladeTrail.get(); }

 private:
  void StartCutting();
  void StopCutting();
  engine::Vector3 PointerWorld() const;
  engine::Ref<engine::GameObject> _currentBladeTrail;
  engine::Ref<engine::Rigidbody2D> _rb;
  engine::Ref<engine::Camera> _cam;
  engine::Ref<engine::CircleCollider2D> _circleCollider;
};

}  // namespace game::MavoBase::GameTemplates::FruitSlash2D::Scripts
