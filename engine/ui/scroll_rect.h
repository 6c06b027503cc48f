#pragma once
// A scroll view: dragging moves the content inside the viewport; after release it glides on
// (inertia, slowed by decelerationRate per second) and is kept inside (Clamped), pulled back
// (Elastic) or left free (Unrestricted). Normalized positions run 0..1 over the scrollable
// range (0 = left / bottom). Works in unscaled time, at LateUpdate.
#include "engine/core/event.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"

namespace engine {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  // The visible area (this object's rect when unset).
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Event<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void set_velocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2(0.0f); }

  Vector2 normalizedPosition() const;
  void set_normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const;
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform* viewRect() const;
  void UpdateBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPosition(float value, int axis);
  float NormalizedAxis(int axis) const;
  bool LocalCursor(const PointerEventData& e, Vector2& out) const;
  void UpdatePrevData();

  Vector2 velocity_{0.0f};
  bool dragging_ = false;
  Vector2 pointerStartLocalCursor_{0.0f};
  Vector2 contentStartPosition_{0.0f};
  mutable Bounds viewBounds_, contentBounds_;
  Bounds prevViewBounds_, prevContentBounds_;
  Vector2 prevPosition_{0.0f};
  bool havePrev_ = false;
};

}  // namespace engine
