#include "engine/kits/splines/splines.h"

#include <algorithm>
#include <cmath>

namespace engine::splines {

Vector3 CatmullRom(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vector3 CatmullRomDerivative(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
  float t2 = t * t;
  return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                 3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t2);
}

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, bool closed) : points_(std::move(points)), closed_(closed) {
  int segments = segmentCount();
  if (points_.empty()) return;
  lengths_.reserve(static_cast<size_t>(segments * kSamplesPerSegment) + 1);
  lengths_.push_back(0);
  Vector3 last = points_.front();
  for (int s = 0; s < segments; ++s) {
    for (int i = 1; i <= kSamplesPerSegment; ++i) {
      Vector3 p = SegmentPoint(s, static_cast<float>(i) / kSamplesPerSegment);
      lengths_.push_back(lengths_.back() + Vec3::Distance(last, p));
      last = p;
    }
  }
}

int CatmullRomPath::segmentCount() const {
  int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

Vector3 CatmullRomPath::Control(int i) const {
  int n = static_cast<int>(points_.size());
  if (closed_) return points_[static_cast<size_t>(((i % n) + n) % n)];
  if (i < 0) return 2.0f * points_[0] - points_[1];
  if (i >= n) return 2.0f * points_[static_cast<size_t>(n - 1)] - points_[static_cast<size_t>(n - 2)];
  return points_[static_cast<size_t>(i)];
}

Vector3 CatmullRomPath::SegmentPoint(int segment, float t) const {
  if (points_.empty()) return Vector3(0.0f);
  int segments = segmentCount();
  if (segments == 0) return points_.front();
  segment = std::clamp(segment, 0, segments - 1);
  t = std::clamp(t, 0.0f, 1.0f);
  // The ends are the control points themselves, not a rounding of them.
  if (t == 0) return Control(segment);
  if (t == 1) return Control(segment + 1);
  return CatmullRom(t, Control(segment - 1), Control(segment), Control(segment + 1), Control(segment + 2));
}

void CatmullRomPath::Locate(float distance, int& segment, float& t) const {
  segment = 0;
  t = 0;
  if (lengths_.size() < 2) return;
  distance = std::clamp(distance, 0.0f, length());
  // The first sample at or beyond the distance.
  auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), distance);
  if (it == lengths_.end()) --it;
  size_t hi = static_cast<size_t>(it - lengths_.begin());
  float a = lengths_[hi - 1], b = lengths_[hi];
  float f = b > a ? (distance - a) / (b - a) : 0;
  float sample = static_cast<float>(hi - 1) + f;
  segment = std::min(static_cast<int>(sample) / kSamplesPerSegment, segmentCount() - 1);
  t = std::clamp(sample / kSamplesPerSegment - static_cast<float>(segment), 0.0f, 1.0f);
}

Vector3 CatmullRomPath::PointAtDistance(float distance) const {
  int segment;
  float t;
  Locate(distance, segment, t);
  return SegmentPoint(segment, t);
}

Vector3 CatmullRomPath::DirectionAtDistance(float distance) const {
  if (segmentCount() == 0) return Vector3(0.0f);
  int segment;
  float t;
  Locate(distance, segment, t);
  Vector3 d = CatmullRomDerivative(t, Control(segment - 1), Control(segment), Control(segment + 1), Control(segment + 2));
  if (glm::length(d) < 1e-6f) d = Control(segment + 1) - Control(segment);
  return Vec3::Normalized(d);
}

std::vector<Vector3> Spline::WorldPoints() const {
  std::vector<Vector3> out;
  if (!controlPoints.empty()) {
    for (const auto& c : controlPoints)
      if (Transform* t = c.get()) out.push_back(t->position());
    return out;
  }
  out.reserve(points.size());
  for (Vector3 p : points) out.push_back(transform()->TransformPoint(p));
  return out;
}

const CatmullRomPath& Spline::WorldPath() const {
  std::vector<Vector3> now = WorldPoints();
  if (now != cachedFor_ || closed != cachedClosed_ || (cache_.points().empty() && !now.empty())) {
    cache_ = CatmullRomPath(now, closed);
    cachedFor_ = std::move(now);
    cachedClosed_ = closed;
  }
  return cache_;
}

Vector3 Spline::GetPositionAtRelative(float ratio) const {
  const CatmullRomPath& p = WorldPath();
  return p.PointAtDistance(std::clamp(ratio, 0.0f, 1.0f) * p.length());
}

Vector3 Spline::GetTangentAtDistance(float distance) const {
  return Vec3::Normalized(transform()->InverseTransformDirection(WorldPath().DirectionAtDistance(distance)));
}

void SplineController::set_spline(Spline* s) {
  spline_ = s;
  position_ = 0;
  ended_ = false;
  path_ = CatmullRomPath();
  if (!s) {
    isMoving = false;
    return;
  }
  isMoving = true;
  if (joinFromCurrentPosition) {
    std::vector<Vector3> pts = s->WorldPoints();
    Vector3 here = transform()->position();
    if (pts.empty() || Vec3::Distance(pts.front(), here) > 1e-4f) pts.insert(pts.begin(), here);
    path_ = CatmullRomPath(std::move(pts), false);
  }
  Place();
}

const CatmullRomPath& SplineController::path() const {
  if (joinFromCurrentPosition || !spline_) return path_;
  return spline_->WorldPath();
}

void SplineController::set_position(float distance) {
  position_ = std::max(0.0f, distance);
  Place();
}

void SplineController::Place() {
  if (!spline_) return;
  const CatmullRomPath& p = path();
  Vector3 at = p.PointAtDistance(position_);
  transform()->set_position(at);
  if (orientToPath) {
    Vector3 d = p.DirectionAtDistance(position_);
    if (d.x != 0 || d.y != 0) transform()->set_rotation(Quat::Euler(0, 0, std::atan2(d.y, d.x) * Mathf::Rad2Deg));
  }
}

void SplineController::Update() {
  if (!isMoving || !spline_ || ended_) return;
  float len = path().length();
  position_ = std::min(position_ + speed * Time::deltaTime(), len);
  Place();
  if (position_ >= len) {
    ended_ = true;
    isMoving = false;
    onEndReached.Invoke();
  }
}

}  // namespace engine::splines
