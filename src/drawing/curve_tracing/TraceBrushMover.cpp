/*
 * Moves the brush over a gap in frame-sized steps: StartMove records the ends and marks the mover
 * busy, then Move must be called each frame until it is no longer busy. Arrival is judged by the
 * distance covered from the start, and the last step snaps to the target.
 */
#include "drawing/curve_tracing/TraceBrushMover.h"

#include <algorithm>

#include "drawing/curve_tracing/TracePainter.h"

namespace game::Scriblane {

void TraceBrushMoverBase::StartMove(const GeometryData&, engine::Vector3 positionFrom, const GeometryData&,
                                    engine::Vector3 positionTo) {
  From = positionFrom;
  To = positionTo;
  isBusy = true;
}

void TraceBrushMover::StartMove(const GeometryData& geometryFrom, engine::Vector3 positionFrom,
                                const GeometryData& geometryTo, engine::Vector3 positionTo) {
  TraceBrushMoverBase::StartMove(geometryFrom, positionFrom, geometryTo, positionTo);
  if (BrushTransform) BrushTransform->set_position(From);
  direction = From - To;
  totalDistance = glm::length(From - To);
}

void TraceBrushMover::Move() {
  if (!isBusy) return;
  engine::Transform* brush = BrushTransform.get();
  if (!MoveStarted) {
    MoveStarted = true;
    if (OnMoveStarted) OnMoveStarted();
  }
  // Without a brush, or with a gap of zero length, this value ends the move on the first call.
  float travelled = totalDistance;
  if (brush && totalDistance > 0) {
    // direction spans the whole gap, so Speed 1 crosses it in one second.
    brush->set_position(brush->position() - direction * engine::Time::deltaTime() * Speed);
    travelled = glm::length(brush->position() - From);
    if (FollowPath) {
      engine::Vector3 e = brush->localEulerAngles();
      // The z angle grows from 0 in step with the distance: halfway across with Angle 90 it is 45.
      brush->set_localEulerAngles({e.x, e.y, Angle * std::min(travelled / totalDistance, 1.0f)});
    }
  }
  if (travelled >= totalDistance) {
    if (brush) brush->set_position(To);
    if (auto* painter = engine::FindObjectOfType<TracePainter>()) painter->SetCanDraw(true);
    // Both flags are cleared before the callback, so a handler that starts another move does not
    // have it cancelled here.
    MoveStarted = false;
    isBusy = false;
    if (OnMoveFinished) OnMoveFinished();
  }
}

}  // namespace game::Scriblane
