// SVG drawings as sprites: sizes, pivots and pixels; the per-size cache; the art catalogue's
// keys; checker boards for broken files; nothing loaded from outside the drawing itself.
#include <filesystem>
#include <fstream>

#include "engine/core/files.h"
#include "engine/render/art.h"
#include "engine/render/base64.h"
#include "engine/render/svg.h"
#include "render_fixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// 200 x 100: left half red, right half blue, a green band along the top.
constexpr const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <rect x="0" y="0" width="100" height="100" fill="#ff0000"/>
  <rect x="100" y="0" width="100" height="100" fill="#0000ff"/>
  <rect x="0" y="0" width="200" height="20" fill="#00ff00"/>
</svg>)";

// Thresholds rather than equality, so smoothing and rounding in the rasteriser do not matter. The
// alpha test makes a transparent pixel fail even if its colour bytes are red.
bool IsRed(Color32 c) { return c.r > 200 && c.g < 60 && c.b < 60 && c.a > 200; }
bool IsMagenta(Color32 c) { return c == Color32(255, 0, 255, 255); }

// Each test starts with halves.svg in an Art folder below the harness's data folder. Tests add
// drawings with Write, name them with Catalogue, and then ask Svg or Art for sprites. The pixel
// counts they expect rest on the base fixture's screen and camera: 600 pixels high showing 10
// units.
class SvgArt : public rendertest::RenderScene {
 protected:
  void SetUp() override {
    RenderScene::SetUp();
    art = h.dataDir() / "Art";
    fs::create_directories(art);
    Write("halves.svg", kHalves);
  }
  // The catalogue path is static state of Art, so it is reset here or it would carry over into the
  // next test.
  void TearDown() override { Art::SetCatalogueFile(""); }

  // Makes the parent folders too, so names such as "games/pie/art.json" work. Binary mode keeps
  // the bytes as given, and the temporary stream closes at the end of its statement, so the file
  // is complete before its path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    fs::path p = art / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // Takes the inside of the "art" object, as comma-separated "key": "file" pairs. The file is
  // written before its path is handed to Art. Tests with fragments put those on disk before
  // calling this.
  void Catalogue(const std::string& entries) {
    Write("art.json", R"({"art": {)" + entries + "}}");
    Art::SetCatalogueFile((art / "art.json").string());
  }
  // Row 0 is the bottom row and the index is y * width + x, so (5, 5) in a sprite 40 wide is
  // element 205. Nothing checks the range: x and y must lie inside the sprite's rect.
  static Color32 Px(const Sprite& s, int x, int y) {
    auto px = s.GetPixels32();
    return px[static_cast<size_t>(y) * static_cast<size_t>(s.rect().width) + x];
  }
  fs::path art;
};

// World size is pixels over pixels per unit, and the centre is (0.5 - pivot) * size. So 80 x 40 at
// 40 per unit is 2 x 1 units, and with pivot (0, 0) its centre is (1, 0.5); 400 x 200 at 100 with
// pivot (1, 1) is 4 x 2 centred on (-2, -1).
TEST_F(SvgArt, SpriteHasTheAskedPixelsPivotAndUnits) {
  struct Case {
    int w, h;
    float ppu;
    Vector2 pivot;
    Vector2 size, center;
  } cases[] = {
      {200, 100, 100, {0.5f, 0.5f}, {2, 1}, {0, 0}},
      {80, 40, 40, {0, 0}, {2, 1}, {1, 0.5f}},
      {400, 200, 100, {1, 1}, {4, 2}, {-2, -1}},
  };
  for (const Case& c : cases) {
    auto s = Svg::LoadSprite((art / "halves.svg").string(), c.w, c.h, c.ppu, c.pivot);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect().width, c.w);
    EXPECT_EQ(s->rect().height, c.h);
    EXPECT_EQ(s->texture()->width(), c.w);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), c.ppu);
    EXPECT_EQ(s->normalizedPivot(), c.pivot);
    EXPECT_NEAR(s->bounds().size().x, c.size.x, 1e-4f) << c.w;
    EXPECT_NEAR(s->bounds().size().y, c.size.y, 1e-4f) << c.w;
    EXPECT_NEAR(s->bounds().center.x, c.center.x, 1e-4f) << c.w;
    EXPECT_NEAR(s->bounds().center.y, c.center.y, 1e-4f) << c.w;
    // Pixel reads: bottom row first, so the green band is at the top rows.
    EXPECT_TRUE(IsRed(Px(*s, c.w / 4, c.h / 4)));
    // A quarter of the way up lies below the green band, which covers the top fifth, so the plain
    // halves show on both sides.
    Color32 right = Px(*s, c.w * 3 / 4, c.h / 4);
    EXPECT_TRUE(right.b > 200 && right.r < 60) << c.w;
    // The middle column is the seam between red and blue, but the band spans both halves. At 80 x
    // 40 it fills rows 32 to 39, and row 38 is read.
    Color32 top = Px(*s, c.w / 2, c.h - 2);
    EXPECT_TRUE(top.g > 200 && top.r < 60 && top.b < 60) << c.w;
  }
}

TEST_F(SvgArt, OtherShapeIsFittedAndCentredWithClearMargins) {
  // A 2:1 drawing in a square: bands of nothing above and below.
  auto s = Svg::LoadSprite((art / "halves.svg").string(), 100, 100);
  // The scale is 0.5, so the drawing takes 100 x 50 pixels in rows 25 to 74. Rows 10 and 90 fall
  // in the margins, while (25, 40) is in the red half below the band.
  EXPECT_EQ(Px(*s, 50, 10).a, 0);
  EXPECT_EQ(Px(*s, 50, 90).a, 0);
  EXPECT_TRUE(IsRed(Px(*s, 25, 40)));
}

TEST_F(SvgArt, InkFitCropsThePageToWhatIsDrawn) {
  std::string f = Write("small.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">
    <rect x="100" y="200" width="100" height="50" fill="#ff0000"/></svg>)");
  auto page = Svg::Size(f, Svg::Fit::Page);
  // The ink box is the single rectangle, 100 x 50, whatever the page measures. The tolerance of
  // one unit allows for how finely the edges are found.
  auto ink = Svg::Size(f, Svg::Fit::Ink);
  ASSERT_TRUE(page && ink);
  EXPECT_EQ(*page, Vector2(400, 400));
  EXPECT_NEAR(ink->x, 100, 1);
  EXPECT_NEAR(ink->y, 50, 1);
  // 40 x 20 has the same 2:1 shape as the ink, so red reaches the corners. With the page fit the
  // square page would cover just columns 10 to 29, and (1, 1) would be clear.
  auto s = Svg::LoadSprite(f, 40, 20, 100, {0.5f, 0.5f}, Svg::Fit::Ink);
  EXPECT_TRUE(IsRed(Px(*s, 1, 1)));
  EXPECT_TRUE(IsRed(Px(*s, 38, 18)));
}

TEST_F(SvgArt, KeyIsRasterisedForThePixelsItCoversAndCachedPerSize) {
  // 600 px of screen show 10 units: 60 px per unit.
  Catalogue(R"("fruit.halves": "halves.svg")");
  // The raster count keeps running from test to test, so the checks compare against this starting
  // value and not against fixed numbers.
  size_t before = Svg::RasterCount();
  // The number is a height in world units: 2 units at 60 pixels each give 120 rows, and the 2:1
  // shape gives 240 columns, or 4 units of width.
  auto s = Art::Get("fruit.halves", 2.0f);
  EXPECT_EQ(s->rect().width, 240);
  EXPECT_EQ(s->rect().height, 120);
  EXPECT_NEAR(s->bounds().size().x, 4.0f, 1e-4f);
  EXPECT_NEAR(s->bounds().size().y, 2.0f, 1e-4f);
  EXPECT_EQ(s->name(), "fruit.halves");
  EXPECT_EQ(Svg::RasterCount(), before + 1);

  // The same key at the same size returns the very same sprite object, and the count shows nothing
  // was drawn again.
  EXPECT_EQ(Art::Get("fruit.halves", 2.0f), s);
  EXPECT_EQ(Svg::RasterCount(), before + 1);

  // A closer camera needs more pixels for the same world size.
  camera->orthographicSize = 2.5f;
  // The view is now 5 units high, so a unit covers 120 pixels and 2 units need 240 rows. That is a
  // new size and costs one more raster.
  auto near = Art::Get("fruit.halves", 2.0f);
  EXPECT_EQ(near->rect().height, 240);
  EXPECT_EQ(Svg::RasterCount(), before + 2);

  // The box limits the sprite on its tighter side: at 1 unit wide a 2:1 drawing is 0.5 high, well
  // inside the 3 allowed.
  auto fitted = Art::GetFitted("fruit.halves", {1.0f, 3.0f});
  EXPECT_NEAR(fitted->bounds().size().x, 1.0f, 0.02f);
  EXPECT_NEAR(fitted->bounds().size().y, 0.5f, 1e-4f);

  // Here the size is given in pixels, so the camera plays no part, and the units and pivot come
  // straight from the arguments.
  auto ui = Art::GetPixels("fruit.halves", {64, 32}, 50.0f, {0, 1});
  EXPECT_EQ(ui->rect().width, 64);
  EXPECT_FLOAT_EQ(ui->pixelsPerUnit(), 50.0f);
  EXPECT_EQ(ui->normalizedPivot(), Vector2(0, 1));
  EXPECT_NEAR(Art::Aspect("fruit.halves"), 2.0f, 1e-5f);
}

TEST_F(SvgArt, ArtOfAnUnloadedSceneIsLetGoAndArtStillHeldStays) {
  Catalogue(R"("fruit.halves": "halves.svg", "fruit.kept": "halves.svg")");
  SceneManager::RegisterScene("WithArt", 90, [](Scene&) {
    GameObject::Create("Halves")->AddComponent<SpriteRenderer>()->set_sprite(Art::GetPixels("fruit.halves", {40, 20}));
  });
  SceneManager::RegisterScene("Empty", 91, [](Scene&) {});
  // Held by this variable through both scene loads, which is what must keep its sprite in the
  // cache.
  auto kept = Art::GetPixels("fruit.kept", {30, 15});
  ASSERT_TRUE(h.LoadScene("WithArt"));
  auto drawn = Art::GetPixels("fruit.halves", {40, 20});
  // A weak pointer watches the texture without owning it. Once drawn is reset, this test no longer
  // holds the sprite, so expiry after the next load shows that neither the cache nor the old scene
  // keeps it.
  std::weak_ptr<Texture2D> drawnTexture = drawn->texture();
  drawn.reset();
  ASSERT_TRUE(h.LoadScene("Empty"));
  EXPECT_TRUE(drawnTexture.expired());
  EXPECT_EQ(Art::GetPixels("fruit.kept", {30, 15}), kept);
  // Read after the check on the kept sprite, so the one raster counted below belongs to
  // fruit.halves alone, which has to be drawn afresh.
  size_t before = Svg::RasterCount();
  Art::GetPixels("fruit.halves", {40, 20});
  EXPECT_EQ(Svg::RasterCount(), before + 1);
}

TEST_F(SvgArt, PixelsCoveredFollowTheCameraAndItsTarget) {
  // 600 screen pixels high; the fixture's camera shows 10 units.
  EXPECT_NEAR(Svg::PixelsFor({2, 1}).x, 120.0f, 1e-3f);
  EXPECT_NEAR(Svg::PixelsFor({2, 1}, camera).y, 60.0f, 1e-3f);
  // A camera drawing into a 256-high texture.
  auto* rtCam = GameObject::Create("rt")->AddComponent<Camera>();
  rtCam->orthographic = true;
  rtCam->orthographicSize = 2;
  // The orthographic size is half the height of the view, so 256 rows show 4 units, 64 pixels
  // each. The width of 128 does not enter into it.
  rtCam->targetTexture = RenderTexture::Create(128, 256);
  EXPECT_NEAR(Svg::PixelsFor({1, 1}, rtCam).y, 64.0f, 1e-3f);
  // Perspective: 60 degrees at 10 units away shows 2 * 10 * tan(30) units.
  camera->orthographic = false;
  camera->fieldOfView = 60;
  // About 51.96 pixels per unit: 600 rows over a view roughly 11.55 units high.
  float perUnit = 600.0f / (20.0f * std::tan(glm::radians(30.0f)));
  // The last argument is the depth of the plane being measured. The plane at -5 is nearer the
  // camera than the one at 0, at half the distance, so a unit there covers twice the pixels.
  EXPECT_NEAR(Svg::PixelsFor({1, 1}, camera, 0).y, perUnit, 0.01f);
  EXPECT_NEAR(Svg::PixelsFor({1, 1}, camera, -5).y, perUnit * 2, 0.02f);  // half as far
}

TEST_F(SvgArt, SpriteFromSvgDrawsAsAnyOther) {
  Catalogue(R"("fruit.halves": "halves.svg")");
  auto* sr = AddSprite("Halves", {1, 2, 0});
  // With pivot (0, 0) the object's position is the sprite's lower-left corner. One unit high means
  // two wide, so the bounds run from (1, 2) to (3, 3).
  sr->set_sprite(Art::Get("fruit.halves", 1.0f, {0, 0}));
  Bounds b = sr->bounds();
  EXPECT_NEAR(b.min().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.min().y, 2.0f, 1e-4f);
  EXPECT_NEAR(b.max().x, 3.0f, 1e-4f);
  EXPECT_NEAR(b.max().y, 3.0f, 1e-4f);
}

TEST_F(SvgArt, BrokenFilesDrawACheckerAndLogKeyAndPathOnce) {
  // A folder with a drawing's name: the path exists, yet there is no file to read.
  fs::create_directories(art / "a_folder.svg");
  Write("empty.svg", "");
  Write("malformed.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect)");
  Write("text.svg", "just some words");
  Write("sizeless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)");
  Catalogue(R"("k.missing": "nowhere/missing.svg", "k.folder": "a_folder.svg", "k.empty": "empty.svg",
               "k.malformed": "malformed.svg", "k.text": "text.svg", "k.sizeless": "sizeless.svg",
               "k.escape": "../../outside.svg", "k.absolute": "/etc/passwd")");
  for (const char* key : {"k.missing", "k.folder", "k.empty", "k.malformed", "k.text", "k.sizeless", "k.escape",
                          "k.absolute", "k.unknown"}) {
    // Cleared for each key, so the count below covers the three requests made for this key and
    // nothing earlier.
    h.ClearLog();
    auto s = Art::GetPixels(key, {32, 32});
    ASSERT_TRUE(s) << key;
    EXPECT_EQ(s->rect().width, 32) << key;
    EXPECT_TRUE(IsMagenta(Px(*s, 0, 0))) << key;
    // The checker starts magenta in the lower-left corner and is white at x = 4, so both colours
    // show even in small sprites.
    EXPECT_EQ(Px(*s, 4, 0), Color32(255, 255, 255, 255)) << key;
    // Another size, another frame: still the one line.
    Art::Get(key, 1.0f);
    Art::GetPixels(key, {32, 32});
    int lines = 0;
    for (auto& l : h.logLines())
      if (l.text.find(std::string("'") + key + "'") != std::string::npos && l.text.find("checker") != std::string::npos)
        ++lines;
    EXPECT_EQ(lines, 1) << key;
    std::string entry = Art::EntryOf(key);
    // The log must help to find the culprit: the resolved path where there is one, otherwise the
    // entry as written in the catalogue. A key with neither has nothing more to check.
    if (!Art::FileOf(key).empty()) EXPECT_TRUE(h.LogContains(Art::FileOf(key))) << key;
    else if (!entry.empty()) EXPECT_TRUE(h.LogContains(entry)) << key;
  }
  EXPECT_FALSE(Art::Has("k.unknown"));
  EXPECT_EQ(Art::FileOf("k.escape"), "");
  EXPECT_EQ(Art::FileOf("k.absolute"), "");
}

TEST_F(SvgArt, BrokenCatalogueLeavesEveryKeyAChecker) {
  Write("art.json", "{ not json");
  // Set directly, because Catalogue would replace the broken text with well-formed JSON.
  Art::SetCatalogueFile((art / "art.json").string());
  EXPECT_TRUE(Art::Keys().empty());
  EXPECT_TRUE(h.LogContains("does not parse"));
  EXPECT_TRUE(IsMagenta(Px(*Art::GetPixels("button.play", {16, 16}), 0, 0)));
}

// A game keeps its keys in an art.json beside its drawings, in a folder below the catalogue's.
TEST_F(SvgArt, FragmentsBelowTheCatalogueAddTheirKeysNamedFromTheirOwnFolder) {
  Write("games/pie/halves.svg", kHalves);
  // The second entry points at the halves.svg that SetUp wrote in the Art folder. The target
  // exists, so what refuses it is the climb out of games/pie and not a missing file.
  Write("games/pie/art.json", R"({"art": {"pie.halves": "halves.svg", "pie.escape": "../../halves.svg"}})");
  // A valid catalogue under another name. Its key must stay unknown, since fragments are
  // recognised by the file name art.json.
  Write("games/pie/notes.json", R"({"art": {"pie.notes": "halves.svg"}})");
  Write("deep/a/b/art.json", R"({"art": {"deep.clip": "clipart:food/fruit/apple.svg"}})");
  Catalogue(R"("fruit.halves": "halves.svg")");
  EXPECT_EQ(Art::Keys(), (std::vector<std::string>{"deep.clip", "fruit.halves", "pie.escape", "pie.halves"}));
  EXPECT_EQ(fs::path(Art::FileOf("pie.halves")), art / "games/pie/halves.svg");
  EXPECT_EQ(Art::EntryOf("pie.halves"), "halves.svg");
  EXPECT_TRUE(IsRed(Px(*Art::GetPixels("pie.halves", {40, 20}), 5, 5)));
  // No apple.svg is written by this test; what is checked is the fit reported for a clipart:
  // entry.
  EXPECT_EQ(Art::FitOf("deep.clip"), Svg::Fit::Ink);
  // A fragment reaches only its own folder, like the catalogue itself.
  EXPECT_EQ(Art::FileOf("pie.escape"), "");
  EXPECT_TRUE(h.LogContains("'../../halves.svg' leaves its folder"));
  EXPECT_FALSE(Art::Has("pie.notes"));
}

TEST_F(SvgArt, AKeyInTwoCataloguesKeepsTheFirstReadAndNamesBoth) {
  Write("blue.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
    <rect width="10" height="10" fill="#0000ff"/></svg>)");
  Write("a/halves.svg", kHalves);
  Write("a/art.json", R"({"art": {"k.shared": "halves.svg", "k.twin": "halves.svg", "k.a": "halves.svg"}})");
  Write("b/art.json", R"({"art": {"k.twin": "nowhere.svg", "k.b": "nowhere.svg"}})");
  Catalogue(R"("k.shared": "blue.svg")");
  // kept is the file the key must resolve to; first and second are the two catalogues in the order
  // they are read. The main catalogue comes before the fragments, and a comes before b.
  struct Case {
    const char* key;
    fs::path kept, first, second;
  } cases[] = {
      {"k.shared", art / "blue.svg", art / "art.json", art / "a/art.json"},
      {"k.twin", art / "a/halves.svg", art / "a/art.json", art / "b/art.json"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs::path(Art::FileOf(c.key)), c.kept) << c.key;
    int lines = 0;
    for (auto& l : h.logLines())
      if (l.text.find(std::string("'") + c.key + "'") != std::string::npos) {
        ++lines;
        EXPECT_EQ(l.level, log::Level::Error) << l.text;
        // The message has to name both files, the one that won first, so the text is matched as
        // one piece and not as two separate paths.
        EXPECT_NE(l.text.find("'" + c.first.string() + "' and '" + c.second.string() + "'"), std::string::npos) << l.text;
      }
    EXPECT_EQ(lines, 1) << c.key;
  }
  // The rest of both fragments is read.
  EXPECT_TRUE(Art::Has("k.a"));
  // Has answers for the entry, not for the drawing: nowhere.svg does not exist, and the key still
  // counts.
  EXPECT_TRUE(Art::Has("k.b"));
}

TEST_F(SvgArt, ABrokenFragmentLosesOnlyItsOwnKeys) {
  Write("good/art.json", R"({"art": {"good.own": "own.svg"}})");
  Write("good/own.svg", kHalves);
  // This text stops in the middle of an entry, while plain/art.json below is valid JSON without an
  // "art" object. Each gets its own message, and good.own and the main catalogue still load.
  Write("broken/art.json", R"({"art": {"broken.halves": )");
  Write("plain/art.json", R"({"keys": {}})");
  Catalogue(R"("fruit.halves": "halves.svg")");
  EXPECT_EQ(Art::Keys(), (std::vector<std::string>{"fruit.halves", "good.own"}));
  EXPECT_TRUE(h.LogContains("'" + (art / "broken/art.json").string() + "' does not parse"));
  EXPECT_TRUE(h.LogContains("'" + (art / "plain/art.json").string() + "' has no \"art\" object"));
  EXPECT_TRUE(IsMagenta(Px(*Art::GetPixels("broken.halves", {16, 16}), 0, 0)));
}

TEST_F(SvgArt, ReferencesToOtherFilesAndUrlsLoadNothing) {
  // Red pictures and drawings lie right beside the drawing and elsewhere; none may show.
  auto red = Texture2D::Create(8, 8);
  red->Fill(Color(1, 0, 0, 1));
  auto png = red->EncodeToPNG();
  ASSERT_TRUE(files::WriteBytes((art / "red.png").string(), png));
  fs::path outside = h.dataDir() / "outside";
  fs::create_directories(outside);
  ASSERT_TRUE(files::WriteBytes((outside / "red.png").string(), png));
  const std::string redSvg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect id="r" width="10" height="10" fill="#ff0000"/></svg>)";
  Write("red.svg", redSvg);
  std::ofstream(outside / "red.svg") << redSvg;
  std::ofstream(outside / "part.xml") << R"(<rect width="100" height="100" fill="#ff0000"/>)";
  const std::string out = (outside / "red.png").string();
  // Each body is placed in a 100 x 100 drawing ahead of a blue square. The uses are scaled by 10
  // so that a loaded 10 x 10 red square would fill the page. Bodies containing a bracket followed
  // by a quote need the R"x( delimiter, or the raw string would end early.
  struct Case {
    const char* name;
    std::string body;
  } cases[] = {
      {"image beside", R"(<image width="100" height="100" href="red.png"/>)"},
      {"image by a dotted path", R"(<image width="100" height="100" href="./red.png"/>)"},
      {"image by absolute path", R"(<image width="100" height="100" href="file://)" + out + R"("/>)"},
      {"image by URL", R"(<image width="100" height="100" href="http://127.0.0.1:9/red.png"/>)"},
      {"use of another drawing", R"x(<use href="red.svg#r" transform="scale(10)"/>)x"},
      {"use outside", R"(<use href="file://)" + (outside / "red.svg").string() + R"x(#r" transform="scale(10)"/>)x"},
      {"include", R"(<xi:include xmlns:xi="http://www.w3.org/2001/XInclude" href="file://)" +
                      (outside / "part.xml").string() + R"(" parse="xml"/>)"},
      {"style import", R"x(<style>@import url("file://)x" + (outside / "x.css").string() + R"x(");</style>)x"},
  };
  // If this sheet were imported, its !important rule would turn the drawing's own blue square red,
  // and the red count would catch it.
  std::ofstream(outside / "x.css") << "rect { fill: #ff0000 !important; }";
  for (const Case& c : cases) {
    std::string file = Write("ext.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)" +
                                           c.body + R"(<rect width="20" height="20" fill="#0000ff"/></svg>)");
    // Every case reuses the name ext.svg and the same size, so a cached raster of the previous
    // case must not stand in for this one.
    Svg::ClearCache();
    auto tex = Svg::Rasterize(file, 50, 50);
    if (!tex) continue;  // refusing the whole file is just as safe
    int redPixels = 0;
    for (auto p : tex->GetPixels32()) redPixels += IsRed(p);
    EXPECT_EQ(redPixels, 0) << c.name;
  }
  // The drawing's own embedded picture does show: the check above can see red.
  std::string embedded = Write("embedded.svg",
                               R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                               R"(<image width="100" height="100" href="data:image/png;base64,)" +
                                   Base64::Encode(png) + R"("/></svg>)");
  auto tex = Svg::Rasterize(embedded, 50, 50);
  ASSERT_TRUE(tex);
  EXPECT_TRUE(IsRed(tex->GetPixels32(25, 25, 1, 1)[0]));
}

}  // namespace

// Entities declared in a DOCTYPE expand a few bytes into gigabytes inside the XML parser (and
// leak there); drawings never need them, so such a file is refused before it is parsed. A
// DOCTYPE that only names the SVG DTD, as drawing programs write it, still draws.
TEST_F(SvgArt, EntityDeclarationsAreRefusedBeforeParsing) {
  // Declares entity a and leaves the subset open. The loop adds b to j for i from 1 to 9, body
  // refers to j, and the table below closes the subset with "]>".
  std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "lol">)";
  for (int i = 1; i < 10; ++i)
    laughs += "<!ENTITY " + std::string(1, char('a' + i)) + " \"" + std::string(10, '&') + "\">";
  const std::string body = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><text>&j;</text></svg>)";
  const std::string plain = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";
  // Besides real entity lists, the table refuses an empty internal subset and an ENTITY without a
  // DOCTYPE, in either letter case. The last two must draw: one merely names an external DTD, and
  // the other has its bracket inside a quoted name, which opens no subset.
  struct Case {
    const char* name;
    std::string text;
    bool refused;
  } cases[] = {
      {"laughs.svg", laughs + "]>" + body, true},
      {"lower case.svg", R"(<!doctype svg [<!entity x "y">]>)" + body, true},
      {"subset only.svg", "<!DOCTYPE svg [ ]>" + plain, true},
      {"entity only.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><!ENTITY x "y"></svg>)", true},
      {"public DTD.svg",
       "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.0//EN\"\n\"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">" +
           plain,
       false},
      {"bracket in a quoted name.svg", "<!DOCTYPE svg SYSTEM \"svg[1].dtd\">" + plain, false},
  };
  for (const Case& c : cases) {
    std::string why;
    auto t = Svg::Rasterize(Write(c.name, c.text), 10, 10, Svg::Fit::Page, &why);
    if (c.refused) {
      EXPECT_EQ(t, nullptr) << c.name;
      // The reason matters as much as the null result: it tells the early refusal from an ordinary
      // parse failure, which would also return nothing.
      EXPECT_NE(why.find("declares entities"), std::string::npos) << c.name << ": " << why;
    } else {
      EXPECT_NE(t, nullptr) << c.name << ": " << why;
    }
  }
}
