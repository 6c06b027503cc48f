/*
 * Declares the behaviour that binds one pointer to the brush and turns its movement into a pair of
 * indices over the segment data. Settings and references are public and read while the trace runs,
 * so a new MoveDirection takes effect from the next Update. Progress is derived from the indices
 * and the brush's position, while the events report how the trace passes from segment to segment.
 */
#pragma once
// A finger tracing a figure: the brush follows it point by point along the segment data,
// refusing moves that leave the path, and the trail is handed to the painter.
#include <vector>

#include "drawing/curve_tracing/GeometryContainer.h"
#include "drawing/curve_tracing/TraceBrushMover.h"
#include "drawing/curve_tracing/TracePainter.h"
#include "engine/render/camera.h"

namespace game::Scriblane {

class TraceInput : public engine::Behaviour {
 public:
  enum class Move { Forward = 0, Backward = 1 };
  static constexpr float Eps = 0.00001f;
  // Upper bound on the points one press may pass.
  static constexpr int MaxIterationsCount = 256;

  engine::Ref<engine::Camera> Camera;
  engine::Ref<::game::Scriblane::TracePainter> TracePainter;
  engine::Ref<::game::Scriblane::GeometryContainer> GeometryContainer;
  engine::Ref<TraceBrushMoverBase> BrushMover;
  Move MoveDirection = Move::Forward;
  // Plane distance to a point below which the trace counts it as reached and moves on to the next
  // one.
  float ConnectRadius = 0.1f;
  // Pointer-to-brush distance above which a drag breaks; -1 = never.
  float BreakRange = -1;
  bool UpdateOnDown = false;
  // Affects the brush object only; a mover is still given the path angle when the painter's
  // follow-path setting is on.
  bool rotateBrush = true;
  // Touches are ignored when set (the mouse alone drives the brush).
  bool isWebgl = false;

  engine::Event<> OnBrake;
  engine::Event<Geometry*> OnGeometryStart;
  engine::Event<Geometry*> OnGeometryFinish;
  engine::Event<Geometry*> OnGeometryCancel;
  engine::Event<Geometry*> OnAllGeometryFinish;
  engine::Event<float> OnProgress;

  void SetBrushPosition();
  void SetProgress(int geometry, int point);
  void InitRanges();
  float GetProgress();

  int GeometryIndex() const { return geometryIndex; }
  int PointIndex() const { return pointIndex; }
  bool Finished() const { return finished; }
  bool DragStarted() const { return dragStarted; }
  // The touch that drives the brush; -1 = none.
  int FingerId() const { return fingerId; }

 protected:
  void Start() override;
  void Update() override;

 private:
  const std::vector<GeometryData>& Segments() const;
  bool HasSegments() const;
  Geometry* CurrentGeometry() const;
  const std::vector<engine::Vector3>& Points() const;
  int LastGeometryIndex() const;
  int LastPointIndex() const;
  engine::Vector3 CurrentPoint() const;
  engine::Vector3 NextPoint() const;
  engine::Vector3 PreviousPoint() const;
  bool IsFigureFinished() const;
  bool IsAllFiguresFinished() const;

  void ReadInput();
  engine::Vector2 ToClickPosition(engine::Vector3 screen) const;
  void OnDown();
  void OnDownProcess(engine::Vector2 click);
  void OnPress();
  void OnUp();
  bool CheckTracePath(engine::Vector3 m, engine::Vector3& newPosition);
  bool TryMoveForward(engine::Vector3 m, engine::Vector3& P);
  bool TryMoveBack(engine::Vector3 m, engine::Vector3& P);
  void RotateBrush();
  void SetDot();
  void UpdateOnce(engine::Vector3 position);
  void Append(engine::Vector3 p) { drawPositions.emplace_back(p.x, p.y); }
  // Passes null when there is no current segment, so listeners must allow for it.
  void Raise(engine::Event<Geometry*>& e) { e.Invoke(CurrentGeometry()); }

  // World x and y of the run being collected; emptied when handed to the painter, so two presses
  // don't mix.
  std::vector<engine::Vector2> drawPositions;
  engine::Vector3 mousePosition{0, 0, 0};
  engine::Vector2 clickPosition{0, 0};
  engine::Vector2 previousMousePosition{-1, -1};
  engine::Vector2 dragOffset{0, 0};
  Move previousMoveForward = Move::Forward;
  std::vector<GeometryRange> geometryRanges;
  bool rangesInited = false;
  // Once set, holds back the start and cancel events of later presses and releases; a change of
  // MoveDirection clears it.
  bool finished = false;
  bool dragStarted = false;
  int geometryIndex = 0;
  int pointIndex = 0;
  int fingerId = -1;
};

}  // namespace game::Scriblane
