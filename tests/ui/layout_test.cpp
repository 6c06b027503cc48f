// Layout groups, fitters and layout elements.
#include "ui_fixture.h"

namespace uitest {
namespace {

// The child's top-left corner measured from the group's top-left corner (x right, y down).
Vector2 CellOffset(RectTransform* group, RectTransform* child) {
  Rect g = group->rect(), c = child->rect();
  Vector2 lp(child->transform()->localPosition());
  return {lp.x + c.xMin() - g.xMin(), g.yMax() - (lp.y + c.yMax())};
}

// One grid setup and the offsets expected for its five cells, in child order and as CellOffset
// measures them. The count matters for the fixed constraints and is 0 for the flexible one.
struct GridCase {
  const char* name;
  GridLayoutGroup::Constraint constraint;
  int count;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  TextAnchor alignment;
  std::vector<Vector2> cells;
};

// The left padding leaves 315 of the 320 units. Three columns need 3 * 100 + 2 * 10 = 320, so the
// flexible grid settles for two, while a fixed count of three is obeyed and runs past the right
// edge. The start corner changes the filling order inside the block, not where the block sits. The
// centred block is 210 x 160 in an inner 315 x 393, so half the spare space plus the padding puts
// it at (57.5, 123.5).
TEST_F(UIScene, GridPlacesCellsByConstraintCornerAxisAndAlignment) {
  using G = GridLayoutGroup;
  const GridCase cases[] = {
      {"flexible", G::Constraint::Flexible, 0, G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::UpperLeft,
       {{5, 7}, {115, 7}, {5, 62}, {115, 62}, {5, 117}}},
      {"three columns", G::Constraint::FixedColumnCount, 3, G::Corner::UpperLeft, G::Axis::Horizontal,
       TextAnchor::UpperLeft, {{5, 7}, {115, 7}, {225, 7}, {5, 62}, {115, 62}}},
      {"two rows, down first", G::Constraint::FixedRowCount, 2, G::Corner::UpperLeft, G::Axis::Vertical,
       TextAnchor::UpperLeft, {{5, 7}, {5, 62}, {115, 7}, {115, 62}, {225, 7}}},
      {"from the lower right", G::Constraint::Flexible, 0, G::Corner::LowerRight, G::Axis::Horizontal,
       TextAnchor::UpperLeft, {{115, 117}, {5, 117}, {115, 62}, {5, 62}, {115, 7}}},
      {"centred block", G::Constraint::Flexible, 0, G::Corner::UpperLeft, G::Axis::Horizontal,
       TextAnchor::MiddleCenter, {{57.5f, 123.5f}, {167.5f, 123.5f}, {57.5f, 178.5f}, {167.5f, 178.5f}, {57.5f, 233.5f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* group = RectTransform::Create("grid");
    group->set_sizeDelta({320, 400});
    auto* grid = group->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->padding = RectOffset(5, 0, 7, 0);
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->childAlignment = c.alignment;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 5; ++i) items.push_back(RectTransform::Create("cell" + std::to_string(i), group->transform()));
    // Inactive children and ignored ones take no cell.
    RectTransform::Create("hidden", group->transform())->gameObject()->SetActive(false);
    RectTransform::Create("ignored", group->transform())->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    // The group stands under no canvas and no frame is run, so the layout is asked for directly.
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectNear2(CellOffset(group, items[i]), c.cells[i]);
      EXPECT_EQ(items[i]->rect().size(), Vector2(100, 50));
    }
    DestroyImmediate(group->gameObject());
  }
}

// Seven cells in three columns make three rows, so the height becomes 10 + 3 * 50 + 2 * 5 = 170.
// The width stays at 320 although 325 is preferred, because only the vertical fit is set.
TEST_F(UIScene, AFittedGridGrowsToItsRows) {
  auto* group = RectTransform::Create("grid");
  group->set_sizeDelta({320, 10});
  auto* grid = group->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->padding = RectOffset(5, 0, 7, 3);
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  auto* fitter = group->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 7; ++i) RectTransform::Create("cell", group->transform());
  LayoutRebuilder::ForceRebuildLayoutImmediate(group);
  EXPECT_FLOAT_EQ(grid->preferredWidth(), 5 + 3 * 110 - 10);
  // Three rows.
  EXPECT_FLOAT_EQ(group->rect().height, 10 + 3 * 55 - 5);
  EXPECT_FLOAT_EQ(group->rect().width, 320);
}

// One row setup with the left edges and widths expected for its three items. A -1 leaves that
// layout value unset on the element.
struct RowCase {
  const char* name;
  float width;
  bool controlWidth, expandWidth;
  std::vector<float> preferred, minimum, flexible;
  TextAnchor alignment;
  std::vector<float> xs, widths;
};

// Padding and two gaps take 40 units, so a 300 wide row has 260 to share and a 150 wide one has
// 110. In the squeezed case the minimums add up to 60 and the preferred widths to 180, so each
// item gets 50/120 of the way from one to the other: the first is 20 + 30 * 0.4167 = 32.5. With a
// single flexible item, the 80 left after the preferred widths all go to it, making 60 into 140.
TEST_F(UIScene, HorizontalGroupSharesWidthByMinPreferredAndFlexible) {
  const RowCase cases[] = {
      {"expanded equally", 300, true, true, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, TextAnchor::UpperLeft,
       {10, 106.6667f, 203.3333f}, {86.6667f, 86.6667f, 86.6667f}},
      {"preferred, centred", 300, true, false, {50, 60, 70}, {-1, -1, -1}, {-1, -1, -1}, TextAnchor::MiddleCenter,
       {50, 110, 180}, {50, 60, 70}},
      {"one flexible takes the rest", 300, true, false, {50, 60, 70}, {-1, -1, -1}, {-1, 1, -1},
       TextAnchor::UpperLeft, {10, 70, 220}, {50, 140, 70}},
      {"squeezed between min and preferred", 150, true, false, {50, 60, 70}, {20, 20, 20}, {-1, -1, -1},
       TextAnchor::UpperLeft, {10, 52.5f, 99.1667f}, {32.5f, 36.6667f, 40.8333f}},
      {"own sizes, right aligned", 300, false, false, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
       TextAnchor::UpperRight, {150, 190, 230}, {30, 30, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* group = RectTransform::Create("row");
    group->set_sizeDelta({c.width, 100});
    auto* row = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->padding = RectOffset(10, 10, 5, 5);
    row->spacing = 10;
    row->childControlWidth = c.controlWidth;
    row->childForceExpandWidth = c.expandWidth;
    row->childControlHeight = false;
    row->childForceExpandHeight = false;
    row->childAlignment = c.alignment;
    std::vector<RectTransform*> kids;
    for (size_t i = 0; i < 3; ++i) {
      auto* k = RectTransform::Create("item", group->transform());
      // These widths count in the last case, where the group does not control them: 30 + 30 + 60
      // plus two gaps is 140, so a right-aligned row starts at 290 - 140 = 150.
      k->set_sizeDelta({i == 2 ? 60.0f : 30.0f, 40});
      auto* le = k->gameObject()->AddComponent<LayoutElement>();
      le->set_preferredWidth(c.preferred[i]);
      le->set_minWidth(c.minimum[i]);
      le->set_flexibleWidth(c.flexible[i]);
      kids.push_back(k);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    for (size_t i = 0; i < kids.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(CellOffset(group, kids[i]).x, c.xs[i], 1e-3f);
      EXPECT_NEAR(kids[i]->rect().width, c.widths[i], 1e-3f);
      // Own height kept, placed by the alignment's row.
      EXPECT_FLOAT_EQ(kids[i]->rect().height, 40);
      // Centred, the 40 high item has 50 spare in the inner height of 90, so it starts at 5 + 25.
      // The upper alignments start right at the padding.
      float top = c.alignment == TextAnchor::MiddleCenter ? 30.0f : 5.0f;
      EXPECT_NEAR(CellOffset(group, kids[i]).y, top, 1e-3f);
    }
    DestroyImmediate(group->gameObject());
  }
}

// The list starts with no height and takes it from its children through the fitter. The second row
// starts after the top padding, the first row and one gap: 10 + 30 + 5 = 45.
TEST_F(UIScene, AFittedVerticalListStacksItsChildren) {
  auto* list = RectTransform::Create("list");
  list->set_pivot({0.5f, 1});
  list->set_sizeDelta({200, 0});
  auto* col = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  col->padding = RectOffset(0, 0, 10, 10);
  col->spacing = 5;
  col->childForceExpandHeight = false;
  list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  for (float hgt : {30.0f, 40.0f}) {
    auto* r = RectTransform::Create("row", list->transform());
    // The row height comes from this preferred value, not from the row's own size.
    r->gameObject()->AddComponent<LayoutElement>()->set_preferredHeight(hgt);
    rows.push_back(r);
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  EXPECT_FLOAT_EQ(list->rect().height, 10 + 30 + 5 + 40 + 10);
  EXPECT_NEAR(CellOffset(list, rows[0]).y, 10, 1e-4f);
  EXPECT_NEAR(CellOffset(list, rows[1]).y, 45, 1e-4f);
  // Widths are controlled and expanded to the inner width.
  EXPECT_FLOAT_EQ(rows[1]->rect().width, 200);
}

// Guards the rule that a layout pass does not undo positions set elsewhere while its inputs stay
// the same. Adding and reordering a child is such an input change, and it also takes back the
// manual move.
TEST_F(UIScene, CanvasLayoutOnlyRewritesWhatChanged) {
  Canvas* canvas = MakeCanvas();
  auto* bar = Box("bar", canvas, {0.5f, 0.5f}, {0, 0}, {300, 50});
  auto* row = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->childControlWidth = false;
  row->childForceExpandWidth = false;
  auto* a = Box("a", bar, {0, 0}, {0, 0}, {50, 50});
  Box("b", bar, {0, 0}, {0, 0}, {50, 50});
  h.Step();
  EXPECT_NEAR(CellOffset(bar, a).x, 0, 1e-4f);
  // Moved by other code (a tween, say): the layout leaves it while nothing changes.
  a->set_anchoredPosition(a->anchoredPosition() + Vector2(0, 30));
  h.Step(3);
  // CellOffset counts downwards, so a child raised by 30 reads -30.
  EXPECT_NEAR(CellOffset(bar, a).y, -30, 1e-4f);
  // A new child changes the layout: everything is placed again.
  auto* c = Box("c", bar, {0, 0}, {0, 0}, {50, 50});
  // Created last, it would be placed after the other two; as first sibling it takes offset 0 and
  // pushes the first box to 50.
  c->transform()->SetAsFirstSibling();
  h.Step();
  EXPECT_NEAR(CellOffset(bar, c).x, 0, 1e-4f);
  EXPECT_NEAR(CellOffset(bar, a).x, 50, 1e-4f);
  EXPECT_NEAR(CellOffset(bar, a).y, 0, 1e-4f);
}

}  // namespace
}  // namespace uitest
