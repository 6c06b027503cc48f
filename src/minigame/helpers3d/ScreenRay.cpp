/*
 * Casts a screen point through the main camera into the 3D colliders.
 */
#include "minigame/helpers3d/ScreenRay.h"

#include "engine/render/camera.h"

namespace game::MavoCore3d {

using namespace engine;

bool RaycastFromMainCamera(Vector2 screen, RaycastHit& hit, int layerMask) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  return Physics::Raycast(cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f)), hit, Mathf::Infinity, layerMask);
}

Vector3 PointUnder(Vector2 screen) {
  RaycastHit hit;
  // The origin can also be a real hit, so callers who must tell the two apart need
  // RaycastFromMainCamera.
  return RaycastFromMainCamera(screen, hit) ? hit.point : Vector3(0.0f);
}

}  // namespace game::MavoCore3d
