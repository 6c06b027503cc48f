/*
 * Drags a row or column of panels and, on release, rounds the content position to a panel index
 * that GoToScreen clamps and glides to.
 */
#include "engine/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_tween.h"

namespace engine {

int ScrollSnap::panelCount() const { return content ? content->transform()->childCount() : 0; }

Vector2 ScrollSnap::PositionOf(int index) const {
  Vector2 p = content ? content->anchoredPosition() : Vector2{0, 0};
  // Panels run rightwards (horizontal) or downwards (vertical) from the content's origin.
  if (horizontal) p.x = -index * spacing;
  else p.y = index * spacing;
  return p;
}

void ScrollSnap::GoToScreen(int index) {
  const int n = panelCount();
  if (!content || n == 0) return;
  index = std::clamp(index, 0, n - 1);
  // An earlier glide would otherwise keep writing the same position.
  tween::Kill(content.get());
  tween::AnchorPos(content.get(), PositionOf(index), snapSeconds).SetEase(Ease::OutCubic);
  page_ = index;
  // Raised as the glide starts, even if the page is unchanged.
  OnSelectionPageChangedEvent.Invoke(index, index);
}

void ScrollSnap::OnBeginDrag(PointerEventData&) {
  if (content) tween::Kill(content.get());
}

void ScrollSnap::OnDrag(PointerEventData& e) {
  if (!content) return;
  Canvas* c = GetComponentInParent<Canvas>();
  // Converts screen pixels to canvas units: 10 pixels at scale 2 move 5.
  const float scale = c ? std::max(c->scaleFactor(), 0.0001f) : 1.0f;
  Vector2 p = content->anchoredPosition();
  if (horizontal) p.x += e.delta.x / scale;
  else p.y += e.delta.y / scale;
  content->set_anchoredPosition(p);
}

void ScrollSnap::OnEndDrag(PointerEventData&) {
  if (!content || spacing <= 0) return;
  const Vector2 p = content->anchoredPosition();
  const float along = horizontal ? -p.x : p.y;
  GoToScreen(static_cast<int>(std::lround(along / spacing)));
}

}  // namespace engine
