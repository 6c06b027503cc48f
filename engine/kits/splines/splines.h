#pragma once
// Uniform Catmull-Rom splines through control points, measured by length, and a controller
// that moves its object along one at a set speed (world units per second).
//
// Up vectors: control points may carry an up direction (an orientation anchor); the up at a
// distance turns evenly (by distance) from one anchor's up to the next, held past the first
// and last anchors, and is made square to the direction of travel. Without anchors it is the
// spline object's own up (control transforms: each transform's up is its anchor).
//
// Between control points k and k+1 the curve is the uniform Catmull-Rom segment of points
// k-1..k+2. An open spline's missing outer neighbours are mirrored (P[-1] = 2 P[0] - P[1]), so it
// starts and ends on its first and last points heading along the end segments; a closed one
// wraps around. Distances come from a table of kSamplesPerSegment straight pieces per segment.
#include <vector>

#include "engine/core/core.h"

namespace engine::splines {

inline constexpr int kSamplesPerSegment = 16;

// The point at t (0..1) of the segment from p1 to p2.
Vector3 CatmullRom(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3);
// Its derivative by t.
Vector3 CatmullRomDerivative(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3);

// A curve through fixed points, with its length table.
class CatmullRomPath {
 public:
  CatmullRomPath() = default;
  explicit CatmullRomPath(std::vector<Vector3> points, bool closed = false);

  const std::vector<Vector3>& points() const { return points_; }
  bool closed() const { return closed_; }
  float length() const { return lengths_.empty() ? 0 : lengths_.back(); }
  // Held to 0..length (an empty path gives the origin, one point that point).
  Vector3 PointAtDistance(float distance) const;
  // Unit direction of travel there (zero for fewer than two distinct points).
  Vector3 DirectionAtDistance(float distance) const;
  int segmentCount() const;
  // The point at t of segment `segment` (held to the segments there are).
  Vector3 SegmentPoint(int segment, float t) const;
  // Distance along the path of control point i (the closing point of a closed path is
  // segmentCount()).
  float DistanceAtPoint(int i) const;
  // Control point i, with the mirrored or wrapped neighbours past the ends.
  Vector3 Control(int i) const;

 private:
  // Segment and t at a distance.
  void Locate(float distance, int& segment, float& t) const;
  std::vector<Vector3> points_;
  bool closed_ = false;
  // Cumulative length at each sample (segmentCount * kSamplesPerSegment + 1 entries).
  std::vector<float> lengths_;
};

// A spline in the scene: control transforms when given (their world positions), else `points`
// in the spline's own space. Positions asked of it are in world space.
class Spline : public Behaviour {
 public:
  std::vector<Ref<Transform>> controlPoints;
  std::vector<Vector3> points;
  // Up directions of `points` in the spline's own space, by index; a zero (or missing) entry
  // is not an anchor.
  std::vector<Vector3> upVectors;
  bool closed = false;

  void AddPoint(Vector3 localPoint) { points.push_back(localPoint); }
  // A point that is an orientation anchor with `up` (own space).
  void AddPoint(Vector3 localPoint, Vector3 up);
  void ClearPoints() {
    points.clear();
    upVectors.clear();
    controlPoints.clear();
  }
  // World up at a distance along the path, square to the direction of travel there.
  Vector3 GetUpAtDistance(float distance) const;
  // World rotation there: forward along the path, up as GetUpAtDistance.
  Quaternion GetRotationAtDistance(float distance) const;
  // World up of each control point that is an anchor (zero for the others).
  std::vector<Vector3> WorldUps() const;
  // Control points in world space (dead control transforms are left out).
  std::vector<Vector3> WorldPoints() const;
  // The curve as it stands now in the world.
  const CatmullRomPath& WorldPath() const;
  float length() const { return WorldPath().length(); }
  Vector3 GetPositionAtDistance(float distance) const { return WorldPath().PointAtDistance(distance); }
  // 0 = the start, 1 = the end.
  Vector3 GetPositionAtRelative(float ratio) const;
  // Direction of travel in the spline's own space.
  Vector3 GetTangentAtDistance(float distance) const;

 private:
  mutable CatmullRomPath cache_;
  mutable std::vector<Vector3> cachedFor_;
  mutable bool cachedClosed_ = false;
};

// Moves its object along `spline()` at `speed`; stops at the end and raises onEndReached once.
// With joinFromCurrentPosition the path starts where the object stood when the spline was
// handed over and runs smoothly into the spline's first point (an object that comes on from
// the side of the screen); otherwise it starts on the spline's first point.
class SplineController : public Behaviour {
 public:
  float speed = 1;
  bool isMoving = true;
  bool joinFromCurrentPosition = false;
  // Turn the object's x axis along the direction of travel (in the x-y plane).
  bool orientToPath = false;
  // Turn the object's forward along the path in 3D, its up to the spline's up there (wins over
  // orientToPath).
  bool orientToPath3D = false;
  Event<> onEndReached;

  Spline* spline() const { return spline_.get(); }
  // Starts over at the beginning of the (new) spline; null stops.
  void set_spline(Spline* s);
  // Distance travelled along the path.
  float position() const { return position_; }
  void set_position(float distance);
  // The path followed (world space), including the lead-in when joining.
  const CatmullRomPath& path() const;
  void Stop() { isMoving = false; }

  void Update() override;

 private:
  void Place();
  Ref<Spline> spline_;
  CatmullRomPath path_;
  float position_ = 0;
  bool ended_ = false;
};

}  // namespace engine::splines
