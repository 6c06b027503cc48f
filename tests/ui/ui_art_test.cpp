// Catalogue drawings on UI images: rasterised for the screen pixels the rectangle covers.
#include <filesystem>

#include "engine/core/files.h"
#include "engine/render/art.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class UIArt : public UIScene {
 protected:
  void SetUp() override {
    UIScene::SetUp();
    auto dir = h.dataDir() / "Art";
    // The drawing is 200 x 100, so its 2:1 shape is known to the cases below.
    files::WriteText((dir / "wide.svg").string(),
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="200" height="100" fill="#00ff00"/></svg>)");
    files::WriteText((dir / "art.json").string(), R"({"art": {"wide": "wide.svg"}})");
    Art::SetCatalogueFile((dir / "art.json").string());
  }
  // The catalogue file is set through a static call, so the one from SetUp would otherwise outlast
  // the test.
  void TearDown() override { Art::SetCatalogueFile(""); }
};

TEST_F(UIArt, ImageArtMatchesThePixelsItCoversOnScreen) {
  struct Case {
    int screenW, screenH;
    Vector2 rect;
    Vector2Int pixels;  // of the sprite
    Vector2 preferred;  // canvas units
  } cases[] = {
      {1280, 720, {100, 50}, {100, 50}, {100, 50}},
      {2560, 1440, {100, 50}, {200, 100}, {100, 50}},
      // A square rectangle: the 2:1 drawing fits its width.
      {1280, 720, {80, 80}, {80, 40}, {80, 40}},
  };
  for (const Case& c : cases) {
    // The resolution has to be set before the art is assigned, because the sprite's pixel size
    // follows from the canvas scale. At 2560 x 1440 against a 1280 x 720 reference the scale is 2,
    // and 100 x 50 units cover 200 x 100 pixels.
    Screen::SetResolution(c.screenW, c.screenH);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    auto* rt = Box("art", canvas, {0.5f, 0.5f}, {0, 0}, c.rect);
    auto* img = rt->gameObject()->AddComponent<Image>();
    SetArt(img, "wide");
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->rect().width, c.pixels.x) << c.screenW;
    EXPECT_EQ(img->sprite->rect().height, c.pixels.y) << c.screenW;
    // The preferred size is in canvas units: the 200-pixel sprite at scale 2 still asks for 100.
    EXPECT_NEAR(img->preferredWidth(), c.preferred.x, 0.01f) << c.screenW;
    EXPECT_NEAR(img->preferredHeight(), c.preferred.y, 0.01f) << c.screenW;
    EXPECT_TRUE(img->preserveAspect);
    // Each case builds its own canvas, so this one goes at once and not at the end of a frame.
    DestroyImmediate(canvas->gameObject());
  }
}

}  // namespace
}  // namespace uitest
