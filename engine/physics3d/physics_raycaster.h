#pragma once
// Pointer hits on 3D colliders seen by a camera, nearest first. Put it on the camera's object.
#include <vector>

#include "engine/input/event_system.h"

namespace engine {

class Camera;

class PhysicsRaycaster : public BaseRaycaster {
 public:
  // Layers whose colliders take pointer events (also limited by the camera's culling mask).
  int eventMask = ~0;
  // Hits farther than this are ignored; 0 means up to the camera's far plane.
  float maxRayDistance = 0;
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override;
  float cameraDepth() const override;
  Camera* eventCamera() const;
};

// The same hits for a camera and a screen point, nearest first.
std::vector<RaycastResult> Raycast3DAt(Camera* camera, Vector2 screen, int layerMask, float maxDistance = 0);

}  // namespace engine
