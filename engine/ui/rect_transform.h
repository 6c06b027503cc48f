#pragma once
// The rectangle of a UI object, kept beside its Transform. The Transform stays the one truth
// for rotation, scale and z; its x/y follow the rect values (anchors in the parent's rect, pivot,
// anchoredPosition), so world-space code and tweens on the Transform keep working: a move of
// the Transform is picked up as a change of anchoredPosition, and a change of the parent's rect
// moves the children with it.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/math.h"

namespace engine {

class Camera;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  // An object with a RectTransform (under `parent` when given).
  static RectTransform* Create(std::string name, Transform* parent = nullptr);
  // The object's RectTransform, added when it has none.
  static RectTransform* Ensure(GameObject* go);

  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vector2 v);
  // Normalised over the rect; the point the Transform's position sits at.
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 v);
  // The pivot's offset from the anchor reference point.
  Vector2 anchoredPosition() const;
  void set_anchoredPosition(Vector2 v);
  // Size minus the size the anchors span in the parent.
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vector2 v);
  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  void set_offsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void set_offsetMax(Vector2 v);

  // In this object's local space: the pivot is at (0, 0).
  Rect rect() const;
  // Sets the size along `axis` keeping the anchors (sizeDelta changes).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in order lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // The parent's RectTransform, when the parent has one.
  RectTransform* parentRectTransform() const;

  // Picks up moves of this Transform and of the parents, and puts this object and everything
  // below it where the rect values say. Setters do this already; canvases do it every frame.
  void ForceUpdateRectTransforms();

  void Awake() override;
  void OnTransformParentChanged() override;

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Folds a move of the Transform (by other code) into anchoredPosition.
  void Adopt() const;
  // Writes the Transform's x/y from the rect values.
  void Apply();
  void ChildrenFollow();
  int ParentKey() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable Vector2 anchoredPosition_{0.0f};
  // What Apply last wrote, and under which parent: a difference is someone else's move.
  mutable Vector2 written_{0.0f};
  mutable int writtenParent_ = 0;
  mutable bool synced_ = false;
  // rect() as last worked out, at these rect and hierarchy versions.
  mutable Rect rect_;
  mutable uint64_t rectRects_ = 0, rectShape_ = 0;
};

namespace detail {
// Moves whenever a rect's anchors, pivot or size change (what layouts read; not positions).
uint64_t RectVersion();
}  // namespace detail

// Screen-point helpers. A null camera means a screen-space overlay (world units are pixels).
namespace RectTransformUtility {
Ray ScreenPointToRay(const Camera* cam, Vector2 screenPoint);
// Where the screen point's ray meets the rect's plane; false when it runs parallel (or, with a
// camera, meets it behind the camera).
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                        Vector3& worldPoint);
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                        Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam = nullptr);
Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
}  // namespace RectTransformUtility

}  // namespace engine
