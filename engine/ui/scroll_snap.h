#pragma once
// A scroll view that settles with one panel centred: the content's children are panels `spacing`
// canvas units apart along one axis; a drag moves them, a release glides to the nearest panel,
// and GoToScreen glides to a chosen one. Raises OnSelectionPageChangedEvent(centred, selected)
// whenever a panel becomes centred.
#include "engine/core/event.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollSnap : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  bool horizontal = true;
  float spacing = 100.0f;
  float snapSeconds = 0.25f;
  Event<int, int> OnSelectionPageChangedEvent;

  int CurrentPage() const { return page_; }
  int panelCount() const;
  // Glides to panel `index` (clamped to the panels there are).
  void GoToScreen(int index);

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  // Content position that centres panel `index`.
  Vector2 PositionOf(int index) const;
  int page_ = 0;
};

}  // namespace engine
