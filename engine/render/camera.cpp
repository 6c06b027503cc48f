/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and finds the active cameras. Screen conversions pass through viewport space, 0 to 1
 * across pixelRect; world conversions pass through view space, where z is the depth in front of
 * the camera. A camera registers with the current Runtime's RenderSystem when built, and main and
 * allCameras search that system's list.
 */
#include "engine/render/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace engine {

Camera::Camera() {
  // A camera built without a Runtime is not registered here, so neither main nor allCameras will
  // find it through this step.
  if (Runtime* rt = Runtime::Current()) rt->GetOrAddSystem<RenderSystem>(SystemOrder::Render).Register(this);
}

Camera::~Camera() {
  if (system_) system_->Unregister(this);
}

Vector2 Camera::targetSize() const {
  // A destroyed target texture counts as none, and the screen size is used.
  if (targetTexture && IsAlive(targetTexture))
    return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
  Vector2 s = targetSize();
  // Clamps the edges, not the width, so a rect hanging over the side is cut off: x = -0.25 with
  // width 1 covers 0 to 0.75, or 600 of 800 pixels.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
  return {x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  // A positive aspect_ overrides the shape of the pixel rect.
  if (aspect_ > 0) return aspect_;
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  if (!t) return Matrix4x4(1.0f);
  // The transform's scale is left out on purpose of the maths: worldToCameraMatrix undoes just
  // rotation and position, and the two must stay inverses.
  return glm::translate(Matrix4x4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  if (!t) return Matrix4x4(1.0f);
  // The conjugate of a unit quaternion is its inverse, so this needs a normalised rotation.
  return glm::mat4_cast(glm::conjugate(t->rotation())) * glm::translate(Matrix4x4(1.0f), -t->position());
}

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  float n = nearClipPlane, f = farClipPlane;
  // Equal or reversed planes would divide by zero or flip the depth range.
  if (!(f > n)) f = n + 1e-3f;
  if (orthographic) {
    // orthographicSize is half the height: size 5 with aspect 2 shows 20 by 10 units.
    float h = orthographicSize, w = h * a;
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  if (!(n > 0)) n = 1e-3f;
  // Left-handed with depth from -1 to 1, as in the orthographic case; Frustum::FromMatrix relies
  // on that depth range.
  return glm::perspectiveLH_NO(glm::radians(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f)), a, n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 v = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
  Vector2 ndc;
  float a = aspect();
  if (orthographic) {
    float h = orthographicSize;
    ndc = {v.x / (h * a), v.y / h};
  } else {
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    float z = v.z;
    // Keeps a point level with the camera from dividing by zero, on the side it was on.
    if (std::fabs(z) < 1e-7f) z = z < 0 ? -1e-7f : 1e-7f;
    // With a 90 degree view t is 1, so at aspect 1 the view point (1, 0, 2) gives 0.5 across,
    // which is viewport x 0.75. Behind the camera z is negative and the result is mirrored, so
    // callers need to check the returned z.
    ndc = {v.x / (z * t * a), v.y / (z * t)};
  }
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
  Rect r = pixelRect();
  return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// Undoes WorldToViewportPoint for a given view depth. In perspective, depth 0 collapses every ndc
// to the camera's position.
Vector3 Camera::ViewToWorld(Vector2 ndc, float z) const {
  float a = aspect();
  Vector3 v;
  if (orthographic) {
    float h = orthographicSize;
    v = {ndc.x * h * a, ndc.y * h, z};
  } else {
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    v = {ndc.x * z * t * a, ndc.y * z * t, z};
  }
  return Vector3(cameraToWorldMatrix() * Vector4(v, 1.0f));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 p) const { return ViewToWorld({p.x * 2 - 1, p.y * 2 - 1}, p.z); }

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

// The z passed in is ignored; rays start on the near plane. Orthographic rays all run along
// forward, while perspective rays fan out from the camera's position.
Ray Camera::ViewportPointToRay(Vector3 p) const {
  Vector3 origin = ViewportToWorldPoint({p.x, p.y, nearClipPlane});
  const Transform* t = transform();
  Vector3 dir = orthographic || !t ? (t ? t->forward() : Vector3(0, 0, 1)) : origin - t->position();
  return Ray(origin, dir);
}

Ray Camera::ScreenPointToRay(Vector3 p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  // Rows of the clip matrix: -w <= x, y, z <= w.
  Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // Each plane is positive on its inner side. They are not normalised, which Intersects allows for
  // in its slack.
  return Frustum{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
}

// For each plane, r is the box's reach along the normal and s the value at its centre. With normal
// (1, 0, 0) and w = 0, a centre at x = -2 with extent 1 gives -1 and is out. A large box near a
// corner may pass while outside, so true means "maybe visible".
bool Frustum::Intersects(const Bounds& b) const {
  for (const auto& p : planes) {
    Vector3 n(p);
    float r = glm::dot(b.extents, glm::abs(n));
    float s = glm::dot(n, b.center) + p.w;
    // A little slack keeps boxes lying exactly on an edge in view.
    float slack = 1e-5f * (glm::length(n) + std::fabs(p.w));
    if (s + r < -slack) return false;
  }
  return true;
}

Camera* Camera::main() {
  Runtime* rt = Runtime::Current();
  auto* sys = rt ? rt->GetSystem<RenderSystem>() : nullptr;
  if (!sys) return nullptr;
  // With several tagged cameras, the first in the render system's order wins.
  for (Camera* c : sys->cameras())
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  Runtime* rt = Runtime::Current();
  auto* sys = rt ? rt->GetSystem<RenderSystem>() : nullptr;
  if (!sys) return out;
  for (Camera* c : sys->cameras())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

}  // namespace engine
