#pragma once
// A panel item: a press makes a new block under the finger, a drag moves it, the release lets it
// fall into the field or shakes it away when it does not fit. The smooth item moves the block
// freely and puts it on a whole column as it lets go.
#include <string>

#include "engine/core/core.h"
#include "engine/core/scene.h"
#include "engine/input/event_system.h"

namespace engine {
class Image;
}

namespace game::HayBlocksGame::Scripts {

class CreateDraggable : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IDropHandler,
                        public engine::IBeginDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IPointerUpHandler {
 public:
  // The block's depth in front of the camera.
  static constexpr float Depth = 10;

  engine::Prefab template_;
  engine::Ref<engine::Image> imageComponent;
  float duration = 0.5f;
  float strength = 0.5f;
  float randomness = 10;
  int vibrato = 1;
  engine::Ref<engine::GameObject> InstantiatedObject;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnDrop(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData&) override {}
  void OnPointerUp(engine::PointerEventData& e) override;

  void CheckAndDrop();
  void RemoveTheBlock(engine::GameObject* obj);
  void SetObjectToCreate(engine::Prefab obj) { template_ = std::move(obj); }
  void SetImage(const std::string& sprite);
  int CreatedCount() const { return _counter; }

 protected:
  engine::Vector3 WorldPoint(engine::Vector2 screen) const;

  bool _isDragging = false;
  engine::Vector3 Offset{0.0f};
  int _counter = 0;
};

class CreateSmoothDraggable : public CreateDraggable {
 public:
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};

}  // namespace game::HayBlocksGame::Scripts
