#pragma once
// The decoration surface of a cake or pizza: every tap, and every stretch of a drag, throws one
// randomly chosen and turned decoration that drops onto the surface and is then stamped into the
// painting manager's layer, so a decoration costs nothing once it has landed.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/kits/paint/paint_manager.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game::Bakery {

class DecorationSpawner : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerClickHandler,
                          public engine::IDragHandler {
 public:
  static constexpr float SPAWN_INTERVAL = 1.0f;

  float _objectScale = 1.0f;
  engine::Event<engine::Vector3> OnPointerDownEvent, OnPointerUpEvent, OnDragEvent;
  engine::Event<> BeforeSpawnEvent, AfterSpawnEvent;

  void SetDecorationSprite(std::vector<std::shared_ptr<engine::Sprite>> sprites);
  const std::vector<std::shared_ptr<engine::Sprite>>& DecorationSprites() const { return _decorationSprites; }
  void SpawnObject(engine::Vector3 position);
  engine::paint::PaintManager* PaintManager() const { return _paintManager.get(); }

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

  void Start() override;

 private:
  engine::Routine WaitForPainting();
  engine::Vector3 WorldOf(engine::Vector2 screen) const;
  void Stamp(const std::shared_ptr<engine::Sprite>& sprite, float angle, engine::Vector3 at);

  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<engine::Collider2D> _collider2d;
  engine::Ref<engine::paint::PaintManager> _paintManager;
  std::vector<std::shared_ptr<engine::Sprite>> _decorationSprites;
  float _lastTime = -1e9f;
  engine::Vector2 _lastPosition{1e9f, 1e9f};
};

// Lays `sprite`, turned by `angleDegrees` and `worldSize` units across its longer side, into
// `manager`'s layer with its own colours, centred on the world point `at`. False when the manager
// has nothing to paint yet or the sprite has no pixels.
bool StampSprite(engine::paint::PaintManager& manager, const engine::Sprite& sprite, float angleDegrees,
                 float worldSize, engine::Vector3 at);

// Clears `manager`'s layer to transparent.
void ClearLayer(engine::paint::PaintManager& manager);

}  // namespace game::Bakery
