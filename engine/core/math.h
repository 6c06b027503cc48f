/*
 * Builds the engine's everyday maths from glm types: colours, rectangles, boxes, rays, planes, and
 * scalar, vector and quaternion helpers. The shapes store one form and work out the others on
 * demand, so changing a field leaves no cached value to refresh. Ray and Plane normalise in their
 * constructors, but their fields are public, so code that assigns a direction or normal later must
 * keep it unit length itself. Among the inline helpers, clamped blends go through Clamp01, while
 * angle differences rest on Repeat.
 */
#pragma once
// Math types and the app's conventions: left-handed, y up, angles in degrees, Euler angles
// applied Z, then X, then Y (yaw outermost) and read back in [0, 360).
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// RGBA, 0..1 per channel.
struct Color {
  // The default is opaque black, unlike clear(), whose alpha is 0.
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  friend constexpr bool operator==(const Color&, const Color&) = default;
  // Alpha is scaled with the other channels and nothing is clamped: white times 0.5 is half
  // transparent, and factors above 1 push channels beyond 1.
  Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static Color Lerp(const Color& a, const Color& b, float t);
  static Color LerpUnclamped(const Color& a, const Color& b, float t);
};

// 8-bit RGBA.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Explicit, so a Color is never narrowed to 8 bits without the caller asking for it.
  explicit Color32(const Color& c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// An axis-aligned 2D rectangle from its lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  // The lower edges are inside and the upper edges are outside, so rectangles laid side by side do
  // not both claim a point on their border. With (0, 0, 10, 10), x = 0 is in and x = 10 is out. A
  // zero or negative size contains nothing.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool Overlaps(const Rect& o) const {
    // Strict comparisons: rectangles that only share an edge do not overlap.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  // Takes two corners where the constructor takes a corner and a size: (1, 2, 4, 6) gives width 3
  // and height 4. Corners in the wrong order give negative sizes.
  static Rect MinMaxRect(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Axis-aligned box given by centre and half size.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};
  Bounds() = default;
  // The second argument is the full size and is halved for storage; passing extents here would
  // make a box half as large as meant.
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 mn, Vector3 mx) {
    // Extents come first because the centre is derived from them: from 2 to 6 gives extents 2,
    // then centre 4.
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }
  // Grows from the current box, and a default Bounds is a point at the origin. Start from the
  // first real point instead, or the result will also cover the origin.
  void Encapsulate(Vector3 p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
  // The amount is added to the full size, half on each side: 2 adds 1 to each extent. A negative
  // amount shrinks the box and can turn the extents negative.
  void Expand(float amount) { extents += Vector3(amount * 0.5f); }
  bool Contains(Vector3 p) const {
    Vector3 a = min(), b = max();
    // Both faces count as inside, unlike the upper edges in Rect::Contains, so a zero-size box
    // still contains its own centre.
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  bool Intersects(const Bounds& o) const {
    Vector3 a = min(), b = max(), c = o.min(), d = o.max();
    // Boxes that merely touch count as intersecting, unlike in Rect::Overlaps.
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  // A point already inside comes back unchanged. The clamp needs min() <= max() on each axis, so
  // extents must not be negative.
  Vector3 ClosestPoint(Vector3 p) const { return glm::clamp(p, min(), max()); }
};

// A half-line from `origin` along a unit `direction`.
struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};
  Ray() = default;
  // A zero direction is kept as it is, since normalising it would give NaN; GetPoint then stays at
  // the origin for finite distances.
  Ray(Vector3 o, Vector3 d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : d) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p where dot(normal, p) + distance = 0, with a unit normal; positive distances to
// points lie on the side the normal points to.
struct Plane {
  Vector3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  Plane() = default;
  // A zero normal falls back to straight up. The distance is stored as given, not rescaled when
  // the normal is, so it must already be measured along the unit normal.
  Plane(Vector3 n, float d) : normal(glm::length(n) > 0 ? glm::normalize(n) : Vector3(0.0f, 1.0f, 0.0f)), distance(d) {}
  // Through `point`.
  Plane(Vector3 n, Vector3 point) : Plane(n, 0.0f) { distance = -glm::dot(normal, point); }
  float GetDistanceToPoint(Vector3 p) const { return glm::dot(normal, p) + distance; }
  // A point exactly on the plane is not on the positive side.
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, not the rounding step near 1, so it is far too small to serve alone
// as a tolerance for ordinary values.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// NaN fails both comparisons and passes through unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 instead of dividing by zero. Descending ranges work too: from 10 to 0, the
// value 2.5 gives 0.75.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
  // Landing on the target exactly stops the value from overshooting and swinging around it. A
  // negative maxDelta skips this and moves away from the target.
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  // The tolerance scales with the larger magnitude, about 0.001 at 1000. The tiny floor lets 0
  // match 0 under the strict comparison, but 0 and 1e-7 still differ.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * Epsilon);
}
// Floor rather than truncation makes negative input wrap upwards: -30 over 360 gives 330. The
// clamp absorbs rounding error, so a tiny negative input can return length itself. The length must
// be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Folds the second half of a double-length cycle back: with length 3, t = 4 gives 3 - |4 - 3| =
  // 2.
  return length - std::fabs(t - length);
}
inline float DeltaAngle(float cur, float target) {
  float d = Repeat(target - cur, 360.0f);
  // Takes the shorter way round: 10 to 350 first gives 340, then -20. Exactly opposite angles give
  // +180.
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The curve 3t² - 2t³ is flat at both ends, so motion eases in and out; t = 0.25 becomes
  // 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
// Round to nearest, ties to even (the engine's only rounding rule).
inline float RoundHalfEven(float v) { return std::nearbyint(v); }
// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The value must fit an int, since
// converting NaN or a larger number is undefined.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Rounds downwards for negatives too: -1.5 gives -2, where a plain cast would give -1.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
}  // namespace Mathf

namespace Vec3 {
inline Vector3 zero() { return {0, 0, 0}; }
inline Vector3 one() { return {1, 1, 1}; }
inline Vector3 up() { return {0, 1, 0}; }
inline Vector3 down() { return {0, -1, 0}; }
inline Vector3 right() { return {1, 0, 0}; }
inline Vector3 left() { return {-1, 0, 0}; }
inline Vector3 forward() { return {0, 0, 1}; }
inline Vector3 back() { return {0, 0, -1}; }
// Zero vectors stay zero instead of becoming NaN.
inline Vector3 Normalized(Vector3 v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vector3(0.0f);
}
inline float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
// A t outside 0..1 continues along the line beyond the end points.
inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
// Unsigned angle in degrees.
float Angle(Vector3 from, Vector3 to);
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
// Directions turned along the arc between them (about the origin), lengths blended; t held to 0..1.
Vector3 Slerp(Vector3 a, Vector3 b, float t);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Mathf::Infinity);
}  // namespace Vec3

namespace Vec2 {
inline Vector2 Normalized(Vector2 v) {
  // As in Vec3, lengths up to 1e-5 count as zero, which avoids dividing by almost nothing.
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vector2(0.0f);
}
inline float Distance(Vector2 a, Vector2 b) { return glm::length(a - b); }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta);
// Unsigned angle in degrees.
float Angle(Vector2 from, Vector2 to);
// Counter-clockwise positive, degrees.
float SignedAngle(Vector2 from, Vector2 to);
}  // namespace Vec2

namespace Quat {
// glm's constructor takes w first, so this is w = 1 with no vector part.
inline Quaternion identity() { return Quaternion(1, 0, 0, 0); }
// Rotation by z, then x, then y (degrees).
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
// Euler angles (degrees) in [0, 360) such that Euler(result) == q.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, Vector3 axis);
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Inverse(const Quaternion& q);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
// Expects a unit quaternion; with any other length the result is not a pure rotation.
inline Vector3 Rotate(const Quaternion& q, Vector3 v) { return q * v; }
}  // namespace Quat

// Wraps an angle in degrees into [0, 360).
float WrapAngle360(float deg);

}  // namespace engine
