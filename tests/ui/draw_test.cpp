// What canvases hand to the render list, and the geometry of the image types.
#include "ui_fixture.h"

namespace uitest {
namespace {

// Starts inside out, lo at +infinity and hi at -infinity, so the first point folded in with min
// and max sets both corners. With no points it stays inverted and cannot match a real rectangle.
struct Box2 {
  Vector2 lo{Mathf::Infinity}, hi{-Mathf::Infinity};
};

// Items of the overlay list owned by `g`.
std::vector<const DrawItem*> ItemsOf(const std::vector<DrawItem>& list, const Graphic* g) {
  // The result points into the caller's list and keeps its draw order. The pointers last only as
  // long as that list is left alone, so the tests ask again after each h.Step().
  std::vector<const DrawItem*> out;
  for (auto& d : list)
    if (d.owner == g) out.push_back(&d);
  return out;
}

// Walks the item's index range rather than the vertex array, so only vertices the item really
// draws count. The indices address the frame's shared vertex array directly, with no per-item base
// added. Depth is dropped: overlay boxes come out in screen pixels, camera canvases in world
// units.
Box2 Bounds2(const RenderFrame& f, const DrawItem& d) {
  Box2 b;
  for (uint32_t i = d.firstIndex; i < d.firstIndex + d.indexCount; ++i) {
    Vector2 p(f.vertices[f.indices[i]].position);
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

float Area(const UIMesh& m) {
  float a = 0;
  // Writing the bound as i + 2 < size keeps an empty mesh from wrapping the unsigned size below
  // zero, and ignores an incomplete last triangle.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vector2 p0(m.vertices[m.indices[i]].position), p1(m.vertices[m.indices[i + 1]].position),
        p2(m.vertices[m.indices[i + 2]].position);
    // Half the cross product of two edges. The absolute value makes winding irrelevant, but
    // overlapping triangles count twice. For example (0,0), (200,0), (200,100) gives |200*100 -
    // 200*0| / 2 = 10000.
    a += std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
  }
  return a;
}

TEST_F(UIScene, OverlayCanvasesDrawAfterTheCamerasInSortOrder) {
  // The canvas with the higher order is made first, so creation order alone would give the wrong
  // result.
  Canvas* high = MakeCanvas("high", 2);
  Canvas* low = MakeCanvas("low", 1);
  Image* a = ImageAt("a", high, {10, 20}, {100, 50});
  Image* b = ImageAt("b", low, {0, 0}, {800, 600});
  Image* c = ImageAt("c", low, {5, 5}, {10, 10});
  h.Step();
  const auto& overlay = Frame().overlay;
  ASSERT_EQ(overlay.size(), 3u);
  // Between canvases the sort order decides, 1 before 2; within the low canvas it is sibling
  // order, so the full-screen b comes before c.
  EXPECT_EQ(overlay[0].owner, b);
  EXPECT_EQ(overlay[1].owner, c);
  EXPECT_EQ(overlay[2].owner, a);
  // The image's position is its lower-left corner, so {10, 20} plus the size {100, 50} ends at
  // {110, 70}.
  Box2 box = Bounds2(Frame(), overlay[2]);
  ExpectNear2(box.lo, {10, 20});
  ExpectNear2(box.hi, {110, 70});
  EXPECT_EQ(overlay[2].texture, Texture2D::whiteTexture().get());
  EXPECT_EQ(overlay[2].material->shaderName(), "UI/Default");
  // Depth counts from 0 within each canvas: a is the last item drawn overall, yet the first
  // graphic of its own canvas.
  EXPECT_EQ(a->depth(), 0);
  EXPECT_EQ(c->depth(), 1);
  EXPECT_LT(low->renderOrder(), high->renderOrder());
}

// A headless run that skips drawing the screen draws it when something reads it: the frame is
// built again, and the canvases' geometry must be written into it again, where it was before.
TEST_F(UIScene, AScreenDrawnForAReadHoldsTheCanvasesGeometry) {
  Canvas* canvas = MakeCanvas("c", 1);
  ImageAt("a", canvas, {10, 20}, {100, 50});
  RenderSystem* rs = RenderSystem::Get();
  rs->SetDrawsScreen(false);
  h.Step();
  // Kept as a value, not as a reference to the item, because DrawScreenNow builds the frame again.
  // The overlay item and its geometry are there after the step even though the screen was not
  // drawn.
  const Box2 before = Bounds2(Frame(), Frame().overlay.at(0));
  rs->DrawScreenNow();
  ASSERT_EQ(Frame().overlay.size(), 1u);
  const DrawItem& d = Frame().overlay[0];
  // Checked before Bounds2 reads the range: an item left with a stale index range would otherwise
  // send it past the end of the rebuilt index array.
  ASSERT_LE(d.firstIndex + d.indexCount, Frame().indices.size());
  ASSERT_FALSE(Frame().vertices.empty());
  Box2 after = Bounds2(Frame(), d);
  ExpectNear2(after.lo, before.lo);
  ExpectNear2(after.hi, before.hi);
  // Comparing with the known position as well rules out both boxes being wrong in the same way.
  ExpectNear2(after.lo, {10, 20});
  rs->SetDrawsScreen(true);
}

TEST_F(UIScene, CanvasGroupAlphaMultipliesTheVertexColours) {
  Canvas* canvas = MakeCanvas();
  auto* holder = Fill("holder", canvas);
  auto* group = holder->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Image* img = ImageAt("img", holder, {0, 0}, {10, 10});
  img->color = Color(1, 0, 0, 0.8f);
  h.Step();
  auto items = ItemsOf(Frame().overlay, img);
  ASSERT_EQ(items.size(), 1u);
  const RenderVertex& v = Frame().vertices[Frame().indices[items[0]->firstIndex]];
  // The group's 0.5 times the image's own 0.8 gives 0.4. Red must stay at exactly 1, so the group
  // scales alpha alone and the colour is not premultiplied.
  EXPECT_NEAR(v.color.a, 0.4f, 1e-5f);
  EXPECT_EQ(v.color.r, 1.0f);
  // At zero alpha the image must yield no draw item at all, rather than an invisible one.
  group->alpha = 0;
  h.Step();
  EXPECT_TRUE(ItemsOf(Frame().overlay, img).empty());
}

TEST_F(UIScene, MasksClipTheGeometryToTheirRect) {
  Canvas* canvas = MakeCanvas();
  // The view covers 100 to 300 on both axes. The inner image starts 50 inside it and is 300 wide,
  // so unclipped it would run from 150 to 450; the mask cuts it at 300.
  auto* view = Box("view", canvas, {0, 0}, {100, 100}, {200, 200}, {0, 0});
  view->gameObject()->AddComponent<RectMask2D>();
  Image* inner = ImageAt("inner", view, {50, 50}, {300, 300});
  h.Step();
  auto items = ItemsOf(Frame().overlay, inner);
  ASSERT_EQ(items.size(), 1u);
  Box2 box = Bounds2(Frame(), *items[0]);
  ExpectNear2(box.lo, {150, 150});
  ExpectNear2(box.hi, {300, 300});
  // Texture coordinates are cut with the geometry.
  for (uint32_t i = items[0]->firstIndex; i < items[0]->firstIndex + items[0]->indexCount; ++i) {
    // The uv still runs over the uncut width of 300, so the cut edge at x = 300 has u = (300 -
    // 150) / 300 = 0.5. A u of 1 there would mean the picture had been squeezed instead of cut.
    const RenderVertex& v = Frame().vertices[Frame().indices[i]];
    EXPECT_NEAR(v.uv.x, (v.position.x - 150) / 300, 1e-4f);
  }
  // A Mask hides its own graphic when asked and clips the same way.
  view->gameObject()->GetComponent<RectMask2D>()->set_enabled(false);
  // The RectMask2D is off by now, so the cut at 300 checked below can come only from the Mask.
  // This image is the graphic the Mask hides, while the child inside it must still be drawn.
  Image* frame = view->gameObject()->AddComponent<Image>();
  view->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  h.Step();
  EXPECT_TRUE(ItemsOf(Frame().overlay, frame).empty());
  items = ItemsOf(Frame().overlay, inner);
  ASSERT_EQ(items.size(), 1u);
  ExpectNear2(Bounds2(Frame(), *items[0]).hi, {300, 300});
}

TEST_F(UIScene, CameraCanvasesSortWithTheWorldAtTheirPlaneDistance) {
  auto* camGo = GameObject::Create("cam");
  camGo->transform()->set_position({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = true;
  auto sprite = SolidSprite(4, 4);
  auto addSprite = [&](const char* name, float z) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position({0, 0, z});
    go->AddComponent<SpriteRenderer>()->set_sprite(sprite);
  };
  addSprite("far", 0);
  addSprite("near", -8);
  Canvas* canvas = MakeCanvas();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  // The camera stands at z = -10, so a distance of 5 puts the canvas at z = -5. Drawing runs from
  // back to front: the far sprite is 10 away, the canvas 5 and the near sprite 2.
  canvas->planeDistance = 5;
  Image* bg = Fill("bg", canvas)->gameObject()->AddComponent<Image>();
  Image* fg = ImageAt("fg", canvas, {0, 0}, {10, 10});
  h.Step();
  const CameraPass* pass = Frame().PassFor(cam);
  ASSERT_NE(pass, nullptr);
  std::vector<std::string> order;
  // Sprite items carry a renderer and canvas items an owner, so each is named by whichever it has.
  // Anything unexpected becomes "?" and fails the comparison.
  for (auto& d : pass->items)
    order.push_back(d.renderer ? d.renderer->gameObject()->name() : d.owner == bg ? "bg" : d.owner == fg ? "fg" : "?");
  EXPECT_EQ(order, (std::vector<std::string>{"far", "bg", "fg", "near"}));
  // A canvas given to a camera goes into that camera's pass and must not be drawn a second time as
  // an overlay.
  EXPECT_TRUE(Frame().overlay.empty());
  // The canvas fills the camera's view: its corners are the screen's.
  auto items = ItemsOf(pass->items, bg);
  ASSERT_EQ(items.size(), 1u);
  Box2 box = Bounds2(Frame(), *items[0]);
  // Bounds2 drops the depth, so the plane's z of -5 is put back before projecting the corners to
  // the screen.
  ExpectNear2(Vector2(cam->WorldToScreenPoint(Vector3(box.lo, -5))), {0, 0}, 0.05f);
  ExpectNear2(Vector2(cam->WorldToScreenPoint(Vector3(box.hi, -5))), {800, 600}, 0.05f);
}

TEST_F(UIScene, ImageTypesMakeTheirGeometry) {
  Canvas* canvas = MakeCanvas();
  // From here PopulateMesh is called directly, without stepping a frame, so the coordinates are
  // the image's own, from {0, 0} to {200, 100}.
  Image* img = ImageAt("img", canvas, {0, 0}, {200, 100});
  auto tex = Texture2D::Create(30, 30);
  img->sprite = Sprite::Create(tex, {0, 0, 30, 30}, {0.5f, 0.5f}, 100);
  UIMesh m;

  img->type = Image::Type::Sliced;
  // Borders of 10 cut the rectangle into three columns and three rows, so nine quads of six
  // indices. The borders keep their size while the middle stretches: x falls at 0, 10, 190 and
  // 200, and u at 0, 1/3, 2/3 and 1 of the 30 pixel texture.
  img->spriteBorder = {10, 10, 10, 10};
  img->PopulateMesh(m);
  EXPECT_EQ(m.indices.size(), 9u * 6);
  // The sets fold together the edges that neighbouring quads share. This compares floats exactly,
  // so shared edges must be computed to identical values.
  std::set<float> xs, us;
  for (auto& v : m.vertices) {
    xs.insert(v.position.x);
    us.insert(v.uv.x);
  }
  EXPECT_EQ(xs, (std::set<float>{0, 10, 190, 200}));
  EXPECT_EQ(us.size(), 4u);
  EXPECT_NEAR(*std::next(us.begin()), 10.0f / 30, 1e-6f);
  img->fillCenter = false;
  // The mesh is reused, so it is emptied before each further call and the checks see one shape
  // only.
  m.Clear();
  img->PopulateMesh(m);
  EXPECT_EQ(m.indices.size(), 8u * 6);

  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = Image::Right;
  // Filling from the right keeps the right-hand quarter: the left edge moves to 200 * (1 - 0.25) =
  // 150 and its u to 0.75, so the texture is cut and not shrunk.
  img->set_fillAmount(0.25f);
  m.Clear();
  img->PopulateMesh(m);
  ASSERT_EQ(m.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(m.vertices[0].position.x, 150);
  EXPECT_FLOAT_EQ(m.vertices[0].uv.x, 0.75f);
  // The setter clamps, so an amount above 1 reads back as 1.
  img->set_fillAmount(1.5f);
  EXPECT_EQ(img->fillAmount(), 1.0f);

  img->fillMethod = Image::FillMethod::Radial360;
  // The sweep starts at an edge midpoint. 0.25 is 90 degrees and ends on the next midpoint; 0.625
  // is 225 degrees and ends on a corner, covering five of eight equal triangles. Amounts between
  // those points differ a little: 0.1 is 36 degrees, which covers tan(36) / 8, about 0.091 of the
  // area, hence the wider tolerance.
  for (float f : {0.1f, 0.25f, 0.625f, 0.9f}) {
    for (int origin = 0; origin < 4; ++origin) {
      SCOPED_TRACE(testing::Message() << f << " from " << origin);
      img->set_fillAmount(f);
      img->fillOrigin = origin;
      m.Clear();
      img->PopulateMesh(m);
      // Fractions of the square's angle are fractions of the area when they end on a corner or
      // edge midpoint; check those, and that the others stay between their neighbours.
      float area = Area(m) / (200 * 100);
      if (f == 0.25f || f == 0.625f)
        EXPECT_NEAR(area, f, 1e-4f);
      else
        EXPECT_NEAR(area, f, 0.05f);
    }
  }
  // Clockwise from the bottom, a quarter covers the lower-left quadrant.
  img->fillOrigin = Image::Origin360Bottom;
  img->set_fillAmount(0.25f);
  m.Clear();
  img->PopulateMesh(m);
  // The centre is at {100, 50}. The small slack allows for rounding where the sweep ends.
  for (auto& v : m.vertices) {
    EXPECT_LE(v.position.x, 100.0f + 1e-3f);
    EXPECT_LE(v.position.y, 50.0f + 1e-3f);
  }

  img->type = Image::Type::Simple;
  // A square sprite in a 200 by 100 rectangle is limited by the height, so it shrinks to 100 by
  // 100, here against the lower-left corner.
  img->preserveAspect = true;
  m.Clear();
  img->PopulateMesh(m);
  Box2 b;
  for (auto& v : m.vertices) {
    b.lo = glm::min(b.lo, Vector2(v.position));
    b.hi = glm::max(b.hi, Vector2(v.position));
  }
  ExpectNear2(b.lo, {0, 0});
  ExpectNear2(b.hi, {100, 100});
}

TEST_F(UIScene, RawImagesShowTheirTextureThroughTheUvRect) {
  Canvas* canvas = MakeCanvas();
  auto rt = RenderTexture::Create(64, 32);
  auto* raw = Fill("video", canvas)->gameObject()->AddComponent<RawImage>();
  raw->texture = rt;
  // The rectangle is x, y, width, height: starting at 0.5 with a width of 0.5 shows the right
  // half, so u runs from 0.5 to 1.
  raw->uvRect = {0.5f, 0, 0.5f, 1};
  h.Step();
  auto items = ItemsOf(Frame().overlay, raw);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->texture, rt.get());
  // The two start at opposite ends of the range, so the first vertex read replaces them.
  float umin = 1, umax = 0;
  for (uint32_t i = items[0]->firstIndex; i < items[0]->firstIndex + items[0]->indexCount; ++i) {
    umin = std::min(umin, Frame().vertices[Frame().indices[i]].uv.x);
    umax = std::max(umax, Frame().vertices[Frame().indices[i]].uv.x);
  }
  EXPECT_FLOAT_EQ(umin, 0.5f);
  EXPECT_FLOAT_EQ(umax, 1.0f);
}

TEST_F(UIScene, NestedCanvasesDrawInlineUnlessTheySortOnTheirOwn) {
  Canvas* a = MakeCanvas("a", 0);
  Canvas* b = MakeCanvas("b", 3);
  auto* inlineGo = Fill("inline", a)->gameObject();
  // Without overrideSorting this canvas keeps its place among a's children, so inl is drawn before
  // late.
  inlineGo->AddComponent<Canvas>();
  Image* inl = ImageAt("inl", inlineGo->GetComponent<RectTransform>(), {0, 0}, {10, 10});
  auto* nestedGo = Fill("nested", a)->gameObject();
  auto* nested = nestedGo->AddComponent<Canvas>();
  nested->overrideSorting = true;
  // Order 5 lifts n above canvas b at 3, although n sits under a, whose order is 0, and was made
  // before late.
  nested->set_sortingOrder(5);
  nestedGo->AddComponent<GraphicRaycaster>();
  Image* n = ImageAt("n", nestedGo->GetComponent<RectTransform>(), {0, 0}, {100, 100});
  Image* late = ImageAt("late", a, {0, 0}, {10, 10});
  Image* bi = ImageAt("b-image", b, {0, 0}, {100, 100});
  auto* hiddenGo = Fill("hidden", a)->gameObject();
  Image* hid = ImageAt("hid", hiddenGo->GetComponent<RectTransform>(), {0, 0}, {10, 10});
  // A disabled canvas takes its graphics out of drawing: hid is absent from the order below and
  // its depth reads -1.
  hiddenGo->AddComponent<Canvas>()->set_enabled(false);
  h.Step();
  std::vector<const Object*> order;
  for (auto& d : Frame().overlay) order.push_back(d.owner);
  EXPECT_EQ(order, (std::vector<const Object*>{inl, late, bi, n}));
  EXPECT_EQ(nested->rootCanvas(), a);
  EXPECT_EQ(inlineGo->GetComponent<Canvas>()->sortingOrder(), 0);
  EXPECT_EQ(n->canvas(), nested);
  EXPECT_EQ(hid->depth(), -1);
  EXPECT_EQ(TopHit({50, 50}), n->gameObject());
  // Order 1 falls below b's 3, so the same point now hits b's image. The test takes no step in
  // between, so hit testing has to honour the new order at once.
  nested->set_sortingOrder(1);
  EXPECT_EQ(TopHit({50, 50}), bi->gameObject());
}

// Layout and geometry are kept between frames while nothing they read changes; each of these
// changes comes after a few still frames and must show in the next frame.
class KeptUI : public UIScene {
 protected:
  Box2 BoxOf(const Graphic* g) {
    auto items = ItemsOf(Frame().overlay, g);
    // A non-fatal check, because fatal assertions need a function returning void. If nothing was
    // drawn the inverted box is returned, so the caller's comparison fails without reading a
    // missing item.
    EXPECT_EQ(items.size(), 1u);
    return items.empty() ? Box2{} : Bounds2(Frame(), *items[0]);
  }
};

TEST_F(KeptUI, ATextChangedInALayoutGroupMovesTheRowsBelowIt) {
  Canvas* canvas = MakeCanvas();
  auto* column = Box("column", canvas, {0, 1}, {0, 0}, {300, 400}, {0, 1});
  auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  // With no spare height shared out, each row takes just its preferred height, so a taller title
  // pushes the next row down by the whole difference.
  v->childForceExpandHeight = false;
  v->childControlHeight = true;
  auto* title = RectTransform::Create("title", column->transform())->gameObject()->AddComponent<Text>();
  title->fontSize = 20;
  title->text = "One line";
  Image* below = RectTransform::Create("below", column->transform())->gameObject()->AddComponent<Image>();
  below->gameObject()->AddComponent<LayoutElement>()->set_preferredHeight(30);
  h.Step(3);
  float before = BoxOf(below).hi.y;
  title->text = "One line\nand a second\nand a third";
  h.Step();
  float after = BoxOf(below).hi.y;
  // Y grows upwards, so moving down means a smaller value. Two more lines at font size 20 must
  // shift the row by more than 20.
  EXPECT_LT(after, before - 20);
  // A layout element's setting changed by a plain setter is seen too.
  below->GetComponent<LayoutElement>()->set_preferredHeight(60);
  h.Step();
  EXPECT_NEAR(BoxOf(below).hi.y - BoxOf(below).lo.y, 60, 1e-3f);
}

TEST_F(KeptUI, ACanvasActivatedAfterBeingInactiveDrawsWhereItsRectsAreNow) {
  Canvas* canvas = MakeCanvas();
  Image* img = ImageAt("img", canvas, {10, 10}, {20, 20});
  h.Step(2);
  canvas->gameObject()->SetActive(false);
  h.Step();
  EXPECT_TRUE(ItemsOf(Frame().overlay, img).empty());
  // Changed while off.
  img->rectTransform()->set_anchoredPosition({100, 50});
  img->rectTransform()->set_sizeDelta({40, 40});
  img->color = Color(0, 1, 0, 1);
  Screen::SetResolution(1000, 700);
  // Frames pass while the canvas is still off. They must not use up the record of the changes, or
  // the canvas would come back with its old geometry.
  h.Step(2);
  canvas->gameObject()->SetActive(true);
  h.Step();
  Box2 b = BoxOf(img);
  ExpectNear2(b.lo, {100, 50});
  ExpectNear2(b.hi, {140, 90});
  auto items = ItemsOf(Frame().overlay, img);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(Frame().vertices[Frame().indices[items[0]->firstIndex]].color.g, 1.0f);
  // The resolution also changed while the canvas was inactive, so its own rectangle has to catch
  // up in the first active frame.
  EXPECT_NEAR(canvas->rectTransform()->rect().width, 1000, 1e-3f);
}

TEST_F(KeptUI, ReparentingUnderAMovedPanelDrawsAtTheNewPlace) {
  Canvas* canvas = MakeCanvas();
  auto* panel = Box("panel", canvas, {0, 0}, {0, 0}, {200, 200}, {0, 0});
  Image* img = ImageAt("img", canvas, {10, 10}, {20, 20});
  h.Step(2);
  // The panel moves (its drawn geometry was kept), then the image goes under it keeping its
  // local values.
  panel->transform()->set_localPosition(panel->transform()->localPosition() + Vector3(300, 100, 0));
  h.Step();
  // Passing false keeps the local values instead of the place on screen: the image's {10, 10} is
  // now counted from the panel at {300, 100}, giving {310, 110}.
  img->transform()->SetParent(panel->transform(), false);
  h.Step();
  Box2 b = BoxOf(img);
  ExpectNear2(b.lo, {310, 110});
  // The panel moves again: the child follows in the next frame.
  panel->transform()->set_localPosition(panel->transform()->localPosition() + Vector3(0, 50, 0));
  h.Step();
  ExpectNear2(BoxOf(img).lo, {310, 160});
}

TEST_F(KeptUI, LookChangesOfKeptGraphicsShowInTheNextFrame) {
  Canvas* canvas = MakeCanvas();
  auto* holder = Fill("holder", canvas);
  Image* img = ImageAt("img", holder, {0, 0}, {100, 100});
  h.Step(3);
  // Looks the item up anew on each call, as every step may move it within the frame. It reads the
  // colour of the first vertex drawn, or a default colour if the image has no item.
  auto firstColour = [&] {
    auto items = ItemsOf(Frame().overlay, img);
    return items.empty() ? Color() : Frame().vertices[Frame().indices[items[0]->firstIndex]].color;
  };
  img->color = Color(1, 0, 0, 1);
  h.Step();
  EXPECT_EQ(firstColour().g, 0.0f);
  // The tint multiplies the image's own colour when drawn, so red becomes 1 * 0.5. The colour set
  // above is still in force.
  img->SetTintColor(Color(0.5f, 0.5f, 0.5f, 1));
  h.Step();
  EXPECT_NEAR(firstColour().r, 0.5f, 1e-5f);
  // The group is added above an image whose geometry is already kept, so a new component on a
  // parent must reach it as well as a later change of alpha.
  holder->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.25f;
  h.Step();
  EXPECT_NEAR(firstColour().a, 0.25f, 1e-5f);
  holder->GetComponent<CanvasGroup>()->alpha = 0.5f;
  h.Step();
  EXPECT_NEAR(firstColour().a, 0.5f, 1e-5f);
  // A filled image's amount, and a sprite swapped in.
  img->type = Image::Type::Filled;
  img->set_fillAmount(0.5f);
  h.Step();
  EXPECT_NEAR(BoxOf(img).hi.x - BoxOf(img).lo.x, 50, 1e-3f);
  auto sprite = SolidSprite(8, 8);
  img->sprite = sprite;
  h.Step();
  auto items = ItemsOf(Frame().overlay, img);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->texture, sprite->texture().get());
}

TEST_F(KeptUI, KeptTextsFollowTheAtlasWhenAnotherTextGrowsIt) {
  Canvas* canvas = MakeCanvas();
  auto make = [&](const std::string& name, const std::string& s, Vector2 at) {
    auto* t = Box(name, canvas, {0, 0}, at, {700, 60}, {0, 0})->gameObject()->AddComponent<Text>();
    t->fontSize = 30;
    t->text = s;
    return t;
  };
  Text* kept = make("kept", "abc", {0, 0});
  // The text must have been drawn and kept before the atlas grows, because the uvs it holds were
  // worked out for the smaller atlas.
  h.Step(2);
  // Gathers the uvs in index order, so comparing two texts compares them corner by corner, glyph
  // by glyph.
  auto uvs = [&](const Text* t) {
    std::vector<Vector2> out;
    for (auto* d : ItemsOf(Frame().overlay, t))
      for (uint32_t i = d->firstIndex; i < d->firstIndex + d->indexCount; ++i)
        out.push_back(Frame().vertices[Frame().indices[i]].uv);
    return out;
  };
  // Many new glyphs at several sizes: enough to make the atlas grow.
  for (int i = 0; i < 12; ++i) {
    Text* t = make("t" + std::to_string(i), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", {0, 60.0f + 40 * i});
    // Sizes run from 31 to 75 in steps of 4. Each size needs its own 36 glyphs, none shared with
    // the kept text at 30.
    t->fontSize = 31 + 4 * i;
    // Overflow in both directions stops the box from wrapping or dropping characters, so the
    // larger sizes still ask for all their glyphs.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->verticalOverflow = VerticalWrapMode::Overflow;
  }
  // Drawn in the same frame after them: what the kept text would draw if made afresh now.
  Text* fresh = make("fresh", "abc", {0, 0});
  int atlasHeight = kept->activeFont()->atlas()->height();
  h.Step();
  EXPECT_GT(kept->activeFont()->atlas()->height(), atlasHeight);  // the case this is about
  // Two empty lists would compare equal, so the kept text must first be shown to draw something.
  ASSERT_FALSE(uvs(kept).empty());
  EXPECT_EQ(uvs(kept), uvs(fresh));
}

TEST_F(KeptUI, ShapeChangesOfKeptCanvasesShowInTheNextFrame) {
  Canvas* canvas = MakeCanvas();
  auto* panel = Box("panel", canvas, {0, 0}, {0, 0}, {200, 100}, {0, 0});
  Image* back = Fill("back", panel)->gameObject()->AddComponent<Image>();
  Image* dot = ImageAt("dot", panel, {10, 10}, {20, 20});
  auto* nestedGo = Fill("nested", panel)->gameObject();
  auto* nested = nestedGo->AddComponent<Canvas>();
  // The order has no effect yet, since overrideSorting is off and the canvas draws in its place in
  // the hierarchy.
  nested->set_sortingOrder(3);
  Image* top = ImageAt("top", nestedGo->GetComponent<RectTransform>(), {0, 0}, {5, 5});
  h.Step(3);
  auto drawnOrder = [&] {
    std::vector<const Object*> order;
    for (auto& d : Frame().overlay) order.push_back(d.owner);
    return order;
  };
  EXPECT_EQ(drawnOrder(), (std::vector<const Object*>{back, dot, top}));
  // The parent grows: the stretched child follows.
  panel->set_sizeDelta({300, 150});
  h.Step();
  ExpectNear2(BoxOf(back).hi, {300, 150});
  // Switched off and on again.
  dot->set_enabled(false);
  h.Step();
  EXPECT_TRUE(ItemsOf(Frame().overlay, dot).empty());
  EXPECT_EQ(dot->depth(), -1);
  dot->set_enabled(true);
  h.Step();
  ExpectNear2(BoxOf(dot).lo, {10, 10});
  // A group fades everything out, then back in.
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  // A step with the group at its starting alpha separates adding it from fading it, so the next
  // frame tests the alpha change alone.
  h.Step();
  group->alpha = 0;
  h.Step();
  EXPECT_TRUE(Frame().overlay.empty());
  group->alpha = 1;
  h.Step();
  EXPECT_EQ(drawnOrder(), (std::vector<const Object*>{back, dot, top}));
  // The nested canvas starts sorting on its own (after the others), then stops.
  nested->overrideSorting = true;
  h.Step();
  EXPECT_EQ(drawnOrder(), (std::vector<const Object*>{back, dot, top}));
  // Order 3 left top where it already was, so that step could not show that sorting took effect.
  // At -1 it must move in front of the others in the list.
  nested->set_sortingOrder(-1);
  h.Step();
  EXPECT_EQ(drawnOrder(), (std::vector<const Object*>{top, back, dot}));
  // The order stays at -1 but is ignored again, which returns top to its hierarchy place.
  nested->overrideSorting = false;
  h.Step();
  EXPECT_EQ(drawnOrder(), (std::vector<const Object*>{back, dot, top}));
  // A mask on the backing hides its own graphic when told to.
  auto* mask = back->gameObject()->AddComponent<Mask>();
  // The mask first settles with its graphic showing, so that turning showMaskGraphic off is a
  // change to kept geometry.
  h.Step(2);
  EXPECT_EQ(ItemsOf(Frame().overlay, back).size(), 1u);
  mask->showMaskGraphic = false;
  h.Step();
  EXPECT_TRUE(ItemsOf(Frame().overlay, back).empty());
  ExpectNear2(BoxOf(dot).lo, {10, 10});
}

TEST_F(KeptUI, ATextInANestedRowMovesWhatTheOuterColumnPlacesAndNothingElse) {
  Canvas* canvas = MakeCanvas();
  auto column = [&](const std::string& name, float x) {
    auto* c = Box(name, canvas, {0, 1}, {x, 0}, {300, 500}, {0, 1});
    auto* v = c->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    return c;
  };
  // Puts the text two layout groups deep: its new height has to pass through the row to the column
  // before the image below can move.
  auto rowWithText = [&](RectTransform* parent) {
    auto* row = RectTransform::Create("row", parent->transform());
    auto* hg = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    hg->childForceExpandWidth = false;
    hg->childForceExpandHeight = false;
    auto* t = RectTransform::Create("text", row->transform())->gameObject()->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "One";
    return t;
  };
  auto below = [&](RectTransform* parent) {
    Image* img = RectTransform::Create("below", parent->transform())->gameObject()->AddComponent<Image>();
    img->gameObject()->AddComponent<LayoutElement>()->set_preferredHeight(30);
    return img;
  };
  auto* left = column("left", 0);
  Text* leftText = rowWithText(left);
  Image* leftBelow = below(left);
  auto* right = column("right", 400);
  Text* rightText = rowWithText(right);
  Image* rightBelow = below(right);
  h.Step(3);
  Box2 leftBefore = BoxOf(leftBelow), rightBefore = BoxOf(rightBelow);
  leftText->text = "One\ntwo\nthree";
  h.Step();
  EXPECT_LT(BoxOf(leftBelow).hi.y, leftBefore.hi.y - 20);
  // The right column's text has not changed yet, so its image must stay exactly where it was.
  ExpectNear2(BoxOf(rightBelow).lo, rightBefore.lo);
  ExpectNear2(BoxOf(rightBelow).hi, rightBefore.hi);
  // The other column's text: its own rows move the same way.
  rightText->text = "One\ntwo\nthree";
  h.Step();
  // Both columns now hold the same text and start at the same top, so their lower images must line
  // up.
  EXPECT_NEAR(BoxOf(rightBelow).hi.y, BoxOf(leftBelow).hi.y, 1e-3f);
  // Its row gives the text the width it asks for.
  float width = leftText->rectTransform()->rect().width;
  leftText->text = "One longer line";
  h.Step();
  EXPECT_GT(leftText->rectTransform()->rect().width, width + 50);
}

TEST_F(KeptUI, AnImageInARowTakesTheSizeOfASpriteSwappedIn) {
  Canvas* canvas = MakeCanvas();
  auto* bar = Box("bar", canvas, {0, 0}, {0, 0}, {600, 100}, {0, 0});
  auto* row = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // Leftover width is not shared out, so the icon's width comes from its sprite alone and the next
  // image starts where the icon ends. The bar, 600 wide, has room for both sizes tried.
  row->childForceExpandWidth = false;
  Image* icon = RectTransform::Create("icon", bar->transform())->gameObject()->AddComponent<Image>();
  icon->sprite = SolidSprite(40, 40);
  Image* after = RectTransform::Create("after", bar->transform())->gameObject()->AddComponent<Image>();
  after->gameObject()->AddComponent<LayoutElement>()->set_preferredWidth(10);
  h.Step(3);
  EXPECT_NEAR(BoxOf(after).lo.x, 40, 1e-3f);
  icon->sprite = SolidSprite(120, 40);
  h.Step();
  EXPECT_NEAR(BoxOf(icon).hi.x, 120, 1e-3f);
  EXPECT_NEAR(BoxOf(after).lo.x, 120, 1e-3f);
}

TEST_F(KeptUI, ATextChangingEveryFrameLeavesTheOtherGraphicsWhereTheyAre) {
  Canvas* canvas = MakeCanvas();
  std::vector<Image*> images;
  for (int i = 0; i < 4; ++i) images.push_back(ImageAt("img" + std::to_string(i), canvas, {100.0f * i, 0}, {50, 50}));
  auto* t = Box("text", canvas, {0, 0}, {0, 200}, {400, 60}, {0, 0})->gameObject()->AddComponent<Text>();
  t->fontSize = 30;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  // Added after the text, so it follows the text in draw order. Its geometry is the first to go
  // wrong if a change in glyph count shifts what comes later.
  images.push_back(ImageAt("last", canvas, {500, 0}, {50, 50}));
  h.Step(3);
  // Each visible character is one quad of six indices. An empty text has no items, so the count is
  // 0.
  auto glyphs = [&] {
    size_t n = 0;
    for (auto* d : ItemsOf(Frame().overlay, t)) n += d->indexCount / 6;
    return n;
  };
  auto expectImagesInPlace = [&](const std::string& text) {
    SCOPED_TRACE(text);
    for (int i = 0; i < 4; ++i) ExpectNear2(BoxOf(images[static_cast<size_t>(i)]).lo, {100.0f * i, 0});
    ExpectNear2(BoxOf(images[4]).lo, {500, 0});
    // BoxOf expects exactly one item, so this helper may be called only while the text draws
    // something.
    Box2 b = BoxOf(t);
    EXPECT_GE(b.lo.y, 200 - 1e-3f);
    EXPECT_LE(b.hi.y, 260 + 1e-3f);
  };
  // Same length (kept geometry written over in place), longer, shorter, empty and back.
  for (const std::string& text : std::vector<std::string>{"12", "34", "56789", "0", "", "77"}) {
    t->text = text;
    h.Step();
    // A space has no quad, so only the other characters count.
    size_t visible = 0;
    for (char c : text) visible += c != ' ';
    EXPECT_EQ(glyphs(), visible) << text;
    // An empty text has no item for BoxOf to find, so the placement check is skipped for it.
    if (!text.empty()) expectImagesInPlace(text);
  }
  // Sprites drawn by a camera first: the canvas's geometry lands further on in the frame.
  auto* camGo = GameObject::Create("cam");
  camGo->transform()->set_position({0, 0, -10});
  camGo->AddComponent<Camera>()->orthographic = true;
  auto* sprite = GameObject::Create("sprite");
  sprite->AddComponent<SpriteRenderer>()->set_sprite(SolidSprite(4, 4));
  // Nothing on the canvas itself changed here; only its offset in the shared vertex and index
  // arrays did, so kept indices must be rebased to the new start.
  h.Step();
  expectImagesInPlace("after sprites");
  // The sprite leaves the view (so the canvas's geometry starts earlier), and the text changes.
  sprite->transform()->set_position({1000, 0, 0});
  h.Step();
  expectImagesInPlace("sprite away");
  // The text changes only after a frame in which the canvas's start had already moved, so writing
  // over kept geometry must use the new offset.
  t->text = "88";
  h.Step();
  expectImagesInPlace("sprite away, text changed");
  EXPECT_EQ(glyphs(), 2u);
  sprite->transform()->set_position({0, 0, 0});
  h.Step();
  expectImagesInPlace("sprite back");
}

}  // namespace
}  // namespace uitest
