#include "engine/kits/mesh_slicer/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::CuttingGame::Extensions {
namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kZeroLength = 1e-15f;

// The angle from a to b in degrees, negative when b turns clockwise from a; 0 when either is
// (nearly) zero.
float SignedAngle(Vector2 a, Vector2 b) {
  float m = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (m < kZeroLength) return 0.0f;
  float angle = std::acos(std::clamp(glm::dot(a, b) / m, -1.0f, 1.0f)) * kRadToDeg;
  return MathExtensions::Geometry::Cross(a, b) >= 0 ? angle : -angle;
}

// Whether p lies inside the clockwise triangle a, b, c or on its outline (within a tolerance
// for the rounding of cut points).
bool InsideOrOn(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
  auto side = [](Vector2 from, Vector2 to, Vector2 q) {
    Vector2 e = to - from, d = q - from;
    float cross = MathExtensions::Geometry::Cross(e, d);
    return cross <= 1e-6f * std::sqrt(glm::dot(e, e) * glm::dot(d, d));
  };
  return side(a, b, p) && side(b, c, p) && side(c, a, p);
}

}  // namespace

float MathExtensions::Geometry::Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float MathExtensions::Geometry::GetPolygonSignedArea(std::span<const Vector2> polygon) {
  const size_t n = polygon.size();
  float sum = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Vector2& p = polygon[i];
    const Vector2& q = polygon[(i + 1) % n];
    sum += (p.x + q.x) * (p.y - q.y);
  }
  return sum * 0.5f;
}

bool MathExtensions::Geometry::IsPolygonClockwiseOrientated(std::span<const Vector2> polygon) {
  return GetPolygonSignedArea(polygon) > 0;
}

bool MathExtensions::Geometry::IsPointInPolygon(std::span<const Vector2> polygon, Vector2 point) {
  const size_t n = polygon.size();
  float sum = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = polygon[i] - point, b = polygon[(i + 1) % n] - point;
    // An edge through the point spans +180 degrees.
    sum += SignedAngle(a, b);
  }
  return std::abs(sum) > 1.0f;
}

std::vector<int> MathExtensions::Geometry::TriangulateNonConvexPolygon(std::span<const Vector2> polygon,
                                                                       const CancellationToken& token) {
  token.ThrowIfCancellationRequested();
  const int n = static_cast<int>(polygon.size());
  std::vector<int> result;
  if (n < 3) return result;
  // Worked clockwise whichever way the points run.
  std::vector<int> order(static_cast<size_t>(n));
  const bool clockwise = GetPolygonSignedArea(polygon) > 0;
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = clockwise ? i : n - 1 - i;
  result.reserve(static_cast<size_t>(3 * n - 6));
  for (int iteration = 0; iteration < n - 3; ++iteration) {
    token.ThrowIfCancellationRequested();
    for (size_t idx = 0; idx < order.size();) {
      token.ThrowIfCancellationRequested();
      const size_t len = order.size();
      const int a = order[idx];
      ++idx;
      const size_t m = idx % len;
      const int b = order[m], c = order[(m + 1) % len];
      const Vector2 &pa = polygon[static_cast<size_t>(a)], &pb = polygon[static_cast<size_t>(b)],
                    &pc = polygon[static_cast<size_t>(c)];
      // A reflex corner at b is no ear.
      if (SignedAngle(pa - pb, pc - pb) < 0) continue;
      // Nor is a triangle with another corner inside it or on its outline: a reflex corner on
      // the new edge a-c would let it cover the notch beyond. A corner in line with its
      // neighbours (no area) always goes.
      const bool flat = std::abs(Cross(pb - pa, pc - pa)) <= 1e-6f * glm::length(pb - pa) * glm::length(pc - pa);
      bool holdsPoint = false;
      for (int l : order) {
        token.ThrowIfCancellationRequested();
        if (flat) break;
        if (l == a || l == b || l == c) continue;
        if (InsideOrOn(pa, pb, pc, polygon[static_cast<size_t>(l)])) {
          holdsPoint = true;
          break;
        }
      }
      if (holdsPoint) continue;
      result.insert(result.end(), {a, b, c});
      order.erase(order.begin() + static_cast<std::ptrdiff_t>(m));
      break;
    }
  }
  result.insert(result.end(), {order[0], order[1], order[2]});
  return result;
}

std::shared_ptr<WorkTask<std::vector<int>>> MathExtensions::Geometry::TriangulateNonConvexPolygonAsync(
    std::vector<Vector2> polygon, CancellationToken token) {
  return RunOnWorker([polygon = std::move(polygon)](const CancellationToken& t) {
    return TriangulateNonConvexPolygon(polygon, t);
  }, std::move(token));
}

}  // namespace engine::CuttingGame::Extensions
