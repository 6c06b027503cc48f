/*
 * Reduces 3D transforms to 2D affine maps and poses, and turns outlines into polygons Box2D
 * accepts. World2D and InversePose give maps that Compose can chain, taking a point from a
 * collider's space through the world into a body's frame. Outlines go through two stages:
 * ConvexPieces cuts them up in their own space, and MakePolygon checks the points again once scale
 * has moved them. Both use the same welding distance and smallest area.
 */
#include "engine/physics2d/detail/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::phys2d {
namespace {
// Box2D welds points closer than half a linear slop; we weld a hair sooner so it never has to.
constexpr float kWeld = 0.5f * b2_linearSlop * 1.01f;
constexpr float kMinArea = 1e-6f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counter-clockwise outlines: the unit square (0,0), (1,0), (1,1),
// (0,1) adds 0 + 1 + 1 + 0 and gives 1.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return 0.5f * a;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Counter-clockwise triangle; points on an edge count as inside so no ear cuts through them.
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}
}  // namespace

float Affine2::MaxScale() const { return std::max(glm::length(c0), glm::length(c1)); }

bool Affine2::Near(const Affine2& o) const {
  float tol = 1e-5f * (1.0f + std::max({std::fabs(c0.x), std::fabs(c0.y), std::fabs(c1.x), std::fabs(c1.y),
                                        std::fabs(t.x), std::fabs(t.y)}));
  auto near = [tol](Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; };
  return near(c0, o.c0) && near(c1, o.c1) && near(t, o.t);
}

Affine2 World2D(const Transform* t) {
  glm::mat3 m(1.0f);
  glm::vec3 tr(0.0f);
  // Goes from the transform up to the root, putting each ancestor's matrix on the left. The full
  // 3x3 is kept until the end because a tilted parent can turn z into x or y.
  for (const Transform* x = t; x; x = x->parent()) {
    glm::mat3 l = glm::mat3_cast(x->localRotation());
    Vector3 s = x->localScale();
    l[0] *= s.x;
    l[1] *= s.y;
    l[2] *= s.z;
    tr = l * tr + x->localPosition();
    m = l * m;
  }
  return {Vector2(m[0]), Vector2(m[1]), Vector2(tr)};
}

Pose2 PoseOf(Vector3 position, Quaternion rotation) {
  Vector3 r = rotation * Vector3(1, 0, 0);
  // An x axis pointing along z has no direction in the plane, so the angle falls back to 0.
  // InversePose uses the same threshold to stay in step.
  float a = (r.x * r.x + r.y * r.y) > 1e-12f ? std::atan2(r.y, r.x) : 0.0f;
  return {Vector2(position), a};
}

Affine2 InversePose(Vector3 position, Quaternion rotation) {
  Vector3 r = rotation * Vector3(1, 0, 0);
  float len = std::sqrt(r.x * r.x + r.y * r.y);
  float c = 1, s = 0;
  if (len * len > 1e-12f) {
    c = r.x / len;
    s = r.y / len;
  }
  Affine2 out{{c, -s}, {s, c}, {0, 0}};
  // Sends the position itself to the origin. At (2,0) turned 90 degrees, t is (0,2) and the world
  // point (2,1) lands on (1,0).
  out.t = -(out.c0 * position.x + out.c1 * position.y);
  return out;
}

Affine2 Compose(const Affine2& a, const Affine2& b) {
  return {a.c0 * b.c0.x + a.c1 * b.c0.y, a.c0 * b.c1.x + a.c1 * b.c1.y, a.Apply(b.t)};
}

void ConvexPieces(const std::vector<Vector2>& input, Vector2 offset, std::vector<Piece>& out) {
  std::vector<Vector2> p;
  p.reserve(input.size());
  for (Vector2 v : input) {
    v += offset;
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
    if (p.empty() || glm::distance(p.back(), v) >= kWeld) p.push_back(v);
  }
  while (p.size() > 1 && glm::distance(p.front(), p.back()) < kWeld) p.pop_back();
  if (p.size() < 3) return;
  float area = SignedArea(p);
  if (std::fabs(area) < kMinArea) return;
  // The corner and ear tests below read a positive cross product as convex, which needs
  // counter-clockwise order.
  if (area < 0) std::reverse(p.begin(), p.end());
  const size_t n = p.size();

  bool convex = true;
  for (size_t i = 0; i < n && convex; ++i)
    if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < -1e-7f) convex = false;
  if (convex) {
    // A fan of pieces of up to 8 points sharing the first one.
    for (size_t k = 1; k + 1 < n; k += b2_maxPolygonVertices - 2) {
      // Ten points give 0..7 and then 0, 7, 8, 9: the step of 6 makes neighbouring pieces share an
      // edge, so no gap is left.
      Piece piece;
      piece.points.push_back(p[0]);
      for (size_t j = k; j < n && piece.points.size() < b2_maxPolygonVertices; ++j) piece.points.push_back(p[j]);
      if (piece.points.size() >= 3) out.push_back(std::move(piece));
    }
    return;
  }

  // Ear clipping into triangles.
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  // Each pass removes one index, clipped or dropped, so the guard is only a backstop.
  size_t guard = n * n + 8;
  while (idx.size() > 3 && guard-- > 0) {
    bool clipped = false;
    const size_t m = idx.size();
    for (size_t i = 0; i < m; ++i) {
      Vector2 a = p[idx[(i + m - 1) % m]], b = p[idx[i]], c = p[idx[(i + 1) % m]];
      if (Cross(b - a, c - b) <= 0) continue;  // reflex or flat
      bool empty = true;
      for (size_t j = 0; j < m && empty; ++j) {
        size_t v = idx[j];
        if (v == idx[(i + m - 1) % m] || v == idx[i] || v == idx[(i + 1) % m]) continue;
        if (InTriangle(p[v], a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.push_back({Piece::Polygon, {a, b, c}, {0, 0}, 0});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    // A self-crossing outline has no ear left: drop a point rather than loop forever.
    if (!clipped) idx.erase(idx.begin());
  }
  if (idx.size() == 3) {
    Vector2 a = p[idx[0]], b = p[idx[1]], c = p[idx[2]];
    if (Cross(b - a, c - b) > 0) out.push_back({Piece::Polygon, {a, b, c}, {0, 0}, 0});
  }
}

bool MakePolygon(const Vector2* points, int count, b2PolygonShape& out) {
  b2Vec2 kept[b2_maxPolygonVertices];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    Vector2 v = points[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    bool dup = false;
    // Checks against each kept point, not just the last, since squashing can bring together points
    // that are not neighbours.
    for (int j = 0; j < n && !dup; ++j) dup = glm::distance(V2(kept[j]), v) < kWeld;
    if (dup) continue;
    if (n == b2_maxPolygonVertices) return false;
    kept[n++] = B2(v);
  }
  if (n < 3) return false;
  float area = 0;
  for (int i = 0; i < n; ++i) area += Cross(V2(kept[i]), V2(kept[(i + 1) % n]));
  // The sign is ignored because a mirroring scale flips the winding, and Set orders the hull
  // itself.
  if (std::fabs(0.5f * area) < kMinArea) return false;
  out.Set(kept, n);
  return true;
}

}  // namespace engine::phys2d
