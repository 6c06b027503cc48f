/*
 * Turns anchors, pivot, size and anchored position into a rect and into the x/y of the object's
 * Transform, and maps screen points onto that rect. A setter that alters the rect works in a fixed
 * order: Adopt folds in outside moves, the fields change, RectChanged makes cached rects stale,
 * then Apply and ChildrenFollow write positions down the tree. Rects are worked out on demand up
 * the parent chain, with one version counter shared by all of them.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/hierarchy_version.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
// Starts at 1 while each cache starts at 0, so a new object's rect_ never passes for current.
uint64_t g_rectVersion = 1;
void RectChanged() { ++g_rectVersion; }
}  // namespace

namespace detail {
uint64_t RectVersion() { return g_rectVersion; }
}  // namespace detail

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->set_anchoredPosition({0.0f, 0.0f});
  return rt;
}

RectTransform* RectTransform::Ensure(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
  Transform* t = transform();
  Transform* p = t ? t->parent() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

int RectTransform::ParentKey() const {
  Transform* t = transform();
  Transform* p = t ? t->parent() : nullptr;
  return p ? p->gameObject()->GetInstanceID() : 0;
}

Rect RectTransform::ParentRect() const {
  RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

// The pivot picks the point between the anchors: in a parent spanning -100 to 100, anchors 0 and 1
// with pivot 0.25 give -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parentRect.min() + a * parentRect.size();
}

Rect RectTransform::rect() const {
  // A rect reads only rect values up the chain: it holds while no rect and no parent changed.
  uint64_t rects = g_rectVersion, shape = HierarchyVersion();
  if (rectRects_ == rects && rectShape_ == shape) return rect_;
  // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give a width of 180; pivot 0.5 then
  // puts the left edge at -90.
  Vector2 size = (anchorMax_ - anchorMin_) * ParentRect().size() + sizeDelta_;
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  rectRects_ = rects;
  rectShape_ = shape;
  return rect_;
}

// Const because getters need it too, hence the mutable fields. Calling it again without a move in
// between changes nothing, since written_ then equals the current position.
void RectTransform::Adopt() const {
  Transform* t = transform();
  if (!t) return;
  Vector2 cur(t->localPosition());
  int parent = ParentKey();
  if (!synced_) {
    // A fresh object sits at its parent's origin and starts at anchoredPosition 0; an object
    // that already had a place keeps it.
    anchoredPosition_ = (cur == Vector2(0.0f)) ? Vector2(0.0f) : cur - AnchorReference(ParentRect());
    synced_ = true;
  } else if (parent != writtenParent_) {
    // Moved to another parent: kept local values keep the rect values; a kept world pose (new
    // local values) is taken as it is.
    if (cur != written_) anchoredPosition_ = cur - AnchorReference(ParentRect());
  } else if (cur != written_) {
    // With written_ at 10 and the Transform now at 25, an anchoredPosition of 5 becomes 20.
    anchoredPosition_ += cur - written_;
  }
  written_ = cur;
  writtenParent_ = parent;
}

void RectTransform::Apply() {
  Transform* t = transform();
  if (!t) return;
  // Must come before the write below, which would otherwise overwrite a move made by other code.
  Adopt();
  Vector2 target = AnchorReference(ParentRect()) + anchoredPosition_;
  Vector3 lp = t->localPosition();
  if (lp.x != target.x || lp.y != target.y) t->set_localPosition({target.x, target.y, lp.z});
  written_ = target;
}

// Goes depth first; a child without a RectTransform ends the descent on its branch.
void RectTransform::ChildrenFollow() {
  Transform* t = transform();
  if (!t) return;
  for (int i = 0; i < t->childCount(); ++i) {
    if (auto* c = t->GetChild(i)->GetComponent<RectTransform>()) {
      c->Apply();
      c->ChildrenFollow();
    }
  }
}

void RectTransform::ForceUpdateRectTransforms() {
  Apply();
  ChildrenFollow();
}

void RectTransform::Awake() { Apply(); }

void RectTransform::OnTransformParentChanged() { ForceUpdateRectTransforms(); }

Vector2 RectTransform::anchoredPosition() const {
  Adopt();
  return anchoredPosition_;
}

void RectTransform::set_anchoredPosition(Vector2 v) {
  // Uses up a pending outside move first; otherwise the Adopt inside Apply would add it on top of
  // v.
  Adopt();
  anchoredPosition_ = v;
  Apply();
}

void RectTransform::set_anchorMin(Vector2 v) {
  Adopt();
  anchorMin_ = v;
  // Needed before the update: children read this rect through its cache and would be placed by the
  // old one.
  RectChanged();
  ForceUpdateRectTransforms();
}

void RectTransform::set_anchorMax(Vector2 v) {
  Adopt();
  anchorMax_ = v;
  RectChanged();
  ForceUpdateRectTransforms();
}

void RectTransform::set_pivot(Vector2 v) {
  Adopt();
  pivot_ = v;
  RectChanged();
  ForceUpdateRectTransforms();
}

void RectTransform::set_sizeDelta(Vector2 v) {
  Adopt();
  sizeDelta_ = v;
  RectChanged();
  ForceUpdateRectTransforms();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }

// Moves the lower-left corner and keeps offsetMax. With sizeDelta 100, pivot 0.5 and position 0,
// going from -50 to -30 gives sizeDelta 80 and position 10, so offsetMax stays 50.
void RectTransform::set_offsetMin(Vector2 v) {
  Adopt();
  Vector2 off = v - (anchoredPosition_ - sizeDelta_ * pivot_);
  sizeDelta_ -= off;
  anchoredPosition_ += off * (Vector2(1.0f) - pivot_);
  RectChanged();
  ForceUpdateRectTransforms();
}

void RectTransform::set_offsetMax(Vector2 v) {
  Adopt();
  Vector2 off = v - (anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_));
  sizeDelta_ += off;
  // The pivot's share of the growth shifts the position, which keeps offsetMin in place.
  anchoredPosition_ += off * pivot_;
  RectChanged();
  ForceUpdateRectTransforms();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Adopt();
  // For size 150 in a parent 200 wide with anchors 0 and 1, sizeDelta becomes -50.
  sizeDelta_[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
  RectChanged();
  ForceUpdateRectTransforms();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  Adopt();
  anchorMin_[i] = anchorMax_[i] = end ? 1.0f : 0.0f;
  sizeDelta_[i] = size;
  // The position refers to the pivot, not the edge: inset 10, size 50 and pivot 0.5 give 35 from
  // the left edge and -35 from the right.
  anchoredPosition_[i] = end ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
  RectChanged();
  ForceUpdateRectTransforms();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  if (Transform* t = transform()) {
    Matrix4x4 m = t->localToWorldMatrix();
    for (auto& p : c) p = Vector3(m * Vector4(p, 1.0f));
  }
  return c;
}

namespace RectTransformUtility {

Ray ScreenPointToRay(const Camera* cam, Vector2 p) {
  if (cam) return cam->ScreenPointToRay({p.x, p.y, 0.0f});
  // Without a camera the ray runs straight along +z, so x and y stay pixel values.
  return Ray({p.x, p.y, -100000.0f}, {0.0f, 0.0f, 1.0f});
}

// On false, worldPoint is left untouched.
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                        Vector3& worldPoint) {
  if (!rect || !rect->transform()) return false;
  Ray ray = ScreenPointToRay(cam, screenPoint);
  Transform* t = rect->transform();
  Vector3 n = t->rotation() * Vector3(0.0f, 0.0f, 1.0f);
  float denom = glm::dot(ray.direction, n);
  if (std::fabs(denom) < 1e-6f) return false;
  float d = glm::dot(t->position() - ray.origin, n) / denom;
  // Only a camera rejects hits behind the ray's origin; an overlay accepts a plane at any depth.
  if (cam && d < 0.0f) return false;
  worldPoint = ray.GetPoint(d);
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                        Vector2& localPoint) {
  Vector3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, w)) return false;
  localPoint = Vector2(rect->transform()->InverseTransformPoint(w));
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam) {
  Vector2 local;
  // The local point and rect() both have the pivot as origin, so they compare directly even when
  // the object is rotated or scaled.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local) && rect->rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
  return cam ? Vector2(cam->WorldToScreenPoint(worldPoint)) : Vector2(worldPoint);
}

}  // namespace RectTransformUtility
}  // namespace engine
