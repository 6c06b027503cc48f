#pragma once
// Pointer raycasts against the graphics of a canvas: a hit is a graphic whose rect holds the
// point, that is a raycast target, not under a canvas group that lets raycasts through and not
// outside a mask. The later drawn (higher depth) is in front. Overlay canvases come before the
// world, by sortingOrder.
#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"

namespace engine {

class GraphicRaycaster : public BaseRaycaster {
 public:
  // Skip graphics seen from behind.
  bool ignoreReversedGraphics = true;

  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override;
  bool isOverlay() const override;
  float cameraDepth() const override;
  int sortOrderPriority() const override;
  int renderOrderPriority() const override;
  Camera* eventCamera() const;

  void Awake() override;

 private:
  Canvas* canvas() const;
};

}  // namespace engine
