/*
 * Moves a content rectangle inside a view rectangle in answer to drags, scroll input and code.
 * UpdateBounds measures both in the view's local space, and CalculateOffset turns those cached
 * bounds into the shift that brings the content back, so the bounds must be fresh before an offset
 * is asked for. Drag handlers place the content directly. LateUpdate springs or glides it once
 * released, samples velocity during a drag, and raises onValueChanged when position or bounds
 * differ from the last recorded ones.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
// How far an over-stretched elastic drag shows: less and less as it grows.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0.0f;
  // A 100 unit view over-stretched by 100 gives 1 - 1/1.55, about 0.355 of the view, so 35 units
  // show. The result approaches viewSize without reaching it.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

bool SameBounds(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
}  // namespace

RectTransform* ScrollRect::viewRect() const { return viewport ? viewport.get() : rectTransform(); }

void ScrollRect::UpdateBounds() const {
  RectTransform* view = viewRect();
  Rect vr = view->rect();
  viewBounds_ = Bounds(Vector3(vr.center(), 0.0f), Vector3(vr.size(), 0.0f));
  if (!content) {
    contentBounds_ = Bounds();
    return;
  }
  // Takes content-local points into the view's local space, so scale or rotation between the two
  // is part of the measurement.
  Matrix4x4 m = view->transform()->worldToLocalMatrix() * content->transform()->localToWorldMatrix();
  Vector3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
  for (const Vector3& c : content->GetLocalCorners()) {
    Vector3 p(m * Vector4(c, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vector3 center = (lo + hi) * 0.5f, size = hi - lo;
  size.z = 0.0f;
  center.z = 0.0f;
  // Content smaller than the view counts as filling it, placed by its pivot.
  Vector2 pivot = content->pivot();
  // With a 100 wide view, 60 wide content and pivot x 0, the excess is 40: the centre moves right
  // by 20 and the left edge stays where it was. The padding also keeps CalculateOffset from
  // finding gaps on both sides of an axis.
  Vector3 excess = viewBounds_.size() - size;
  if (excess.x > 0) {
    center.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewBounds_.size().x;
  }
  if (excess.y > 0) {
    center.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewBounds_.size().y;
  }
  contentBounds_ = Bounds(center, size);
}

// Returns the shift that closes the gap there would be between content and view edge after moving
// by delta. Content from 20 to 320 in a view from 0 to 100 leaves 20 units empty at the low side,
// giving -20. Gaps up to 0.001 are ignored so rounding does not cause corrections.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 min(contentBounds_.min()), max(contentBounds_.max());
  Vector2 vmin(viewBounds_.min()), vmax(viewBounds_.max());
  if (horizontal) {
    min.x += delta.x;
    max.x += delta.x;
    float maxOffset = vmax.x - max.x, minOffset = vmin.x - min.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    min.y += delta.y;
    max.y += delta.y;
    float maxOffset = vmax.y - max.y, minOffset = vmin.y - min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

// Needs content to be set. A disabled axis keeps its current coordinate, and the bounds are
// measured again after a move so that later reads match it.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  Vector2 cur = content->anchoredPosition();
  if (!horizontal) position.x = cur.x;
  if (!vertical) position.y = cur.y;
  if (position != cur) {
    content->set_anchoredPosition(position);
    UpdateBounds();
  }
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vector2& out) const {
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position,
                                                                  detail::EventCameraOf(gameObject()), out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!IsActive() || !content) return;
  UpdateBounds();
  pointerStartLocalCursor_ = Vector2(0.0f);
  LocalCursor(e, pointerStartLocalCursor_);
  // OnDrag adds the whole pointer travel to this fixed start, so clamping or damping in one event
  // does not build up in the next.
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !IsActive() || !content) return;
  Vector2 cursor;
  if (!LocalCursor(e, cursor)) return;
  UpdateBounds();
  Vector2 position = contentStartPosition_ + (cursor - pointerStartLocalCursor_);
  // The bounds belong to where the content is now, so the offset needs the step from there to the
  // wanted position.
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The offset has already put the content at the edge. Subtracting the damped stretch, which
    // has the same sign, lets it out again by less: an offset of -100 in a 100 unit view leaves it
    // about 35 past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!IsActive() || !content) return;
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  delta.y *= -1.0f;
  // A view with one axis takes the stronger input of the two, so a plain vertical wheel also
  // scrolls a horizontal view.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2(0.0f);
}

void ScrollRect::UpdatePrevData() {
  prevPosition_ = content ? content->anchoredPosition() : Vector2(0.0f);
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  havePrev_ = true;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2(0.0f));
  if (dt > 0.0f) {
    // A nonzero offset is enough to enter, so content left outside by a resize is brought back
    // even at rest.
    if (!dragging_ && (offset != Vector2(0.0f) || velocity_ != Vector2(0.0f))) {
      Vector2 position = content->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        // Decided per axis: one can spring back while the other still glides.
        if (movementType == MovementType::Elastic && offset[axis] != 0) {
          float speed = velocity_[axis];
          float start = content->anchoredPosition()[axis];
          position[axis] = Mathf::SmoothDamp(start, start + offset[axis], speed, elasticity, dt);
          if (std::fabs(speed) < 1.0f) speed = 0.0f;
          velocity_[axis] = speed;
        } else if (inertia) {
          // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of 100
          // falls to 13.5 after one second.
          velocity_[axis] *= std::pow(decelerationRate, dt);
          if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
          position[axis] += velocity_[axis] * dt;
        } else {
          velocity_[axis] = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      Vector2 fresh = (content->anchoredPosition() - prevPosition_) / dt;
      // Blends towards the latest speed, by a fifth at dt 0.02 and fully from 0.1 up. Holding the
      // pointer still before release therefore drains the glide.
      velocity_ += (fresh - velocity_) * std::min(1.0f, dt * 10.0f);
    }
  }
  if (!havePrev_ || !SameBounds(viewBounds_, prevViewBounds_) || !SameBounds(contentBounds_, prevContentBounds_) ||
      content->anchoredPosition() != prevPosition_) {
    bool first = !havePrev_;
    // Recorded before the event, so content moved by a handler counts as a new change at the next
    // LateUpdate. The first pass only sets the baseline.
    UpdatePrevData();
    if (!first) Guard("ScrollRect.onValueChanged", this, [&] { onValueChanged.Invoke(normalizedPosition()); });
  }
}

float ScrollRect::NormalizedAxis(int axis) const {
  UpdateBounds();
  float cs = contentBounds_.size()[axis], vs = viewBounds_.size()[axis];
  float cmin = contentBounds_.min()[axis], vmin = viewBounds_.min()[axis];
  if (cs <= vs || Mathf::Approximately(cs, vs)) return vmin > cmin ? 1.0f : 0.0f;
  // Content 300 long that starts 50 before a 100 long view gives 50 / 200 = 0.25.
  return (vmin - cmin) / (cs - vs);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
Vector2 ScrollRect::normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }

void ScrollRect::set_normalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (!content) return;
  // Content laid out this frame counts.
  Canvas::ForceUpdateCanvases();
  UpdateBounds();
  float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // Inverse of NormalizedAxis: 0.25 with 200 units hidden puts the content's low edge 50 before
  // the view's.
  float minPosition = viewBounds_.min()[axis] - value * hidden;
  Vector3 lp = content->transform()->localPosition();
  float target = lp[axis] + minPosition - contentBounds_.min()[axis];
  if (std::fabs(lp[axis] - target) > 0.01f) {
    lp[axis] = target;
    content->transform()->set_localPosition(lp);
    velocity_[axis] = 0.0f;
    UpdateBounds();
  }
}

}  // namespace engine
