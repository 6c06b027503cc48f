#pragma once
// Automatic layout. Elements report min / preferred / flexible sizes; groups place their active
// children; fitters size their own rect. A rebuild runs in the usual order: sizes along x
// (children first), placements along x (parents first), then the same along y, so heights may
// depend on widths. Canvases rebuild every frame but only write what changed since the last
// rebuild, so a child moved by other code stays put until the layout itself changes;
// LayoutRebuilder::ForceRebuildLayoutImmediate writes everything at once.
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/canvas.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

// Padding on the four sides, in pixels.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  RectOffset() = default;
  RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Sizes an element asks for; a negative value means "no opinion".
struct ILayoutElement {
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return 0.0f; }
  virtual float preferredWidth() const { return 0.0f; }
  virtual float flexibleWidth() const { return -1.0f; }
  virtual float minHeight() const { return 0.0f; }
  virtual float preferredHeight() const { return 0.0f; }
  virtual float flexibleHeight() const { return -1.0f; }
  // Among an object's elements the highest priority with an opinion wins.
  virtual int layoutPriority() const { return 0; }
};

// Sets the size or place of rects during a layout pass.
struct ILayoutController {
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
// Controllers of their own rect (fitters) run before the groups on the same object.
struct ILayoutSelfController : ILayoutController {};

// Overrides the sizes of its object, or takes it out of its group's layout.
class LayoutElement : public UIBehaviour, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  void set_minWidth(float v) { minW_ = v; }
  void set_minHeight(float v) { minH_ = v; }
  void set_preferredWidth(float v) { prefW_ = v; }
  void set_preferredHeight(float v) { prefH_ = v; }
  void set_flexibleWidth(float v) { flexW_ = v; }
  void set_flexibleHeight(float v) { flexH_ = v; }
  void set_layoutPriority(int p) { priority_ = p; }
  float minWidth() const override { return minW_; }
  float minHeight() const override { return minH_; }
  float preferredWidth() const override { return prefW_; }
  float preferredHeight() const override { return prefH_; }
  float flexibleWidth() const override { return flexW_; }
  float flexibleHeight() const override { return flexH_; }
  int layoutPriority() const override { return priority_; }

 private:
  float minW_ = -1, minH_ = -1, prefW_ = -1, prefH_ = -1, flexW_ = -1, flexH_ = -1;
  int priority_ = 1;
};

class LayoutGroup;
namespace detail {
void BeginLayoutPass(LayoutGroup& g);
void CommitLayoutPass(LayoutGroup& g, int pass);
}  // namespace detail

// Places its children; base of the layout groups.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

 protected:
  // Active children with a RectTransform that take part in layout, in sibling order.
  std::vector<RectTransform*> rectChildren_;
  void CollectChildren();
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  // Anchors the child to the top / left edge at `pos` from it, with `size` (or its own). Taken
  // in when the layout pass ends: a pass that computes what it computed last time writes
  // nothing, one that differs writes every child (both axes).
  void SetChildAlongAxis(RectTransform* child, int axis, float pos);
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

 private:
  friend void detail::BeginLayoutPass(LayoutGroup& g);
  friend void detail::CommitLayoutPass(LayoutGroup& g, int pass);
  Vector2 totalMin_{0.0f}, totalPreferred_{0.0f}, totalFlexible_{0.0f};
  struct Placement {
    RectTransform* child;  // valid during the rebuild only
    int id;
    int axis;
    float pos, size;
    bool operator==(const Placement& o) const {
      return id == o.id && axis == o.axis && pos == o.pos && size == o.size;
    }
  };
  std::vector<Placement> pending_;
  std::array<std::vector<Placement>, 2> last_;
  bool wroteFirstPass_ = false;
};

// Children in a row or a column, with spacing and expansion.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                     float& flexible) const;
};

// Children in a row.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

// Children in a column.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Children in a grid of fixed-size cells.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{0.0f, 0.0f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
};

// Sizes its own rect to the min or preferred size of what is on the object (a layout group,
// a text, an image).
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 private:
  void Fit(int axis);
  float written_[2] = {0, 0};
  bool set_[2] = {false, false};
};

namespace LayoutUtility {
// The winning value among the object's enabled layout elements (see layoutPriority).
float GetMinSize(const RectTransform* rect, int axis);
// At least the min size.
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
inline float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
inline float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
inline float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
inline float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Lays out `root` and everything below it now, writing every value.
void ForceRebuildLayoutImmediate(RectTransform* root);
// The canvases' per-frame pass: writes only values that changed since the last rebuild.
void Rebuild(RectTransform* root, bool force);
}  // namespace LayoutRebuilder

}  // namespace engine
