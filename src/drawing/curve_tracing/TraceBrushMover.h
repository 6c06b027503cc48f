#pragma once
// Carries the brush across the gap between two segments that are not joined, while input and
// drawing pause.
#include <functional>

#include "drawing/curve_tracing/Geometry.h"

namespace game::Scriblane {

// What the trace input needs of a mover: start a move, then Move each frame while busy.
class TraceBrushMoverBase : public engine::Behaviour {
 public:
  std::function<void()> OnMoveStarted;
  std::function<void()> OnMoveFinished;
  engine::Ref<engine::Transform> BrushTransform;
  engine::Vector3 From{0, 0, 0};
  engine::Vector3 To{0, 0, 0};
  bool MoveStarted = false;
  bool FollowPath = false;
  float Angle = 0;

  bool IsBusy() const { return isBusy; }
  virtual void Init(engine::Transform* brushTransform) { BrushTransform = brushTransform; }
  virtual void EnableFollowingPath(float angle) {
    Angle = angle;
    FollowPath = true;
  }
  virtual void DisableFollowingPath() { FollowPath = false; }
  virtual void StartMove(const GeometryData& geometryFrom, engine::Vector3 positionFrom, const GeometryData& geometryTo,
                         engine::Vector3 positionTo);
  virtual void Move() = 0;

 protected:
  bool isBusy = false;
};

// Moves the brush in a straight line at a steady pace: the whole gap takes 1 / Speed seconds.
class TraceBrushMover : public TraceBrushMoverBase {
 public:
  float Speed = 1;

  void StartMove(const GeometryData& geometryFrom, engine::Vector3 positionFrom, const GeometryData& geometryTo,
                 engine::Vector3 positionTo) override;
  void Move() override;

 private:
  engine::Vector3 direction{0, 0, 0};
  float totalDistance = 0;
};

}  // namespace game::Scriblane
