#pragma once
// A strip item that makes a new sticker when dragged: the drag creates a copy of its template
// under the finger and moves it; a tap alone creates nothing. On release the place check keeps
// the sticker on the book (it raises the match), shrinks it on the delete area, or removes it.
#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "minigame/touch/Entity.h"

namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts {

class CreateTapAndDrag : public GameUtils::Scripts::Entity,
                         public engine::IPointerDownHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IDropHandler,
                         public engine::IEndDragHandler,
                         public engine::IPointerUpHandler {
 public:
  engine::Prefab objectToCreate;
  engine::Event<> OnPointerDownEvent, OnDragEvent, OnBeginDragEvent, OnEndDragEvent, OnPointerUpEvent;
  // The sticker made by the last drag.
  engine::Ref<engine::GameObject> CreatedObject;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnDrop(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void SetBoundBox(engine::BoxCollider2D* box) { _boundBox = box; }
  // Only the first collider under the sticker: a container of the item's own tag takes it.
  void CheckForCorrectHandleEvent();
  // Every container under the sticker: one of its delete tag shrinks it, else the first of its
  // own tag places it; with neither the sticker goes.
  void CheckAndHandlePlaceEvent();
  bool IsDragging() const { return _isDragging; }

 protected:
  void Awake() override;

 private:
  engine::Vector3 WorldPoint(engine::Vector2 screen) const;
  engine::Ref<engine::Camera> _camera;
  bool _isDragging = false;
  bool _wasTap = false;
  engine::Ref<engine::BoxCollider2D> _boundBox;
  engine::Vector3 _offset{0.0f};
};

}  // namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts
