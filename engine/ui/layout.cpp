/*
 * Sizes and places UI rects from what their contents ask for. Rebuild gathers the active rects
 * below a root and makes four passes: widths are totalled from the children up, then applied from
 * the parents down, and the same follows for heights. Layout groups total their children in the
 * calculate passes and record placements in the set passes; CommitLayoutPass writes those to the
 * children when they differ from last time. Each step reads what the one before it left behind, so
 * the order of the passes matters.
 */
#include "engine/ui/layout.h"

#include <climits>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// A counter rather than a flag, so nested forced rebuilds end correctly. While it is above zero,
// groups and fitters write even values that have not changed, and this includes plain rebuilds
// started inside a forced one.
int g_forceDepth = 0;
bool Forcing() { return g_forceDepth > 0; }

bool IgnoresLayout(const RectTransform* rt) {
  for (auto& c : rt->gameObject()->components())
    if (auto* le = ComponentCast<LayoutElement>(c.get()); le && le->enabled() && le->ignoreLayout) return true;
  return false;
}

template <class F>
float LayoutProperty(const RectTransform* rect, F get, float fallback) {
  // The highest priority with a value of zero or more wins, and equal priorities take the larger
  // value. With 50 at priority 0 and 80 at priority 1 the result is 80; if the second gives -1 it
  // is passed over and 50 stands. `best` moves only with an accepted value, so a negative answer
  // does not block lower priorities.
  float value = fallback;
  int best = INT_MIN;
  if (!rect || !rect->gameObject()) return value;
  for (auto& c : rect->gameObject()->components()) {
    auto* e = ComponentCast<ILayoutElement>(c.get());
    if (!e || !c->isActiveAndEnabled()) continue;
    int priority = e->layoutPriority();
    if (priority < best) continue;
    float v = get(*e);
    if (v < 0) continue;
    if (priority > best) {
      value = v;
      best = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

float Padding(const RectOffset& p, int axis) { return static_cast<float>(axis == 0 ? p.horizontal() : p.vertical()); }

}  // namespace

// --- LayoutUtility ------------------------------------------------------------------------

namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis) {
  return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                   : LayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}
float GetPreferredSize(const RectTransform* rect, int axis) {
  float pref = axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                         : LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
  // Preferred is at least the minimum: a minimum of 40 with a preferred size of 30 gives 40.
  return std::max(GetMinSize(rect, axis), pref);
}
float GetFlexibleSize(const RectTransform* rect, int axis) {
  return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                   : LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}
}  // namespace LayoutUtility

// --- LayoutGroup --------------------------------------------------------------------------

void LayoutGroup::CollectChildren() {
  // The list is made anew on each call because children may have been added, removed, switched off
  // or set to ignore layout since the last pass.
  rectChildren_.clear();
  Transform* t = transform();
  if (!t) return;
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* go = t->GetChild(i)->gameObject();
    if (!go->activeInHierarchy()) continue;
    RectTransform* rt = RectTransform::Ensure(go);
    if (!rt || IgnoresLayout(rt)) continue;
    rectChildren_.push_back(rt);
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// In a rect 300 wide with padding 10 on both sides, content of 180 needs 200 and leaves 100 over;
// centred, it starts at 10 + 50 = 60. If the content is too big the surplus is negative, and a
// centred or far alignment starts before the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + Padding(padding, axis);
  float available = rectTransform()->rect().size()[axis];
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

// Placements are recorded here and written by CommitLayoutPass. The instance id goes in beside the
// pointer because an address can be used again by a later child.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  if (child) pending_.push_back({child, child->GetInstanceID(), axis, pos, size});
}

void detail::BeginLayoutPass(LayoutGroup& g) { g.pending_.clear(); }

void detail::CommitLayoutPass(LayoutGroup& g, int pass) {
  auto write = [](const std::vector<LayoutGroup::Placement>& list) {
    for (const auto& p : list)
      p.child->SetInsetAndSizeFromParentEdge(p.axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                             p.pos, p.size);
  };
  // Pass 0 is horizontal and pass 1 vertical, each with its own list from the last rebuild. An
  // equal list is not written again, so a child moved by other code stays there until the
  // placements change or a rebuild is forced.
  auto& last = g.last_[static_cast<size_t>(pass)];
  bool changed = Forcing() || g.pending_ != last;
  if (changed) write(g.pending_);
  // A second pass that changes puts back the first pass's values too (they were skipped).
  if (pass == 1 && changed && !g.wroteFirstPass_) write(g.last_[0]);
  // The next vertical pass reads this, so the horizontal pass of a group has to be committed
  // first.
  if (pass == 0) g.wroteFirstPass_ = changed;
  // The new placements become the ones to compare with next time, and the old list's storage is
  // reused for the next pass.
  last.swap(g.pending_);
  g.pending_.clear();
}

// --- horizontal and vertical groups -------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // A child whose size is not controlled counts with its present size as both minimum and
  // preferred.
  if (!controlSize) {
    min = child->sizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Forced expansion gives an uncontrolled child a larger cell too, though its own size stays the
  // same.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = Padding(padding, axis);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when `axis` runs across the group's direction, such as the width of a vertical group.
  // Across, the largest child decides; along, the children add up. Children of 50 and 70 with
  // spacing 10 and padding 20 need 20 + 50 + 70 + 10 = 150 along and 90 across.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, control, expand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  if (!alongOtherAxis && !rectChildren_.empty()) {
    // The loop adds spacing after every child, the last included, so one is taken back.
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Along the group's direction this uses the totals that CalcAlongAxis stored for the same axis, so
// it has to run after it.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  CollectChildren();
  float size = rectTransform()->rect().size()[axis];
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignmentOnAxis = GetAlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  if (alongOtherAxis) {
    float innerSize = size - Padding(padding, axis);
    for (RectTransform* child : rectChildren_) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, control, expand, min, preferred, flexible);
      // With 200 inside the padding, a child of minimum 50 and preferred 120 gets 120; if it is
      // flexible the limit is lifted and it gets 200.
      float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // An uncontrolled child keeps its size and is aligned inside its cell: 120 in a cell of
        // 200, centred, moves by 40.
        float offsetInCell = (required - child->sizeDelta()[axis]) * alignmentOnAxis;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0;
  float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    // Spare room either shifts the whole row by its alignment or is shared among flexible
    // children: 100 spare over a flexible total of 2 gives 50 for each unit. Padding is taken off
    // the total because GetStartOffset adds it again.
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - Padding(padding, axis));
    else if (GetTotalFlexibleSize(axis) > 0)
      itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  float minMaxLerp = 0;
  // Between minimum and preferred, all children grow by the same share: a size of 200 with totals
  // of 150 and 250 gives 0.5. Equal totals are left at 0, which avoids a division by zero.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, control, expand, min, preferred, flexible);
    float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // The step is the cell's size and not the child's own, so uncontrolled children stay in their
    // cells.
    pos += childSize + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
  // The horizontal controllers have run since the first collection and may have changed the
  // children.
  CollectChildren();
  CalcAlongAxis(1, false);
}
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
  CollectChildren();
  CalcAlongAxis(1, true);
}

// --- grid ---------------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int n = static_cast<int>(rectChildren_.size());
  int minColumns, preferredColumns;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    // Seven cells in three rows give 2.33 and so three columns. The small amount taken off keeps a
    // quotient a hair above a whole number from adding a column.
    minColumns = preferredColumns = Mathf::CeilToInt(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f);
  } else {
    minColumns = 1;
    // With no fixed count the preferred shape is roughly square: ten cells give 3.16, so four
    // columns.
    preferredColumns = Mathf::CeilToInt(std::sqrt(static_cast<float>(n)));
  }
  float h = Padding(padding, 0);
  SetLayoutInputForAxis(h + (cellSize.x + spacing.x) * minColumns - spacing.x,
                        h + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  CollectChildren();
  int n = static_cast<int>(rectChildren_.size());
  int minRows;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = Mathf::CeilToInt(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f);
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = std::max(1, constraintCount);
  } else {
    // The width is already final here, since the horizontal controllers ran before this pass. One
    // spacing is added because n cells have n - 1 gaps: a width of 330 with cells of 100 and
    // spacing 10 gives 340 / 110, so three columns.
    float width = rectTransform()->rect().width;
    int cellCountX = std::max(1, Mathf::FloorToInt((width - Padding(padding, 0) + spacing.x + 0.001f) /
                                                   (cellSize.x + spacing.x)));
    minRows = Mathf::CeilToInt(n / static_cast<float>(cellCountX));
  }
  float minSpace = Padding(padding, 1) + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  // Both axes are placed in the vertical pass, once the group's own size is known.
  if (axis == 0) return;
  CollectChildren();
  int n = static_cast<int>(rectChildren_.size());
  // Past this point n is at least 1, which the clamps below need for their upper bounds.
  if (n == 0) return;
  Rect r = rectTransform()->rect();
  int cellCountX = 1, cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = std::max(1, constraintCount);
    if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = std::max(1, constraintCount);
    if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
  } else {
    // A step of zero or less would put no limit on the cells in a row, so INT_MAX stands for that
    // and the clamp to n brings it down.
    cellCountX = cellSize.x + spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, Mathf::FloorToInt((r.width - Padding(padding, 0) + spacing.x + 0.001f) /
                                                     (cellSize.x + spacing.x)));
    cellCountY = cellSize.y + spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, Mathf::FloorToInt((r.height - Padding(padding, 1) + spacing.y + 0.001f) /
                                                     (cellSize.y + spacing.y)));
  }
  // Odd corner values start from the far side in x, and values 2 and 3 from the far side in y.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // The counts are cut to what the children really fill, so a partly filled grid is aligned by
    // its used cells. Seven cells at three to a row use three columns and at most three rows.
    actualX = std::clamp(cellCountX, 1, n);
    actualY = std::clamp(cellCountY, 1, Mathf::CeilToInt(n / static_cast<float>(cellsPerMainAxis)));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, n);
    actualX = std::clamp(cellCountX, 1, Mathf::CeilToInt(n / static_cast<float>(cellsPerMainAxis)));
  }
  Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
  Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < n; ++i) {
    int posX, posY;
    if (startAxis == Axis::Horizontal) {
      // With three cells to a row, child 4 lands in column 1 of row 1.
      posX = i % cellsPerMainAxis;
      posY = i / cellsPerMainAxis;
    } else {
      posX = i / cellsPerMainAxis;
      posY = i % cellsPerMainAxis;
    }
    // Mirrors the position within the used cells: of three columns, 0 becomes 2 and 1 stays.
    if (cornerX == 1) posX = actualX - 1 - posX;
    if (cornerY == 1) posY = actualY - 1 - posY;
    SetChildAlongAxis(rectChildren_[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * posX, cellSize.x);
    SetChildAlongAxis(rectChildren_[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * posY, cellSize.y);
  }
}

// --- ContentSizeFitter --------------------------------------------------------------------

void ContentSizeFitter::Fit(int axis) {
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  size_t i = static_cast<size_t>(axis);
  if (fit == FitMode::Unconstrained) {
    // Forgetting the last write makes the fitter set the size again once it is constrained, even
    // if the value is the same as before.
    set_[i] = false;
    return;
  }
  RectTransform* rt = rectTransform();
  float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  // The comparison is with the size this fitter wrote last, not with the rect's present one, so a
  // size changed elsewhere stays until the wanted size differs or a rebuild is forced.
  if (!Forcing() && set_[i] && written_[i] == size) return;
  rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
  written_[i] = size;
  set_[i] = true;
}

// --- rebuilding ---------------------------------------------------------------------------

namespace LayoutRebuilder {
namespace {
// Parents come before their children in the list; Rebuild relies on this and walks it backwards
// for the other direction. An inactive object, or one without a RectTransform, cuts off everything
// below it.
void CollectTree(RectTransform* rt, std::vector<Ref<RectTransform>>& out) {
  GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  out.emplace_back(rt);
  Transform* t = rt->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* c = t->GetChild(i)->GetComponent<RectTransform>()) CollectTree(c, out);
}

template <class I, class F>
void ForEach(const Ref<RectTransform>& rt, F fn) {
  // The rect may have been destroyed by a callback after the tree was collected.
  if (!rt) return;
  // Held by reference while the callbacks run (they may remove components); objects rarely
  // hold more than a few, so the list sits on the stack.
  constexpr size_t kInline = 8;
  Ref<Component> inline_[kInline];
  std::vector<Ref<Component>> more;
  size_t n = 0;
  for (auto& c : rt->gameObject()->components()) {
    if (!ComponentCast<I>(c.get()) || !c->isActiveAndEnabled()) continue;
    if (n < kInline)
      inline_[n] = Ref<Component>(c.get());
    else
      more.emplace_back(c.get());
    ++n;
  }
  for (size_t i = 0; i < n; ++i) {
    const Ref<Component>& r = i < kInline ? inline_[i] : more[i - kInline];
    // A component removed by an earlier callback reads as null here and is skipped.
    if (Component* c = r.get()) Guard("layout", c, [&] { fn(*ComponentCast<I>(c), c); });
  }
}

// Lists of rects for rebuilds, kept between passes (a pass may start another inside it).
std::vector<Ref<RectTransform>>& TreeBuffer(size_t depth) {
  static std::vector<std::vector<Ref<RectTransform>>> pool;
  // Growing the pool can move the lists inside it, so Rebuild swaps its list out into a local
  // instead of keeping this reference.
  if (pool.size() <= depth) pool.resize(depth + 1);
  return pool[depth];
}
size_t g_rebuildDepth = 0;

void Controllers(const Ref<RectTransform>& rt, bool horizontal) {
  // Fitters first, so a group places its children in its final rect.
  ForEach<ILayoutSelfController>(rt, [&](ILayoutSelfController& c, Component*) {
    horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
  });
  ForEach<ILayoutController>(rt, [&](ILayoutController& c, Component* comp) {
    // Self controllers have already run in the loop above.
    if (ComponentCast<ILayoutSelfController>(comp)) return;
    auto* g = ComponentCast<LayoutGroup>(comp);
    // Begin and commit enclose the group's set call: it records into an empty list, which is then
    // compared and written as a whole.
    if (g) detail::BeginLayoutPass(*g);
    horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
    if (g) detail::CommitLayoutPass(*g, horizontal ? 0 : 1);
  });
}
}  // namespace

void Rebuild(RectTransform* root, bool force) {
  if (!root || !root->gameObject()) return;
  if (force) ++g_forceDepth;
  std::vector<Ref<RectTransform>> tree;
  // Each nesting level has its own slot, so a rebuild started from a callback does not touch the
  // list being walked here.
  tree.swap(TreeBuffer(g_rebuildDepth++));
  tree.clear();
  CollectTree(root, tree);
  // Backwards means children first, so a group adds up sizes its children have just worked out.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    ForEach<ILayoutElement>(*it, [](ILayoutElement& e, Component*) { e.CalculateLayoutInputHorizontal(); });
  // Parents first, because a child can lay out its own contents only after its parent has set its
  // width.
  for (auto& rt : tree) Controllers(rt, true);
  // Heights wait until all widths are set, since they can depend on them, as the row count of a
  // grid does.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    ForEach<ILayoutElement>(*it, [](ILayoutElement& e, Component*) { e.CalculateLayoutInputVertical(); });
  for (auto& rt : tree) Controllers(rt, false);
  tree.clear();
  // Hands the list's storage back to the slot it came from, for the next rebuild at this depth.
  TreeBuffer(--g_rebuildDepth).swap(tree);
  if (force) --g_forceDepth;
}

void ForceRebuildLayoutImmediate(RectTransform* root) { Rebuild(root, true); }
}  // namespace LayoutRebuilder

}  // namespace engine
