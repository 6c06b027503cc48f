#pragma once
// A raycaster over screen rectangles, so routing can be tested without cameras or colliders.
#include "engine/input/event_system.h"

namespace inputtest {

// An object hit wherever the pointer is inside its rectangle.
struct Box {
  engine::Ref<engine::GameObject> object;
  engine::Rect rect;
  int sortingLayer = 0;
  int sortingOrder = 0;
};

// Reports the boxes under the pointer.
class FakeRaycaster : public engine::BaseRaycaster {
 public:
  std::vector<Box> boxes;
  bool overlay = false;
  int priority = 0;
  void Raycast(const engine::PointerEventData& data, std::vector<engine::RaycastResult>& out) override {
    for (auto& b : boxes) {
      if (!b.object || !b.object->activeInHierarchy() || !b.rect.Contains(data.position)) continue;
      engine::RaycastResult r;
      r.gameObject = b.object;
      r.sortingLayer = b.sortingLayer;
      r.sortingOrder = b.sortingOrder;
      r.screenPosition = data.position;
      out.push_back(r);
    }
  }
  bool isOverlay() const override { return overlay; }
  int sortOrderPriority() const override { return priority; }
};

}  // namespace inputtest
