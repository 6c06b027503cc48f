// UI canvases with text through the GL backend, against the CPU rasteriser drawing the same
// items (glyph edges are blended coverage, so a few pixels may round apart).
#include "engine/ui/ui.h"
#include "gl_fixture.h"

using namespace engine;
using gltest::Near;

namespace {

class GLUi : public gltest::GLScene {
 protected:
  // A panel with a centred word on `canvas`; lower-left corner at `min`, canvas units.
  Text* Panel(Canvas* canvas, Vector2 min, Vector2 size, const std::string& word) {
    auto* rt = RectTransform::Create("panel", canvas->transform());
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(min);
    rt->gameObject()->AddComponent<Image>()->color = kPanel;
    auto* label = RectTransform::Create("label", rt->transform());
    label->set_anchorMin({0, 0});
    label->set_anchorMax({1, 1});
    label->set_sizeDelta({0, 0});
    label->set_anchoredPosition({0, 0});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = word;
    text->fontSize = 40;
    // The ink counts below are measured on this face (the default one runs taller).
    text->SetFont("DejaVuSans");
    text->alignment = TextAnchor::MiddleCenter;
    text->color = kInk;
    return text;
  }

  // Pixels of the ink colour (nearly) in the box.
  int InkIn(const std::vector<Color32>& px, RectInt box) {
    int n = 0;
    for (int y = box.y; y < box.yMax(); ++y)
      for (int x = box.x; x < box.xMax(); ++x) n += gltest::ChannelDiff(At(px, x, y), Color32(kInk)) <= 24;
    return n;
  }

  static constexpr Color kPanel{0.9f, 0.8f, 0.6f, 1.0f};
  static constexpr Color kInk{0.2f, 0.1f, 0.05f, 1.0f};
};

}  // namespace

TEST_F(GLUi, OverlayPanelWithText) {
  auto* canvas = RectTransform::Create("Canvas")->gameObject()->AddComponent<Canvas>();
  Panel(canvas, {20, 20}, {120, 80}, "Hi!");
  h.Step();

  auto px = ReadScreen();
  EXPECT_TRUE(Near(At(px, 22, 22), Color32(kPanel)));
  EXPECT_TRUE(Near(At(px, 137, 97), Color32(kPanel)));
  EXPECT_TRUE(Near(At(px, 5, 5), Color32(26, 51, 77, 255)));
  EXPECT_GT(InkIn(px, {40, 35, 80, 50}), 80);  // the word, in the middle of the panel
  EXPECT_EQ(InkIn(px, {20, 20, 120, 12}), 0);  // and nowhere near its bottom edge
  ExpectMatchesCpu(4, 40);
}

TEST_F(GLUi, CameraCanvasSortsWithTheWorld) {
  auto* canvasRt = RectTransform::Create("Canvas");
  auto* canvas = canvasRt->gameObject()->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  canvas->planeDistance = 5;
  Panel(canvas, {10, 10}, {100, 60}, "Ok");
  // A sprite in front of the canvas plane (nearer the camera) covers part of the panel.
  AddSprite("front", Color::red(), {2, 0, -7}, {3, 3, 1});
  h.Step();

  auto px = ReadScreen();
  EXPECT_TRUE(Near(At(px, 12, 12), Color32(kPanel)));
  EXPECT_TRUE(Near(ScreenAt(px, {2, 0, 0}), Color32(255, 0, 0, 255)));
  EXPECT_GT(InkIn(px, {20, 20, 80, 40}), 40);
  ExpectMatchesCpu(4, 40);
}
