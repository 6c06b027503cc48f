/*
 * Interpolation, damping, angle and rotation helpers for colours, vectors and quaternions. Angles
 * are degrees at the interface and radians only inside the trigonometry. Degenerate input, such as
 * zero vectors, parallel or opposite directions, is caught before a division or normalisation
 * could yield NaN. The vector and quaternion functions build on each other, so a change to a
 * threshold in one, such as Quat::Angle, also shifts its callers.
 */
#include "engine/core/math.h"

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Clamped before scaling so that the result fits a byte: 2.0 gives 255, and 0.5 gives 127.5, which
// rounds to 128.
static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

float WrapAngle360(float deg) {
  float w = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here. A tiny negative value
  // can round to exactly 360 in the addition, which the next line turns into 0.
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without calling exp; x = 1 gives 1 / 2.715, about 0.368. From 0 towards 10
  // with smoothTime 1, deltaTime 0.5, no initial velocity and no speed limit in play, the step
  // ends near 2.63 with velocity 7.37.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the gap limits the speed; the working target moves along with it, so the real one is
  // kept in originalTo for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the output has reached or passed the target from the side it started on. It then
  // lands exactly there, and the velocity becomes 0.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

Vector3 Vec3::MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
  Vector3 d = target - cur;
  float m = glm::length(d);
  // Returning the target itself gives an exact arrival. The zero test still matters for a negative
  // maxDelta, where the division below would be 0 / 0.
  if (m <= maxDelta || m == 0.0f) return target;
  return cur + d / m * maxDelta;
}

Vector3 Vec3::ClampMagnitude(Vector3 v, float maxLength) {
  float m = glm::length(v);
  return m > maxLength && m > 0 ? v / m * maxLength : v;
}

float Vec3::Angle(Vector3 from, Vector3 to) {
  float d = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (d < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
  return std::acos(Mathf::Clamp(glm::dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  // The sign follows the right-hand rule about `axis`: x to y is +90 about +z and -90 about -z.
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

Vector3 Vec3::ProjectOnPlane(Vector3 v, Vector3 n) {
  float sq = glm::dot(n, n);
  if (sq < 1e-12f) return v;
  // Dividing by the squared length lets `n` have any length: (1, 2, 0) with normal (0, 2, 0) gives
  // (1, 0, 0).
  return v - n * (glm::dot(v, n) / sq);
}

// Direction and length are blended separately: halfway from (1, 0, 0) to (0, 3, 0) points at 45
// degrees with length 2.
Vector3 Vec3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 da = a / la, db = b / lb;
  float dot = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  float theta = std::acos(dot);
  float len = la + (lb - la) * t;
  if (theta < 1e-5f) return da * len;
  // Near a half turn sin(theta) approaches 0, so the weighted formula below would break down.
  if (dot < -0.9999f) {
    // Opposite directions: turn about any axis square to them.
    Vector3 axis = glm::cross(da, Vector3(0, 0, 1));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(da, Vector3(0, 1, 0));
    return (Quat::AngleAxis(theta * t * Mathf::Rad2Deg, Normalized(axis)) * da) * len;
  }
  Vector3 dir = (std::sin((1 - t) * theta) * da + std::sin(t * theta) * db) / std::sin(theta);
  return dir * len;
}

// Each axis is damped alone, so maxSpeed limits the components and a diagonal move can be faster.
Vector3 Vec3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                         float maxSpeed) {
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
          Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Vector2 Vec2::MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
  Vector2 d = target - cur;
  float m = glm::length(d);
  if (m <= maxDelta || m == 0.0f) return target;
  return cur + d / m * maxDelta;
}

float Vec2::Angle(Vector2 from, Vector2 to) { return Vec3::Angle({from, 0}, {to, 0}); }

float Vec2::SignedAngle(Vector2 from, Vector2 to) {
  float a = Angle(from, to);
  return (from.x * to.y - from.y * to.x) < 0 ? -a : a;
}

Quaternion Quat::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = Vec3::Normalized(axis);
  if (n == Vector3(0.0f)) return identity();
  return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::Euler(float x, float y, float z) {
  // The rightmost factor acts first: z, then x, then y. EulerAngles relies on this same order.
  return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Vector3 Quat::EulerAngles(const Quaternion& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };
  float sx = -R(1, 2);
  float x, y, z;
  // Within about 0.26 degrees of straight up or down, y and z turn about the same line and cannot
  // be told apart, so z is set to 0 and y carries the whole turn.
  if (sx >= 0.99999f || sx <= -0.99999f) {
    x = (sx > 0 ? 90.0f : -90.0f);
    z = 0.0f;
    y = std::atan2(-R(2, 0), R(0, 0)) * Mathf::Rad2Deg;
  } else {
    x = std::asin(Mathf::Clamp(sx, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    y = std::atan2(R(0, 2), R(2, 2)) * Mathf::Rad2Deg;
    z = std::atan2(R(1, 0), R(1, 1)) * Mathf::Rad2Deg;
  }
  auto clean = [](float a) {
    a = WrapAngle360(a);
    // Snap values within float noise of a full turn to 0 so that 360 never shows up.
    if (a > 359.9999f) a = 0.0f;
    return a;
  };
  return {clean(x), clean(y), clean(z)};
}

Quaternion Quat::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = Vec3::Normalized(forward);
  if (f == Vector3(0.0f)) return identity();
  Vector3 r = glm::cross(up, f);
  // Also catches a zero `up`, whose cross product is zero as well.
  if (glm::length(r) < 1e-6f) {
    // Up parallel to forward: pick any perpendicular axis.
    r = glm::cross(std::fabs(f.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  // `up` is only a hint; the true up is rebuilt square to the other two so that the matrix is a
  // pure rotation.
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
  if (a == Vector3(0.0f) || b == Vector3(0.0f)) return identity();
  float d = glm::dot(a, b);
  if (d > 0.999999f) return identity();
  // For opposite vectors the formula below would normalise a quaternion near zero; a half turn
  // about any perpendicular axis serves instead.
  if (d < -0.999999f) {
    Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
    return glm::angleAxis(Mathf::PI, glm::normalize(axis));
  }
  Vector3 c = glm::cross(a, b);
  // Normalising (1 + cos, cross) yields the half-angle quaternion without trigonometry: x to y
  // gives (1, 0, 0, 1), which is 90 degrees about z.
  return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Quat::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, t));
}
Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}
Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping one keeps the blend on the shorter arc.
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(glm::lerp(a, bb, t));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  // The dot product is the cosine of half the angle, hence the doubling. Differences below about
  // 0.16 degrees count as 0, and RotateTowards then returns its target.
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The step becomes a fraction of the whole angle: 30 of 90 degrees gives t = 1/3, and the cap at
  // 1 prevents overshoot.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quat::Inverse(const Quaternion& q) { return glm::inverse(q); }

}  // namespace engine
