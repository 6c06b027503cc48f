/*
 * Turns a screen point into hits on 3D colliders for the event system. Raycast3DAt casts the
 * camera's ray and numbers the hits in RaycastAll's order, and PhysicsRaycaster::Raycast marks
 * them as its own and appends them to the caller's list.
 */
#include "engine/physics3d/physics_raycaster.h"

#include "engine/core/gameobject.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"

namespace engine {

std::vector<RaycastResult> Raycast3DAt(Camera* cam, Vector2 screen, int layerMask, float maxDistance) {
  std::vector<RaycastResult> out;
  if (!cam) return out;
  Ray ray = cam->ScreenPointToRay({screen, 0.0f});
  // The ray starts on the near plane; it reaches the far one.
  float along = std::max(glm::dot(ray.direction, cam->transform()->forward()), 1e-4f);
  // Clip planes are depths along the camera's forward, so a slanted ray must be longer to reach
  // the far one: with 100 between the planes and a cosine of 0.8, reach is 125. The floor on the
  // cosine keeps the division finite.
  float reach = (cam->farClipPlane - cam->nearClipPlane) / along;
  if (maxDistance > 0) reach = std::min(reach, maxDistance);
  int index = 0;
  for (const RaycastHit& h : Physics::RaycastAll(ray, reach, layerMask & cam->cullingMask)) {
    if (!h.collider->isActiveAndEnabled()) continue;
    RaycastResult r;
    r.gameObject = h.gameObject();
    r.distance = h.distance;
    r.worldPosition = h.point;
    r.worldNormal = h.normal;
    r.screenPosition = screen;
    r.index = index++;
    out.push_back(r);
  }
  return out;
}

void PhysicsRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
  Camera* cam = eventCamera();
  if (!cam || !cam->isActiveAndEnabled()) return;
  for (auto& r : Raycast3DAt(cam, data.position, eventMask, maxRayDistance)) {
    r.module = this;
    out.push_back(r);
  }
}

float PhysicsRaycaster::cameraDepth() const {
  Camera* cam = eventCamera();
  return cam ? cam->depth : 0.0f;
}

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }

}  // namespace engine
