// Text on Debian's DejaVu fonts: measurement, wrapping, alignment, sprite tags, font lookup.
#include "ui_fixture.h"

namespace uitest {
namespace {

// DejaVu Sans Mono: every advance is 1233 of 2048 font units; lines are 2384 units apart.
constexpr float kMonoAdvance = 1233.0f / 2048.0f;
// Both constants are multiples of the font size: at size 20 an advance is about 12.04 and a line
// about 23.28.
constexpr float kLineHeight = 2384.0f / 2048.0f;

class TextTest : public UIScene {
 protected:
  // Only the size of the rect is set here; its anchors, pivot and position stay as
  // RectTransform::Create leaves them. Tests change the returned text's fields afterwards and read
  // layout() again, so they rely on the layout following those changes.
  Text* MakeText(const std::string& s, int size, Vector2 rectSize, const char* font = "DejaVuSans") {
    auto* rt = RectTransform::Create("text", canvas->transform());
    rt->set_sizeDelta(rectSize);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetFont(font);
    t->text = s;
    t->fontSize = size;
    return t;
  }
  // The text of each shown line.
  static std::vector<std::string> Lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) {
      std::string s;
      // A line owns a contiguous run of the layout's glyphs, from firstGlyph on, so the index into
      // l.glyphs is the sum of the two.
      for (int i = 0; i < line.glyphCount; ++i) {
        const TextGlyph& g = l.glyphs[static_cast<size_t>(line.firstGlyph + i)];
        // A sprite glyph shows as '#'. The cast keeps one byte per codepoint, so expected strings
        // must be plain ASCII.
        s += g.sprite >= 0 ? '#' : static_cast<char>(g.codepoint);
      }
      out.push_back(s);
    }
    return out;
  }
  // This initializer runs while the fixture is constructed: after the base class has built the
  // harness, but before SetUp sets the screen size and adds the event system.
  Canvas* canvas = MakeCanvas();
};

TEST_F(TextTest, MeasuresWithTheFontsOwnMetrics) {
  Text* mono = MakeText("abcdefghij", 20, {1000, 100}, "DejaVuSansMono");
  EXPECT_NEAR(mono->preferredWidth(), 10 * 20 * kMonoAdvance, 1e-3f);
  EXPECT_NEAR(mono->preferredHeight(), 20 * kLineHeight, 1e-3f);
  mono->text = "abc\nde\n";
  // The widest line counts, here the three letters of "abc".
  EXPECT_NEAR(mono->preferredWidth(), 3 * 20 * kMonoAdvance, 1e-3f);
  // The newline at the end opens a third, empty line that still takes its height: 3 * 23.28 is
  // about 69.84.
  EXPECT_NEAR(mono->preferredHeight(), 3 * 20 * kLineHeight, 1e-3f);
  mono->text.clear();
  // An empty text has no lines at all, so its height is zero and not that of one line.
  EXPECT_EQ(mono->preferredWidth(), 0.0f);
  EXPECT_EQ(mono->preferredHeight(), 0.0f);

  // A proportional font scales with the size, and the same text measures the same anywhere.
  Text* a = MakeText("Wafer, jam & 12 cakes", 20, {1000, 100});
  // The 10 x 10 rect is far too narrow for the text, which shows that the preferred width ignores
  // the rect. The tight tolerance on the doubling also rules out advances rounded to whole pixels.
  Text* b = MakeText("Wafer, jam & 12 cakes", 40, {10, 10});
  EXPECT_GT(a->preferredWidth(), 100.0f);
  EXPECT_NEAR(b->preferredWidth(), 2 * a->preferredWidth(), 1e-3f);
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksLongWords) {
  // The rect is 400 tall, room for 17 lines of 23.28, so truncation can't drop words from the
  // comparison below.
  Text* t = MakeText("the quick brown fox jumps over the lazy dog", 20, {150, 400});
  const TextLayout& l = t->layout();
  ASSERT_GT(l.lines.size(), 2u);
  std::string joined;
  for (const auto& s : Lines(l)) {
    EXPECT_FALSE(s.empty());
    EXPECT_NE(s.front(), ' ');
    joined += (joined.empty() ? "" : " ") + s;
  }
  // Joining the lines with single spaces restores the text, so a wrap swallows just the space it
  // breaks at and loses no letter.
  EXPECT_EQ(joined, t->text);
  for (const auto& line : l.lines) EXPECT_LE(line.width, 150.0f);
  // Unlike the preferred width, the preferred height depends on the rect: it counts the lines
  // after wrapping to 150.
  EXPECT_NEAR(t->preferredHeight(), l.lines.size() * 20 * kLineHeight, 1e-3f);

  // With no space to break at, the word itself must be split to keep within the width.
  t->text = "abcdefghijklmnopqrstuvwxyz";
  EXPECT_GT(t->layout().lines.size(), 1u);
  for (const auto& line : t->layout().lines) EXPECT_LE(line.width, 150.0f);
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(t->layout().lines.size(), 1u);
}

TEST_F(TextTest, AlignmentPlacesTheLinesInTheRect) {
  struct Case {
    TextAnchor anchor;
    float x;  // where the line starts, 0..1 of the free width
    float y;  // where the block sits, 0 top .. 1 bottom of the free height
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},       {TextAnchor::UpperCenter, 0.5f, 0},
                        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
                        {TextAnchor::LowerLeft, 0, 1},       {TextAnchor::LowerRight, 1, 1}};
  Text* t = MakeText("Hi", 30, {200, 100});
  Rect r = t->rectTransform()->rect();
  auto metrics = t->activeFont()->GetMetrics(30);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    t->alignment = c.anchor;
    const TextLayout& l = t->layout();
    ASSERT_EQ(l.lines.size(), 1u);
    // The free space is what the text leaves of the rect, and each case's fractions say how much
    // of it lies to the left of the line and above the block.
    float freeW = r.width - l.lines[0].width, freeH = r.height - l.height;
    EXPECT_NEAR(l.glyphs[0].pen.x, r.xMin() + freeW * c.x, 1e-3f);
    // The y axis points up, so the way to the baseline goes down from yMax: first past the free
    // height above the block, then past the ascender. For LowerLeft the fraction is 1, and the
    // block rests on the bottom edge.
    EXPECT_NEAR(l.lines[0].baseline, r.yMax() - freeH * c.y - metrics.ascender, 1e-3f);
  }
}

TEST_F(TextTest, TruncatesLinesThatDoNotFit) {
  // Two and a half lines are about 58.2 tall and three need 69.84, so the half-fitting third line
  // is dropped whole.
  Text* t = MakeText("1\n2\n3\n4\n5", 20, {200, 20 * kLineHeight * 2.5f});
  EXPECT_EQ(Lines(t->layout()), (std::vector<std::string>{"1", "2"}));
  // totalLines counts the lines before truncation, while lines holds just the shown ones.
  EXPECT_EQ(t->layout().totalLines, 5);
  t->verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(t->layout().lines.size(), 5u);
}

TEST_F(TextTest, SpriteTagsDrawFromTheSpriteSet) {
  auto digits = std::make_shared<TextSpriteSet>();
  // Each sprite gets a texture of its own, which lets the mesh check below tell them apart. At 8 x
  // 16 they are half as wide as they are tall.
  for (int i = 0; i < 10; ++i) digits->sprites.push_back(SolidSprite(8, 16));
  Text* t = MakeText("<sprite=3><sprite=7>x", 20, {500, 100});
  t->spriteSet = digits;
  const TextLayout& l = t->layout();
  EXPECT_EQ(Lines(l), std::vector<std::string>{"##x"});
  float boxH = 20 * kLineHeight;
  EXPECT_EQ(l.glyphs[0].sprite, 3);
  EXPECT_EQ(l.glyphs[1].sprite, 7);
  EXPECT_NEAR(l.glyphs[0].box.height, boxH, 1e-3f);
  // A sprite is scaled to the line height and keeps its proportions: 16 becomes 23.28, so 8
  // becomes 11.64. The pen then moves on by that width, and two sprites together are as wide as
  // boxH.
  EXPECT_NEAR(l.glyphs[0].box.width, boxH / 2, 1e-3f);
  EXPECT_NEAR(l.glyphs[1].pen.x - l.glyphs[0].pen.x, boxH / 2, 1e-3f);
  EXPECT_NEAR(t->preferredWidth(), boxH + t->activeFont()->Advance('x', 20), 1e-3f);

  UIMesh mesh;
  t->PopulateMesh(mesh);
  std::vector<const Texture*> textures;
  for (auto& p : mesh.parts)
    if (p.indexCount > 0) textures.push_back(p.texture);
  // The part drawn from the font atlas comes first although the "x" is last in the text; the
  // sprites follow in text order.
  EXPECT_EQ(textures, (std::vector<const Texture*>{t->activeFont()->atlas().get(), digits->sprites[3]->texture().get(),
                                                   digits->sprites[7]->texture().get()}));

  // An index the set lacks draws nothing (and says so); without rich text tags are plain text.
  t->text = "<sprite=12>5";
  EXPECT_EQ(Lines(t->layout()), std::vector<std::string>{"5"});
  EXPECT_TRUE(h.LogContains("no sprite 12"));
  t->supportRichText = false;
  t->text = "<sprite=1>";
  EXPECT_EQ(Lines(t->layout()), std::vector<std::string>{"<sprite=1>"});
}

TEST_F(TextTest, GlyphsAreRasterizedIntoTheAtlas) {
  Text* t = MakeText("l", 40, {100, 100});
  UIMesh mesh;
  t->PopulateMesh(mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  auto atlas = t->activeFont()->atlas();
  // Vertices 0 and 2 are opposite corners of the glyph's quad, lower left and upper right, so
  // their UVs bound its box in the atlas.
  Vector2 uv0 = mesh.vertices[0].uv, uv1 = mesh.vertices[2].uv;
  int x0 = static_cast<int>(uv0.x * atlas->width()), x1 = static_cast<int>(uv1.x * atlas->width());
  int y0 = static_cast<int>(uv0.y * atlas->height()), y1 = static_cast<int>(uv1.y * atlas->height());
  ASSERT_GT(x1, x0);
  ASSERT_GT(y1, y0);
  float coverage = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) coverage += atlas->GetPixel(x, y).a;
  // A stem of an "l" fills most of its box.
  EXPECT_GT(coverage / ((x1 - x0) * (y1 - y0)), 0.5f);
  // An "l" stands on the baseline.
  EXPECT_NEAR(mesh.vertices[0].position.y, t->layout().lines[0].baseline, 1.0f);
  EXPECT_GT(mesh.vertices[2].position.y - mesh.vertices[0].position.y, 20.0f);
}

TEST_F(TextTest, FontsAreFoundByNameOrPathInsideTheFontFolders) {
  auto byName = Font::Load("DejaVuSans");
  ASSERT_NE(byName, nullptr);
  EXPECT_TRUE(EndsWith(byName->path(), "/DejaVuSans.ttf"));
  // Comparing the pointers shows that a name and a path to the same file yield one shared Font,
  // not two equal ones.
  EXPECT_EQ(Font::Load(byName->path()), byName);
  // Through fontconfig: a family means its regular face; a PostScript name its face.
  EXPECT_EQ(Font::Load("DejaVu Sans"), byName);
  auto bold = Font::Load("DejaVuSans-Bold");
  ASSERT_NE(bold, nullptr);
  EXPECT_TRUE(EndsWith(bold->path(), "/DejaVuSans-Bold.ttf"));
  EXPECT_EQ(Font::Load("/etc/passwd"), nullptr);
  EXPECT_EQ(Font::Load("../../etc/passwd"), nullptr);
  EXPECT_EQ(Font::Load("NoSuchFont"), nullptr);
  // The second lookup fails too, but the log count below stays at 1: a missing font is reported
  // once, not on each load.
  EXPECT_EQ(Font::Load("NoSuchFont"), nullptr);
  EXPECT_EQ(h.LogCount("Font 'NoSuchFont' not found"), 1);
  Text* t = MakeText("x", 20, {100, 100}, "NoSuchFont");
  EXPECT_EQ(t->activeFont(), Font::Default());
  // Texts without a font of their own read in the typeface made for beginning readers.
  EXPECT_TRUE(EndsWith(Font::Default()->path(), "/Andika-Regular.ttf"));
  ASSERT_TRUE(Font::Load(Font::kBoldName));
  EXPECT_TRUE(EndsWith(Font::Load(Font::kBoldName)->path(), "/Andika-Bold.ttf"));
  // A font table names fonts the same way, one per language.
  t->SetFont("DejaVuSerif");
  EXPECT_TRUE(EndsWith(t->activeFont()->path(), "/DejaVuSerif.ttf"));
  EXPECT_NE(t->activeFont(), Font::Default());
}

TEST_F(TextTest, AFittedTextTakesItsPreferredSize) {
  Text* t = MakeText("Order up!", 24, {10, 10});
  auto* fitter = t->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  h.Step();
  EXPECT_NEAR(t->rectTransform()->rect().width, t->preferredWidth(), 1e-3f);
  EXPECT_NEAR(t->rectTransform()->rect().height, 24 * kLineHeight, 1e-3f);
  // The rect started too narrow for one line, so the fitted width must be enough to keep the text
  // from wrapping.
  EXPECT_EQ(t->layout().lines.size(), 1u);
}

}  // namespace
}  // namespace uitest
