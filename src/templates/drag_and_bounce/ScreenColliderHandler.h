#pragma once
// Four walls just outside the screen's edges, four units thick, so that their inner faces lie on
// the edges: bodies thrown about stay on the screen. Built when the handler wakes, from the main
// camera's visible area; set its fields before it wakes.
#include <map>
#include <memory>
#include <string>

#include "common/SingletonBehaviour.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"

namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts {

class ScreenColliderHandler : public Orbly::GameUtils::SingletonBehaviour<ScreenColliderHandler> {
 public:
  enum class Side { Top = 0, Bottom = 1, Right = 2, Left = 3 };

  static constexpr float COLLIDER_OFFSET = 2.0f;
  static constexpr float COLLIDER_WIDTH = 4.0f;
  static constexpr const char* WALL_TAG = "Wall";

  // Raises the top wall.
  float _topColliderExtraOffset = 0.0f;
  // Given to the walls' collision relays.
  std::string tagOnColliders;

  void Awake() override;
  void SetColliderActive(Side side, bool value);
  // Moves a wall by `value`: along x for the side walls, along y for the top and bottom.
  void MoveCollider(Side side, float value);
  // The world point of a screen position, held one unit inside the screen.
  engine::Vector3 GetInputPositionWithinScreenBounds(engine::Vector2 screenPosition) const;
  void SetScreenBoundariesColliderMaterial(std::shared_ptr<engine::PhysicsMaterial2D> material);

  engine::BoxCollider2D* Wall(Side side) const;
  float ScreenXDistance() const { return _screenXDistance; }
  float ScreenYDistance() const { return _screenYDistance; }

 private:
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Transform> _edgeParentTransform;
  float _screenXDistance = 0, _screenYDistance = 0;
  std::map<Side, engine::Ref<engine::BoxCollider2D>> _colliderDict;
};

}  // namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts
