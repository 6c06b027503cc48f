/*
 * Evaluates Catmull-Rom curves, measures them by length and moves objects along them. A
 * CatmullRomPath fills its length table on construction, and distance queries go through Locate to
 * a segment and t. Spline gathers its control points in world space on each query and rebuilds its
 * cached path when they differ from the last ones. SplineController advances a distance in Update,
 * and Place turns it into position and rotation. WorldPath returns a reference to that cache, so a
 * later call after a change alters what the reference shows.
 */
#include "engine/kits/splines/splines.h"

#include <algorithm>
#include <cmath>

namespace engine::splines {

// Gives p1 at t = 0 and p2 at t = 1; values 0, 1, 2, 3 at t = 0.5 give 1.5.
Vector3 CatmullRom(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// The slope is (p2 - p0) / 2 at t = 0 and (p3 - p1) / 2 at t = 1, so adjoining segments agree on
// it at their shared point.
Vector3 CatmullRomDerivative(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
  float t2 = t * t;
  return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                 3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t2);
}

// Sums straight pieces between samples: 3 open points make 2 segments and 33 entries. One point
// leaves the single entry 0; no points leave the table empty.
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
  // The second modulo handles negative indices: i = -1 with n = 4 gives -1, then 3.
  if (closed_) return points_[static_cast<size_t>(((i % n) + n) % n)];
  // Mirroring reads two points, so callers check segmentCount() first. Points at 0 and 3 put the
  // missing neighbour at -3.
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

// Finds the table interval around the distance and interpolates inside it. With entries 0, 1, 3
// and distance 2, hi is 2 and f is 0.5, so sample is 1.5, segment 0 and t = 1.5 / 16. The search
// skips entry 0 so that hi - 1 is a valid index.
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
  // Coinciding points make intervals of zero length, which would divide by zero.
  float f = b > a ? (distance - a) / (b - a) : 0;
  float sample = static_cast<float>(hi - 1) + f;
  // At the very end of 2 segments sample is 32 and the division gives 2; the cap brings it back to
  // segment 1, with t = 1.
  segment = std::min(static_cast<int>(sample) / kSamplesPerSegment, segmentCount() - 1);
  t = std::clamp(sample / kSamplesPerSegment - static_cast<float>(segment), 0.0f, 1.0f);
}

float CatmullRomPath::DistanceAtPoint(int i) const {
  if (lengths_.empty()) return 0;
  size_t at = static_cast<size_t>(std::clamp(i, 0, segmentCount())) * kSamplesPerSegment;
  return lengths_[std::min(at, lengths_.size() - 1)];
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
  // The derivative vanishes where the points before and after coincide, as on a closed path of two
  // points; the straight line to the next point stands in.
  if (glm::length(d) < 1e-6f) d = Control(segment + 1) - Control(segment);
  return Vec3::Normalized(d);
}

namespace {
// One entry per control point: each live control transform through `ofTransform` when there are
// control transforms, else each local point (by index) through `ofPoint`.
template <class T, class P>
std::vector<Vector3> EachControl(const Spline& s, T ofTransform, P ofPoint) {
  // WorldPoints and WorldUps both come through here, so their indices match. Once controlPoints
  // has entries, `points` is ignored, even if every transform is dead.
  std::vector<Vector3> out;
  if (!s.controlPoints.empty()) {
    for (const auto& c : s.controlPoints)
      if (Transform* t = c.get()) out.push_back(ofTransform(t));
    return out;
  }
  out.reserve(s.points.size());
  for (size_t i = 0; i < s.points.size(); ++i) out.push_back(ofPoint(i));
  return out;
}
}  // namespace

void Spline::AddPoint(Vector3 localPoint, Vector3 up) {
  // Fills in zeros for points added without an up, so the new up gets the index of its point.
  upVectors.resize(points.size(), Vector3(0.0f));
  points.push_back(localPoint);
  upVectors.push_back(up);
}

std::vector<Vector3> Spline::WorldUps() const {
  return EachControl(
      *this, [](Transform* t) { return t->up(); },
      [this](size_t i) {
        Vector3 up = i < upVectors.size() ? upVectors[i] : Vector3(0.0f);
        // Non-anchors come out as exact zero, which callers test with == 0.
        return glm::length(up) > 1e-6f ? Vec3::Normalized(transform()->TransformDirection(up)) : Vector3(0.0f);
      });
}

// Picks the up from the anchors around the distance, or the spline's own up without any, then
// makes it square to the path.
Vector3 Spline::GetUpAtDistance(float distance) const {
  const CatmullRomPath& path = WorldPath();
  std::vector<Vector3> ups = WorldUps();
  Vector3 up = transform()->up();
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(ups.size()); ++i) {
    if (glm::length(ups[static_cast<size_t>(i)]) == 0) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first >= 0) {
    float d = std::clamp(distance, 0.0f, path.length());
    up = ups[static_cast<size_t>(first)];
    if (d >= path.DistanceAtPoint(last)) {
      up = ups[static_cast<size_t>(last)];
    } else if (d > path.DistanceAtPoint(first)) {
      // Between two anchors: turn by the share of the distance between them.
      int a = first;
      for (int i = first + 1; i <= last; ++i) {
        if (glm::length(ups[static_cast<size_t>(i)]) == 0) continue;
        float da = path.DistanceAtPoint(a), db = path.DistanceAtPoint(i);
        if (d <= db) {
          // Anchors at distances 0 and 10 with d = 2.5 turn a quarter of the way; two anchors at
          // the same distance take the later one.
          up = Vec3::Slerp(ups[static_cast<size_t>(a)], ups[static_cast<size_t>(i)], db > da ? (d - da) / (db - da) : 1.0f);
          break;
        }
        a = i;
      }
    }
  }
  Vector3 along = path.DirectionAtDistance(distance);
  // Removes the part of up that lies along the path: up (0,1,0) and along (0,0.6,0.8) leave
  // (0,0.64,-0.48).
  Vector3 square = up - glm::dot(up, along) * along;
  // The helper axis switches to z when the path runs near x, since the cross product of almost
  // parallel vectors nearly vanishes.
  if (glm::length(square) < 1e-5f) {
    // Travelling along the up itself: any direction square to the path will do, the same each time.
    square = glm::cross(along, std::abs(along.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1));
  }
  return Vec3::Normalized(square);
}

Quaternion Spline::GetRotationAtDistance(float distance) const {
  Vector3 along = WorldPath().DirectionAtDistance(distance);
  // Without a direction of travel the spline's own rotation is used.
  if (glm::length(along) < 1e-6f) return transform()->rotation();
  return Quat::LookRotation(along, GetUpAtDistance(distance));
}

std::vector<Vector3> Spline::WorldPoints() const {
  return EachControl(
      *this, [](Transform* t) { return t->position(); }, [this](size_t i) { return transform()->TransformPoint(points[i]); });
}

const CatmullRomPath& Spline::WorldPath() const {
  std::vector<Vector3> now = WorldPoints();
  // World positions are compared, so moving the spline or a control transform renews the path just
  // as editing a point does.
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

// Set joinFromCurrentPosition before calling this: the joined path is built here once, as an open
// copy that does not follow later changes to the spline.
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
    // An object already on the first point adds no extra point, which would make a segment of
    // almost no length.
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
  // The path lookup holds the upper end. ended_ is left alone, so a finished run starts again
  // through set_spline.
  position_ = std::max(0.0f, distance);
  Place();
}

void SplineController::Place() {
  if (!spline_) return;
  const CatmullRomPath& p = path();
  Vector3 at = p.PointAtDistance(position_);
  transform()->set_position(at);
  if (orientToPath3D) {
    Vector3 d = p.DirectionAtDistance(position_);
    // The lead-in (when joining) comes before the spline's own distances.
    float lead = std::max(0.0f, p.length() - spline_->length());
    // A joined path of 15 over a spline of 12 has a lead of 3, so position 5 asks for the up at 2;
    // during the lead-in the negative distance is held to the start.
    if (glm::length(d) > 1e-6f) transform()->set_rotation(Quat::LookRotation(d, spline_->GetUpAtDistance(position_ - lead)));
  } else if (orientToPath) {
    Vector3 d = p.DirectionAtDistance(position_);
    // Travel along (0,1) turns the object 90 degrees about z; travel purely along z keeps the
    // rotation it had.
    if (d.x != 0 || d.y != 0) transform()->set_rotation(Quat::Euler(0, 0, std::atan2(d.y, d.x) * Mathf::Rad2Deg));
  }
}

void SplineController::Update() {
  if (!isMoving || !spline_ || ended_) return;
  float len = path().length();
  // The last step is cut to land on the end: 9.8 plus 0.5 on a path of 10 gives 10.
  position_ = std::min(position_ + speed * Time::deltaTime(), len);
  Place();
  if (position_ >= len) {
    // The flags are set before the event, so a handler can call set_spline and its fresh state is
    // not overwritten.
    ended_ = true;
    isMoving = false;
    onEndReached.Invoke();
  }
}

}  // namespace engine::splines
