#pragma once
// Makes the mesh of its object elastic: a finger pulls the vertices near it, with a linear
// fall-off, and on release they spring back with a damped overshoot for a few settles before the
// mesh snaps exactly back to its rest shape.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/mesh.h"

namespace game::ElasticObjects {

class StretchMesh : public engine::Behaviour {
 public:
  float _influenceRadius = 1.0f;
  float _stretchStrength = 1.0f;
  float _maxStretchLength = 2.0f;
  int _oscillationCount = 3;
  int _batchSize = 25;
  float _springForce = 50.0f;
  float _damping = 5.0f;
  float _oscillationDecay = 1.0f;

  engine::Event<> OnStretchStart, OnStretchReleased, OnRippleEffectUpdate, OnMaxStretchStart, OnMaxStretchUpdate;

  static constexpr float SettleDistance = 0.01f;

  // Starts one integration pass.
  void ReturnVerticesToOriginal();
  // Stops the return and puts the rest shape back at once.
  void ResetMesh();
  void ResetVelocity();
  bool IsPointAffectingMesh(engine::Vector3 point) const;
  void StretchMeshFromPoint(engine::Vector3 start, engine::Vector3 current);
  // The hit of a ray from the main camera through the point, or the world origin.
  engine::Vector3 GetTouchWorldPosition(engine::Vector2 screenPoint) const;
  engine::Vector3 GetMouseWorldPosition() const;

  bool isDragging() const { return _isDragging; }
  bool isReturning() const { return _isReturning; }
  bool isAtMaxStretch() const { return _isAtMaxStretch; }
  const std::vector<engine::Vector3>& modifiedVertices() const { return _modifiedVertices; }
  const std::vector<engine::Vector3>& originalVertices() const { return _originalVertices; }
  // Settles seen by the return in progress (tests read the wobble).
  int settleCycles() const { return _cycles; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine IntegrationPass();
  engine::Routine ReturnRoutine();
  void WriteMesh();
  bool AllSettled() const;

  std::shared_ptr<engine::Mesh> _mesh;
  std::vector<engine::Vector3> _originalVertices, _modifiedVertices, _velocityVertices;
  bool _isDragging = false, _isReturning = false, _isAtMaxStretch = false;
  engine::Vector3 _dragStartPoint{0.0f}, _dragCurrentPoint{0.0f};
  engine::Coroutine _return;
  int _cycles = 0;
};

}  // namespace game::ElasticObjects
