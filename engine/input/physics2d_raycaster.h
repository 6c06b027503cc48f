#pragma once
// Pointer hits on 2D colliders seen by a camera: topmost by sorting layer, order, then
// nearest to the camera. Put it on the camera's object.
#include "engine/input/event_system.h"

namespace engine {

class Camera;

class Physics2DRaycaster : public BaseRaycaster {
 public:
  // Layers whose colliders take pointer events (also limited by the camera's culling mask).
  int eventMask = ~0;
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override;
  float cameraDepth() const override;
  Camera* eventCamera() const;
};

// The same hits for a camera and a screen point, topmost first (also used for OnMouse*).
std::vector<RaycastResult> Raycast2DAt(Camera* camera, Vector2 screen, int layerMask);

}  // namespace engine
