#pragma once
// The finger on a placed block: a press picks it up with the pile resting on it, a drag moves it,
// the release lets the pile fall into its new place or sends it back. The plain handler moves in
// whole units, the smooth one freely and snaps on release.
#include "engine/core/core.h"
#include "engine/input/event_system.h"

namespace engine {
class Camera;
}

namespace game::HayBlocksGame::Scripts {

class BlockMovementController;

// Nearest whole number, a half going to the even one (2.5 to 2, 3.5 to 4).
float RoundHalfEven(float v);

class BlockInputHandler : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IDragHandler,
                          public engine::IPointerUpHandler {
 public:
  bool IsDragging = false;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  void Start() override;
  // The touch point in the world, at the camera's own depth (z ignored).
  engine::Vector2 WorldPoint(engine::Vector2 screen) const;
  // The release: the pile falls where it is, or goes back.
  void Release();

  engine::Vector2 _offset{0.0f};
  engine::Ref<BlockMovementController> _blockMovement;
  engine::Ref<engine::Camera> _camera;
};

class BlockSmoothInputHandler : public BlockInputHandler {
 public:
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};

}  // namespace game::HayBlocksGame::Scripts
