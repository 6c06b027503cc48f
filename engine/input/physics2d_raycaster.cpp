/*
 * Finds the 2D colliders under a screen point and lists them topmost first. The point is projected
 * into the 2D world, colliders are filtered by layer mask and enabled state, and every hit gets
 * the sorting values and camera distance it is ordered by. Physics2DRaycaster offers this to the
 * event system, using the camera on its own object and appending to the caller's list.
 */
#include "engine/input/physics2d_raycaster.h"

#include <algorithm>

#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// Where a camera ray through the screen point meets the 2D world (z = 0 for perspective).
Vector2 WorldPointAt(const Camera& cam, Vector2 screen) {
  Ray ray = cam.ScreenPointToRay({screen, 0.0f});
  // A ray nearly parallel to the z = 0 plane has no usable crossing, so its origin is used there
  // too.
  if (cam.orthographic || std::fabs(ray.direction.z) < 1e-6f) return {ray.origin.x, ray.origin.y};
  // Solves origin.z + t * direction.z = 0: from z = -10 with direction.z = 0.5, t is 20.
  float t = -ray.origin.z / ray.direction.z;
  Vector3 p = ray.GetPoint(t);
  return {p.x, p.y};
}

// The nearest renderer going up from the object decides, so a collider on a bare child sorts with
// its parent's picture.
const Renderer* SortingRendererOf(GameObject* g) {
  for (GameObject* x = g; x; x = x->transform()->parent() ? x->transform()->parent()->gameObject() : nullptr)
    if (auto* r = x->GetComponent<Renderer>()) return r;
  return nullptr;
}
}  // namespace

std::vector<RaycastResult> Raycast2DAt(Camera* cam, Vector2 screen, int layerMask) {
  std::vector<RaycastResult> out;
  if (!cam) return out;
  Vector2 p = WorldPointAt(*cam, screen);
  Vector3 camPos = cam->transform()->position();
  Vector3 fwd = cam->transform()->forward();
  for (Collider2D* c : Physics2D::OverlapPointAll(p, layerMask & cam->cullingMask)) {
    if (!c->isActiveAndEnabled()) continue;
    RaycastResult r;
    r.gameObject = c->gameObject();
    if (const Renderer* rend = SortingRendererOf(c->gameObject())) {
      r.sortingLayer = rend->effectiveSortingLayerValue();
      r.sortingOrder = rend->effectiveSortingOrder();
    }
    Vector3 at{p, c->transform()->position().z};
    r.worldPosition = at;
    // Depth along the view direction, not straight-line distance: hits at equal depth tie wherever
    // they are on screen.
    r.distance = glm::dot(at - camPos, fwd);
    r.screenPosition = screen;
    out.push_back(r);
  }
  // Stable, so full ties keep the order OverlapPointAll gave.
  std::stable_sort(out.begin(), out.end(), RaycastComesFirst);
  return out;
}

void Physics2DRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
  Camera* cam = eventCamera();
  if (!cam || !cam->isActiveAndEnabled()) return;
  for (auto& r : Raycast2DAt(cam, data.position, eventMask)) {
    r.module = this;
    out.push_back(r);
  }
}

float Physics2DRaycaster::cameraDepth() const {
  Camera* cam = eventCamera();
  return cam ? cam->depth : 0.0f;
}

Camera* Physics2DRaycaster::eventCamera() const { return GetComponent<Camera>(); }

}  // namespace engine
