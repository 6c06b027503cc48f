// Figures traced on a screen-overlay canvas: a UI picture revealed through the mask, a UI brush
// with its rectangle's hit box, and the canvas set-up helpers.
#include <gtest/gtest.h>

#include "drawing/curve_tracing/TraceCanvasScaler.h"
#include "drawing/curve_tracing/TraceHelpers.h"
#include "engine/ui/graphic.h"
#include "trace_fixture.h"

using namespace tracetest;

namespace {

// A 1280x720 overlay canvas (world units are pixels) with a 400x100 picture at the centre, a
// 40x40 brush and a figure on the canvas whose segments are in pixels.
struct UITraceScene {
  // Declared before the pointer, which is built from it: members are initialised in the order of
  // their declaration.
  engine::test::Harness h;
  engine::test::Pointer pointer{h};
  engine::RectTransform* picture = nullptr;
  engine::RectTransform* brush = nullptr;
  GeometryContainer* container = nullptr;
  TracePainter* painter = nullptr;
  TraceInput* input = nullptr;
  int starts = 0, allFinished = 0;

  // Sets the resolution before the canvas exists, so that its centre falls on (640, 360) as Px()
  // assumes. The canvas keeps its default render mode, which the first test confirms to be the
  // overlay one.
  UITraceScene() {
    engine::Screen::SetResolution(1280, 720);
    auto* camObj = engine::GameObject::Create("Main Camera");
    camObj->set_tag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // Half the view's height: 7.2 units over 720 pixels make 100 pixels per unit, the ratio the
    // scaler test expects.
    cam->orthographicSize = 3.6f;
    auto* canvasRt = engine::RectTransform::Create("Canvas");
    canvasRt->gameObject()->AddComponent<engine::Canvas>();
    picture = Rect("Picture", canvasRt->transform(), {400, 100});
    // The texture is as large as its rectangle, so one picture pixel covers one screen pixel and
    // mask columns follow directly from Px() offsets.
    picture->gameObject()->AddComponent<engine::Image>()->sprite =
        engine::Sprite::Create(WhiteTexture(400, 100), {0, 0, 400, 100});
    brush = Rect("Brush", canvasRt->transform(), {40, 40});
    brush->gameObject()->AddComponent<engine::Image>();
    auto* figure = engine::GameObject::Create("Figure", canvasRt->transform());
    container = figure->AddComponent<GeometryContainer>();
    h.Step();
  }

  static engine::RectTransform* Rect(const char* name, engine::Transform* parent, Vector2 size) {
    auto* rt = engine::RectTransform::Create(name, parent);
    rt->set_sizeDelta(size);
    return rt;
  }

  // Tests add their segments before this call. MakeTrace hands back the painter through its last
  // argument. The listeners are attached before the object is activated, so events of its first
  // frame are counted too.
  void Begin() {
    input = MakeTrace(picture->transform(), brush->transform(), container, painter);
    input->OnGeometryStart.AddListener([this](Geometry*) { ++starts; });
    input->OnAllGeometryFinish.AddListener([this](Geometry*) { ++allFinished; });
    input->gameObject()->SetActive(true);
    h.Step();
  }

  // Screen pixels of the canvas (its centre is the screen's).
  static Vector2 Px(float x, float y) { return {640 + x, 360 + y}; }
  Vector3 Brush() const { return brush->transform()->position(); }
  // Reads the first byte of a pixel. With a mask 400 wide and one byte per pixel, (300, 50) is
  // byte 50 * 400 + 300 = 20300.
  int Mask(int x, int y) const {
    const auto& rt = painter->RenderTexture;
    return rt->data()[(static_cast<size_t>(y) * rt->width() + x) * rt->bytesPerPixel()];
  }
};

TEST(TraceOnACanvas, AUIPictureIsTracedInScreenPixelsAndRevealedThroughTheMask) {
  UITraceScene s;
  // The picture's left edge is 200 pixels left of the centre, so the line from -150 to 150 covers
  // picture pixels 50 to 350.
  AddSegment<Line>(s.container, {-150, 0, 0}, {150, 0, 0});
  s.Begin();
  EXPECT_TRUE(s.painter->IsCanvasOverlay());
  EXPECT_EQ(s.painter->BrushRectTransform(), s.brush);
  EXPECT_EQ(s.painter->ImageSize(), Vector2(400, 100));
  auto* image = s.picture->GetComponent<engine::Image>();
  ASSERT_EQ(image->material(), s.painter->traceBrushData().Mask) << "the picture draws through the mask";
  EXPECT_EQ(image->material()->GetTexture(TraceBrush::MaskTexProperty), s.painter->RenderTexture);
  ExpectAt(s.Brush(), UITraceScene::Px(-150, 0), 0.5f);

  s.pointer.Press(UITraceScene::Px(-150, 0));
  EXPECT_EQ(s.starts, 1);
  // Five pixels off the line on purpose: the finger need not be exactly on the figure for the
  // brush to advance along it.
  s.pointer.Move(UITraceScene::Px(-50, 5));
  s.pointer.Move(UITraceScene::Px(0, 0));
  ExpectAt(s.Brush(), UITraceScene::Px(0, 0), 0.5f);
  s.h.Step();
  // Picture pixels 50 .. 200 of the middle row are revealed, the rest of the row is not.
  int revealed = 0;
  for (int x = 50; x < 200; ++x) revealed += s.Mask(x, 50) > 0;
  EXPECT_EQ(revealed, 150);
  // Column 300 lies on the line but 100 pixels ahead of the brush. The next check takes a traced
  // column 40 rows off the middle, so together they show that the trail is limited both in length
  // and in width.
  EXPECT_EQ(s.Mask(300, 50), 0);
  EXPECT_EQ(s.Mask(100, 90), 0);

  // Past the end at 150, where the nearest point of the line is its end, so the figure completes.
  s.pointer.Move(UITraceScene::Px(200, 0));
  EXPECT_EQ(s.allFinished, 1);
}

struct EdgeCase {
  const char* name;
  Vector2 offset;  // from the brush's centre, screen pixels
  bool hit;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct. It has to stay in the namespace of EdgeCase.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class UIBrushEdges : public ::testing::TestWithParam<EdgeCase> {};

// A UI brush's box keeps its lower edges and leaves out its upper ones.
TEST_P(UIBrushEdges, APressOnTheEdgeOfTheBrushRectangle) {
  UITraceScene s;
  AddSegment<Line>(s.container, {-150, 0, 0}, {150, 0, 0});
  s.Begin();
  // Begin() has put the 40x40 brush on the line's first point, so its edges are 20 pixels from
  // here. An x offset of -20 hits, 19.5 still hits and 20 misses.
  Vector2 at = UITraceScene::Px(-150, 0) + GetParam().offset;
  s.pointer.Press(at);
  EXPECT_EQ(s.starts, GetParam().hit ? 1 : 0);
  EXPECT_EQ(s.input->DragStarted(), GetParam().hit);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Box, UIBrushEdges,
                         ::testing::Values(EdgeCase{"Centre", {0, 0}, true}, EdgeCase{"LeftEdge", {-20, 0}, true},
                                           EdgeCase{"BottomEdge", {0, -20}, true},
                                           EdgeCase{"RightEdge", {20, 0}, false}, EdgeCase{"TopEdge", {0, 20}, false},
                                           EdgeCase{"JustInsideRight", {19.5f, 0}, true},
                                           EdgeCase{"OutsideLeft", {-20.5f, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TraceOnACanvas, TheScalerLaysTheFigureOutInCanvasPixels) {
  UITraceScene s;
  AddSegment<Line>(s.container, {-1.5f, 0, 0}, {1.5f, 0, 0});
  auto* scaler = s.container->gameObject()->AddComponent<TraceCanvasScaler>();
  scaler->Canvas = s.picture->GetComponentInParent<engine::Canvas>();
  scaler->Container = s.container;
  s.Begin();
  // The input does not exist until Begin() has made it, so it is assigned late, and a further
  // frame runs before the points are read.
  scaler->Input = s.input;
  s.h.Step();
  ASSERT_FALSE(s.container->SegmentsData.empty());
  // 1.5 units at 100 pixels per unit.
  ExpectAt(s.container->SegmentsData[0].Points.back(), UITraceScene::Px(150, 0), 0.5f);
}

TEST(TraceHelpers, TheCanvasGetsTheMainCameraAndPointersGetAnEventSystem) {
  engine::test::Harness h;
  auto* camObj = engine::GameObject::Create("Main Camera");
  camObj->set_tag("MainCamera");
  auto* cam = camObj->AddComponent<engine::Camera>();

  auto* canvasGo = engine::GameObject::Create("Canvas");
  // Kept inactive while it is put together, so that both helpers and the render mode are in place
  // when the object wakes up.
  canvasGo->SetActive(false);
  auto* canvas = canvasGo->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvasGo->AddComponent<TraceCanvasHelper>();
  // Null at this point, so the event system found after activation must come from the helper.
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
  auto* helper = canvasGo->AddComponent<EventSystemHelper>();
  canvasGo->SetActive(true);
  EXPECT_EQ(canvas->worldCamera.get(), cam);
  ASSERT_TRUE(helper->eventSystem);
  EXPECT_EQ(engine::EventSystem::current(), helper->eventSystem.get());

  // A canvas that has its camera keeps it; a scene's event system is used, not doubled.
  auto* other = engine::GameObject::Create("Other Camera")->AddComponent<engine::Camera>();
  auto* second = engine::GameObject::Create("Second");
  second->SetActive(false);
  auto* secondCanvas = second->AddComponent<engine::Canvas>();
  // Set before activation, so the helper meets a canvas that already has a camera, and one that is
  // not the main camera.
  secondCanvas->worldCamera = other;
  second->AddComponent<TraceCanvasHelper>();
  auto* secondHelper = second->AddComponent<EventSystemHelper>();
  second->SetActive(true);
  EXPECT_EQ(secondCanvas->worldCamera.get(), other);
  EXPECT_EQ(secondHelper->eventSystem.get(), helper->eventSystem.get());
  EXPECT_EQ(second->GetComponent<engine::EventSystem>(), nullptr);
}

}  // namespace
