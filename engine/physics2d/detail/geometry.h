#pragma once
// Private to engine/physics2d: 2D views of transforms and the shape pieces Box2D can take.
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine::phys2d {

// p' = c0 * p.x + c1 * p.y + t: the xy part of a transform's world matrix.
struct Affine2 {
  Vector2 c0{1, 0}, c1{0, 1}, t{0, 0};
  Vector2 Apply(Vector2 p) const { return c0 * p.x + c1 * p.y + t; }
  // Largest stretch of a unit length (the circle radius scale).
  float MaxScale() const;
  bool Near(const Affine2& o) const;
};

// World matrix of `t`, projected on the xy plane, without allocating.
Affine2 World2D(const Transform* t);

// Position and angle (radians) a body takes from a transform: the angle of its rotated x axis.
struct Pose2 {
  Vector2 p{0, 0};
  float angle = 0;
};
Pose2 PoseOf(Vector3 position, Quaternion rotation);

// Maps world points into the frame of the pose PoseOf(position, rotation) gives (without
// trigonometry: this runs for every collider on every step).
Affine2 InversePose(Vector3 position, Quaternion rotation);
Affine2 Compose(const Affine2& a, const Affine2& b);  // a after b

// A convex piece of a collider in its own space.
struct Piece {
  enum Type { Polygon, Circle, Edge } type = Polygon;
  std::vector<Vector2> points;  // polygon (3..8, convex) or edge (2)
  Vector2 center{0, 0};         // circle
  float radius = 0;
};

// Splits a simple polygon (any winding, convex or not) into convex pieces of at most 8 points.
// Degenerate input gives nothing.
void ConvexPieces(const std::vector<Vector2>& points, Vector2 offset, std::vector<Piece>& out);

// Fills a Box2D polygon from points that may have been squashed by scale; false when what is
// left would be degenerate for Box2D (too small, collinear).
bool MakePolygon(const Vector2* points, int count, b2PolygonShape& out);

inline b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V2(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace engine::phys2d
