/*
 * Builds triangle meshes from outlines and sizes. Each builder lays out a grid of vertices, joins
 * neighbouring rows with at most two triangles per cell and ends in Finish(), which settles the
 * winding from the normals, so corner order matters little before that. Sphere and Cylinder only
 * work out a profile and hand it to Lathe. Positions, normals and uvs stay parallel, one entry of
 * each per vertex, and indices come in threes.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace models {
namespace {
constexpr float kPi = 3.14159265358979f;

Vector3 SafeNormal(Vector3 v, Vector3 fallback) {
  float l = glm::length(v);
  return l > 1e-8f ? v / l : fallback;
}
}  // namespace

// The other geometry's indices count from its own first vertex, so they shift by the vertex count
// held before the insert: with 10 vertices here, its index 2 becomes 12. It must be a different
// object, as a vector can't insert its own range.
void Geometry::Append(const Geometry& o) {
  auto base = static_cast<uint32_t>(positions.size());
  positions.insert(positions.end(), o.positions.begin(), o.positions.end());
  normals.insert(normals.end(), o.normals.begin(), o.normals.end());
  uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
  for (uint32_t i : o.indices) indices.push_back(base + i);
}

Geometry& Geometry::Apply(const Matrix4x4& m) {
  // The inverse transpose keeps normals square to stretched surfaces: scaling x by 2 turns (0.707,
  // 0.707, 0) into about (0.447, 0.894, 0) at unit length. The matrix must be invertible, and
  // after a mirroring one the winding disagrees with the normals until Finish() is called.
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
  for (auto& p : positions) p = Vector3(m * engine::Vector4(p, 1.0f));
  for (auto& v : normals) v = SafeNormal(n * v, v);
  return *this;
}

Geometry& Geometry::Transform(Vector3 position, Vector3 euler, Vector3 scale) {
  Vector3 r = glm::radians(euler);
  // Z first, then X, then Y outermost, as the engine turns objects.
  Quaternion q = glm::angleAxis(r.y, Vector3(0, 1, 0)) * glm::angleAxis(r.x, Vector3(1, 0, 0)) *
                 glm::angleAxis(r.z, Vector3(0, 0, 1));
  Matrix4x4 m = glm::translate(Matrix4x4(1.0f), position) * glm::mat4_cast(q) * glm::scale(Matrix4x4(1.0f), scale);
  return Apply(m);
}

Geometry& Geometry::Finish() {
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vector3 &a = positions[indices[t]], &b = positions[indices[t + 1]], &c = positions[indices[t + 2]];
    Vector3 face = glm::cross(b - a, c - a);
    Vector3 avg = normals[indices[t]] + normals[indices[t + 1]] + normals[indices[t + 2]];
    // Swapping two corners reverses the winding without touching the vertices. A triangle without
    // area gives 0 and stays as it is.
    if (glm::dot(face, avg) < 0) std::swap(indices[t + 1], indices[t + 2]);
  }
  return *this;
}

Geometry Lathe(const std::vector<Vector2>& profile, int segments) {
  Geometry g;
  const size_t n = profile.size();
  if (n < 2) return g;
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(profile[i] - profile[i - 1]);
  float total = std::max(along.back(), 1e-6f);
  for (size_t i = 0; i < n; ++i) {
    // A repeated point is a crease: each copy takes the side it belongs to.
    bool sameNext = i + 1 < n && profile[i + 1] == profile[i];
    bool samePrev = i > 0 && profile[i - 1] == profile[i];
    Vector2 prev = i > 0 && !sameNext ? profile[i - 1] : profile[i];
    Vector2 next = i + 1 < n && !samePrev ? profile[i + 1] : profile[i];
    // At a crease both picks above land on the same point, so the choice falls here: the first
    // copy takes the segment before it, the second the one after, and the two normals make a hard
    // edge.
    if (prev == next) {
      prev = i > 0 ? profile[i - 1] : profile[i];
      next = i + 1 < n ? profile[i + 1] : profile[i];
    }
    Vector2 t = next - prev;
    // The normal points away from the axis when the profile runs upward: tangent (0, 1) gives (1,
    // 0). A profile listed from top to bottom would face inwards.
    Vector2 n2 = glm::length(t) > 1e-8f ? glm::normalize(Vector2(t.y, -t.x)) : Vector2(1, 0);
    // The last column repeats the first one's place with u = 1 instead of 0, so a texture closes
    // without running backwards over the last segment.
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float c = std::cos(a), sn = std::sin(a);
      g.positions.push_back({profile[i].x * c, profile[i].y, profile[i].x * sn});
      g.normals.push_back(SafeNormal({n2.x * c, n2.y, n2.x * sn}, {0, n2.y >= 0 ? 1.0f : -1.0f, 0}));
      g.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments), along[i] / total});
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    if (profile[i] == profile[i + 1]) continue;
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = i * row + s, b = a + 1, c = a + row, d = c + 1;
      // A row on the axis shrinks to a point, so the triangle with an edge there has no area and
      // is left out.
      if (profile[i].x > 1e-6f) g.indices.insert(g.indices.end(), {a, c, b});
      if (profile[i + 1].x > 1e-6f) g.indices.insert(g.indices.end(), {b, c, d});
    }
  }
  return g.Finish();
}

Geometry Sphere(float radius, int segments) {
  std::vector<Vector2> p;
  int rings = std::max(4, segments / 2);
  for (int i = 0; i <= rings; ++i) {
    float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
    p.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  // The float cosine of a quarter turn is not exactly 0; a true 0 closes the pole and lets Lathe
  // see that it lies on the axis.
  p.front().x = 0;
  p.back().x = 0;
  return Lathe(p, segments);
}

Geometry Cylinder(float radius, float height, int segments, float bevel) {
  float h = height / 2;
  // Stopping at 0.9 keeps some flat cap and straight side: radius 1, height 2 and bevel 5 give a
  // bevel of 0.9.
  bevel = std::clamp(bevel, 0.0f, std::min(radius, h) * 0.9f);
  std::vector<Vector2> p;
  p.push_back({0, -h});
  if (bevel > 0) {
    for (int i = 0; i <= 3; ++i) {
      float a = -kPi / 2 + kPi / 2 * static_cast<float>(i) / 3.0f;
      p.push_back({radius - bevel + bevel * std::cos(a), -h + bevel + bevel * std::sin(a)});
    }
    for (int i = 0; i <= 3; ++i) {
      float a = kPi / 2 * static_cast<float>(i) / 3.0f;
      p.push_back({radius - bevel + bevel * std::cos(a), h - bevel + bevel * std::sin(a)});
    }
  } else {
    p.insert(p.end(), {{radius, -h}, {radius, -h}, {radius, h}, {radius, h}});
  }
  p.push_back({0, h});
  return Lathe(p, segments);
}

Geometry RoundedBox(Vector3 size, float radius, int steps) {
  Geometry g;
  Vector3 half = size * 0.5f;
  radius = std::clamp(radius, 1e-4f, std::min({half.x, half.y, half.z}));
  Vector3 inner = half - Vector3(radius);
  // Each face is a grid on the box's surface, each point pulled onto the rounded box: the
  // nearest point of the inner box plus `radius` towards it. Grid lines crowd into the
  // rounded bands, where the surface bends.
  auto ticks = [&](int axis) {
    std::vector<float> t;
    float e = inner[axis], h = half[axis];
    // With half size 1, inner size 0.8 and 4 steps the ticks are -1, -0.95, -0.9, -0.85, -0.8, 0.8
    // and so on up to 1, so one wide cell spans the flat middle.
    for (int k = 0; k < steps; ++k) t.push_back(-h + (h - e) * static_cast<float>(k) / steps);
    t.push_back(-e);
    t.push_back(e);
    for (int k = 1; k <= steps; ++k) t.push_back(e + (h - e) * static_cast<float>(k) / steps);
    return t;
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      std::vector<float> tu = ticks(ua), tv = ticks(va);
      auto base = static_cast<uint32_t>(g.positions.size());
      for (size_t j = 0; j < tv.size(); ++j)
        for (size_t i = 0; i < tu.size(); ++i) {
          Vector3 p(0.0f);
          p[axis] = sign * half[axis];
          p[ua] = tu[i];
          p[va] = tv[j];
          Vector3 c = glm::clamp(p, -inner, inner);
          Vector3 fallback(0.0f);
          fallback[axis] = sign;
          Vector3 dir = SafeNormal(p - c, fallback);
          g.positions.push_back(c + dir * radius);
          g.normals.push_back(dir);
          g.uvs.push_back({(tu[i] + half[ua]) / size[ua], (tv[j] + half[va]) / size[va]});
        }
      const auto cols = static_cast<uint32_t>(tu.size());
      for (uint32_t j = 0; j + 1 < tv.size(); ++j)
        for (uint32_t i = 0; i + 1 < cols; ++i) {
          uint32_t a = base + j * cols + i, b = a + 1, c = a + cols, d = c + 1;
          g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
        }
    }
  }
  return g.Finish();
}

Geometry Tube(const std::vector<Vector3>& centres, const std::vector<float>& radii, int segments) {
  Geometry g;
  const size_t n = centres.size();
  if (n < 2 || radii.size() != n) return g;
  Vector3 up(0, 1, 0);
  Vector3 firstDir = SafeNormal(centres[1] - centres[0], {1, 0, 0});
  // A reference nearly parallel to the tube would make the cross product below almost vanish, so z
  // stands in for y.
  if (std::fabs(glm::dot(firstDir, up)) > 0.9f) up = Vector3(0, 0, 1);
  Vector3 side = SafeNormal(glm::cross(firstDir, up), {0, 0, 1});
  for (size_t i = 0; i < n; ++i) {
    Vector3 d = SafeNormal(centres[std::min(i + 1, n - 1)] - centres[i > 0 ? i - 1 : 0], firstDir);
    // Parallel transport keeps the rings from twisting.
    side = SafeNormal(side - d * glm::dot(side, d), side);
    Vector3 other = glm::cross(d, side);
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 r = side * std::cos(a) + other * std::sin(a);
      g.positions.push_back(centres[i] + r * radii[i]);
      Vector3 nrm = r;
      // A closed end is a single point whose sideways normals would shade it wrongly, so they
      // point out along the tube instead.
      if (radii[i] <= 1e-6f) nrm = i == 0 ? -d : d;
      g.normals.push_back(nrm);
      g.uvs.push_back({static_cast<float>(s) / segments, static_cast<float>(i) / static_cast<float>(n - 1)});
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i + 1 < n; ++i)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = i * row + s, b = a + 1, c = a + row, d = c + 1;
      g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
    }
  return g.Finish();
}

}  // namespace models
