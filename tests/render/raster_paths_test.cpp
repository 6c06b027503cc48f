// The rasterizer's vector loops against its one-pixel-at-a-time loop: every draw below must give
// the same bytes and the same changed region on each path, since the CPU picture is the one
// headless runs and GL comparisons trust.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "engine/render/cpu_raster.h"
#include "engine/render/render.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// One DrawTriangles call and the target it draws into.
struct Draw {
  // The size must be set before vertices are added, since At divides by width and height as they
  // stand at the time of the call.
  int width = 24, height = 12;
  RenderTextureFormat format = RenderTextureFormat::ARGB32;
  RectInt viewport{0, 0, 0, 0};  // empty: the whole target
  std::vector<cpu::Vertex> verts;
  std::shared_ptr<Texture> texture;
  Color tint = Color::white();
  EffectParams effect;
  std::shared_ptr<Texture> effectMask;
  std::vector<uint8_t> spriteMask;  // empty: none
  // Passed to DrawTriangles along with spriteMask; a draw with an empty mask passes null for the
  // mask itself.
  bool inside = true;
  bool intoOwnTexture = false;  // the target is also the texture
};

// What one path leaves behind: the target's raw bytes and the region it reports as changed. Both
// are compared, as a path could write the right pixels and still report the wrong area.
struct Result {
  std::vector<uint8_t> bytes;
  std::optional<RectInt> changed;
  bool drew;  // some byte changed
};

// Bytes from a fixed seed, so the target's old pixels and the textures differ everywhere.
std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> out(n);
  for (auto& b : out) b = static_cast<uint8_t>(rng() & 255);
  return out;
}

// Draws four noise bytes per texel whatever the format, and leaves the conversion to SetPixel32.
// With the default seed, two textures of the same size start from the same bytes, so calls that
// want a different picture pass their own seed.
std::shared_ptr<Texture2D> NoiseTexture(int w, int h, FilterMode filter, TextureWrapMode wrap,
                                        TextureFormat f = TextureFormat::RGBA32, uint32_t seed = 7) {
  auto t = Texture2D::Create(w, h, f);
  auto bytes = Noise(static_cast<size_t>(w) * h * 4, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &bytes[(static_cast<size_t>(y) * w + x) * 4];
      t->SetPixel32(x, y, Color32(p[0], p[1], p[2], p[3]));
    }
  t->Apply();
  t->filterMode = filter;
  t->wrapMode = wrap;
  return t;
}

// Draws d once on the given path into a fresh target. The starting pixels come from a fixed seed,
// so two runs of the same draw differ by the path alone.
Result Run(const Draw& d, cpu::RasterPath path) {
  auto rt = RenderTexture::Create(d.width, d.height, 0, d.format);
  rt->Create();
  auto start = Noise(rt->dataSize(), 99);
  std::copy(start.begin(), start.end(), rt->pixelsForWriting());
  // Takes the region left by filling in the noise, so that the one taken after the draw tells
  // about the draw and not about the setup.
  rt->TakeUploadRegion();
  // The draw is const and holds its mask as a shared pointer, while the rasterizer wants a raw
  // one, so the pointer goes into a local copy. The draw outlives the call and keeps the mask
  // texture alive.
  EffectParams e = d.effect;
  e.mask = d.effectMask.get();
  RectInt vp = d.viewport.empty() ? RectInt{0, 0, d.width, d.height} : d.viewport;
  cpu::SetRasterPath(path);
  {
    cpu::Target t(*rt);
    t.DrawTriangles(vp, d.verts, d.intoOwnTexture ? rt.get() : d.texture.get(), d.tint,
                    d.spriteMask.empty() ? nullptr : &d.spriteMask, d.inside, &e);
    // Finish comes before the target's bytes and region are read below, and the Target is gone by
    // the time the path is switched back.
    t.Finish();
  }
  // The path is set outside the Target and would stay in force, so it goes back to Fastest for
  // whatever runs next.
  cpu::SetRasterPath(cpu::RasterPath::Fastest);
  Result r{{rt->data(), rt->data() + rt->dataSize()}, rt->TakeUploadRegion(), false};
  // Compared with the noise and not with the changed region: a draw that writes back the same
  // values counts as having drawn nothing.
  r.drew = r.bytes != start;
  return r;
}

// Where two results first differ, or "" when they are equal.
std::string Difference(const Result& want, const Result& got, int width, int bpp) {
  // Regions are checked first, so this message says nothing about whether the bytes agree.
  if (want.changed != got.changed) return "the changed regions differ";
  for (size_t i = 0; i < want.bytes.size(); ++i)
    if (want.bytes[i] != got.bytes[i]) {
      // Turns a byte offset into a pixel and channel, rows being packed without gaps. For a
      // 24-wide target with 4 bytes per pixel, byte 205 is pixel 51, which is (3, 2), channel 1.
      size_t px = i / static_cast<size_t>(bpp);
      return "pixel (" + std::to_string(px % width) + ", " + std::to_string(px / width) + ") channel " +
             std::to_string(i % bpp) + ": " + std::to_string(want.bytes[i]) + " per pixel, " +
             std::to_string(got.bytes[i]) + " wide";
    }
  return "";
}

// False (and nothing checked) when the draw changes no pixel: it would prove nothing.
bool ExpectSameOnEveryPath(const Draw& d) {
  // The one-pixel loop is the reference. If it changes nothing the wide paths are not run, and the
  // caller has to treat false as a failure or leave the draw out of its count.
  Result want = Run(d, cpu::RasterPath::PerPixel);
  if (!want.drew) return false;
  int bpp = d.format == RenderTextureFormat::R8 ? 1 : 4;
  for (auto path : {cpu::RasterPath::Fastest, cpu::RasterPath::Portable}) {
    Result got = Run(d, path);
    EXPECT_EQ(Difference(want, got, d.width, bpp), "")
        << (path == cpu::RasterPath::Fastest ? "fastest path" : "portable path");
  }
  return true;
}

// Clip-space vertex of target pixel position (x, y) for a draw over the whole target.
cpu::Vertex At(const Draw& d, float x, float y, Vector2 uv, Color c = Color::white(), float w = 1) {
  // Scales the position by w so that the divide by w brings the vertex back to (x, y) whatever w
  // is. On a 24-wide target x = 18 gives 0.5; with w = 2.5 that is stored as 1.25 and divides back
  // to 0.5. Changing w therefore bends uv and colour across the triangle but leaves its outline
  // alone.
  return {{(x / d.width * 2 - 1) * w, (y / d.height * 2 - 1) * w, 0, w}, uv, c};
}

// A rectangle in target pixels as two triangles, uv from uv0 to uv1.
void Quad(Draw& d, float x0, float y0, float x1, float y1, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1},
          Color c = Color(1, 1, 1, 0.6f)) {
  cpu::Vertex a = At(d, x0, y0, uv0, c), b = At(d, x1, y0, {uv1.x, uv0.y}, c), e = At(d, x1, y1, uv1, c),
              f = At(d, x0, y1, {uv0.x, uv1.y}, c);
  // Both triangles use the corners a and e, so their common diagonal has identical end points.
  // Vertices are appended, so several quads can share one draw and overlap in order.
  d.verts.insert(d.verts.end(), {a, b, e, e, f, a});
}

// Rows of widths 0 to 17 (around the eight-pixel step), starting at several columns and
// running into the right edge of the target, the last row included.
Draw SpanWidths(RenderTextureFormat f, FilterMode filter) {
  Draw d;
  d.width = 30;
  d.height = 18;
  d.format = f;
  d.texture = NoiseTexture(5, 3, filter, TextureWrapMode::Repeat);
  // Row y holds a quad y pixels wide, so row 0 adds an empty one that must mark nothing.
  for (int y = 0; y < 18; ++y) {
    // Every third row is pushed against the right edge: row 17 runs from 13 to 30. The others
    // start at y % 7, so row 10 runs from 3 to 13. The starts vary so that a span does not always
    // begin on a multiple of eight.
    float x0 = y % 3 == 2 ? 30.0f - y : static_cast<float>(y % 7);
    // u starts 0.1 further along on each row and covers 1.3, so spans cross the texture's repeat
    // seam at differing places.
    Quad(d, x0, static_cast<float>(y), x0 + y, y + 1.0f, {0.1f * y, 0}, {0.1f * y + 1.3f, 1});
  }
  return d;
}

// `effect` with its texture (and mask) over the target, uv a little past 0..1.
Draw Effect(ShaderEffect effect, std::shared_ptr<Texture> texture, std::shared_ptr<Texture> mask = nullptr) {
  Draw d;
  d.texture = std::move(texture);
  d.effect.effect = effect;
  d.effectMask = std::move(mask);
  // u covers 1.6 over 24 columns, so about four columns at each side lie outside 0..1 and show the
  // wrap mode.
  Quad(d, 0, 0, 24, 12, {-0.3f, -0.3f}, {1.3f, 1.3f});
  return d;
}

// A sprite mask of scattered pixels, drawn inside or outside.
Draw SpriteMasked(bool inside) {
  Draw d;
  d.texture = NoiseTexture(4, 4, FilterMode::Bilinear, TextureWrapMode::Clamp);
  d.spriteMask = Noise(static_cast<size_t>(d.width) * d.height, inside ? 3 : 4);
  // Zeroes the bytes below 100 and keeps the rest as they are, so the set pixels hold many
  // different non-zero values from 100 to 255. A path that tested for one particular value would
  // differ from one that tested for non-zero.
  for (auto& m : d.spriteMask) m = m < 100 ? 0 : m;
  d.inside = inside;
  Quad(d, 2, 1, 21, 12);
  return d;
}

// Holds a function instead of a finished Draw: the table is built at static initialization, while
// the textures are made when the test body calls make, with the fixture's harness already up.
struct Case {
  const char* name;
  std::function<Draw()> make;
};

const Case kCases[] = {
    {"SpanWidthsAroundTheStepInColour", [] { return SpanWidths(RenderTextureFormat::ARGB32, FilterMode::Bilinear); }},
    {"SpanWidthsAroundTheStepInOneChannel", [] { return SpanWidths(RenderTextureFormat::R8, FilterMode::Bilinear); }},
    {"SpanWidthsPointSampled", [] { return SpanWidths(RenderTextureFormat::ARGB32, FilterMode::Point); }},
    // Many pixels of noise over noise: every byte value meets every other through texture,
    // colour and blend, so a result a rounding step off anywhere shows.
    {"NoiseOverNoisePointSampled",
     [] {
       Draw d;
       d.width = 256;
       d.height = 96;
       d.texture = NoiseTexture(256, 96, FilterMode::Point, TextureWrapMode::Clamp, TextureFormat::RGBA32, 5);
       // A 256 x 96 texture over as many pixels puts one texel on each pixel, 24576 in all. The
       // vertex colour scales red, green and alpha by different amounts.
       Quad(d, 0, 0, 256, 96, {0, 0}, {1, 1}, Color(0.9f, 0.7f, 1, 0.55f));
       return d;
     }},
    {"NoiseOverNoiseBilinear",
     [] {
       Draw d;
       d.width = 256;
       d.height = 96;
       d.texture = NoiseTexture(97, 41, FilterMode::Bilinear, TextureWrapMode::Repeat, TextureFormat::RGBA32, 6);
       // Each corner has its own colour and a slightly skewed uv, so both change along rows and
       // columns. The two corners on the diagonal are repeated with the same values, which keeps
       // the triangles continuous across it.
       d.verts = {At(d, 0, 0, {0.1f, 0}, Color(1, 0.6f, 0.3f, 1)), At(d, 256, 0, {1.3f, 0.2f}, Color(0.5f, 1, 1, 0.3f)),
                  At(d, 256, 96, {1.2f, 1.1f}, Color(1, 1, 0.8f, 0.8f)), At(d, 256, 96, {1.2f, 1.1f}, Color(1, 1, 0.8f, 0.8f)),
                  At(d, 0, 96, {0, 1}, Color(0.7f, 0.9f, 1, 0.5f)), At(d, 0, 0, {0.1f, 0}, Color(1, 0.6f, 0.3f, 1))};
       return d;
     }},
    {"UntexturedVertexColours",
     [] {
       Draw d;
       // Corners lie between pixel centres and no edge is level or upright, so the spans start and
       // end at a different column from row to row.
       d.verts = {At(d, 0.3f, 0.2f, {}, Color(1, 0, 0, 0.9f)), At(d, 23.6f, 1, {}, Color(0, 1, 0, 0.2f)),
                  At(d, 11, 11.7f, {}, Color(0.1f, 0.4f, 1, 0.7f))};
       return d;
     }},
    {"ColoursAndTintOutsideZeroToOneAreClamped",
     [] {
       Draw d;
       d.texture = NoiseTexture(4, 4, FilterMode::Bilinear, TextureWrapMode::Clamp);
       // Goes past both ends of the range: red and alpha are above 1 in tint and vertex colour
       // alike, green is negative in the tint and blue in the vertices.
       d.tint = Color(1.4f, -0.3f, 0.8f, 1.2f);
       Quad(d, 1, 1, 22, 11, {0, 0}, {1, 1}, Color(1.5f, 0.5f, -0.5f, 1.1f));
       return d;
     }},
    {"ViewportPartlyOffTheTarget",
     [] {
       Draw d;
       d.texture = NoiseTexture(6, 6, FilterMode::Bilinear, TextureWrapMode::Clamp);
       // Covers columns -7 to 18 and rows 3 to 16 of a 24 x 12 target, which leaves columns 0 to
       // 18 and rows 3 to 11 to draw on. The quad reaches past clip space on all four sides, so
       // these limits and not its own edges bound the result.
       d.viewport = {-7, 3, 26, 14};
       Quad(d, -10, -5, 40, 30);
       return d;
     }},
    {"OneTexelWideAndHighTextures",
     [] {
       Draw d;
       d.texture = NoiseTexture(1, 5, FilterMode::Bilinear, TextureWrapMode::Repeat);
       Quad(d, 0, 0, 12, 12, {-0.5f, -0.5f}, {1.5f, 1.5f});
       // The effect belongs to the whole draw, so it also applies to the quad added above. Texture
       // and mask are each one texel across in one direction, where bilinear sampling has no
       // second texel to blend with.
       d.effect.effect = ShaderEffect::AlphaMask;
       d.effectMask = NoiseTexture(5, 1, FilterMode::Bilinear, TextureWrapMode::Mirror);
       Quad(d, 12, 0, 24, 12, {-0.5f, -0.5f}, {1.5f, 1.5f});
       return d;
     }},
    {"SingleTexelTexture",
     [] {
       Draw d;
       d.texture = NoiseTexture(1, 1, FilterMode::Bilinear, TextureWrapMode::Clamp);
       // uv runs from -1 to 2, yet each sample can come from nothing but the one texel.
       Quad(d, 0, 0, 24, 12, {-1, -1}, {2, 2});
       return d;
     }},
    {"OneChannelTexture",
     [] {
       Draw d;
       d.texture = NoiseTexture(7, 4, FilterMode::Bilinear, TextureWrapMode::Repeat, TextureFormat::R8);
       Quad(d, 0, 0, 24, 12, {-0.2f, 0}, {2.2f, 1.1f});
       return d;
     }},
    {"PerspectiveTriangles",
     [] {
       Draw d;
       d.texture = NoiseTexture(8, 8, FilterMode::Bilinear, TextureWrapMode::Repeat);
       // The corners stay at these pixel positions, but w of 0.5, 2.5 and 1 makes uv and colour
       // interpolate unevenly over the triangle.
       d.verts = {At(d, 1, 1, {0, 0}, Color(1, 1, 1, 0.8f), 0.5f), At(d, 23, 2, {3, 0}, Color(1, 0, 1, 0.4f), 2.5f),
                  At(d, 12, 11, {1, 3}, Color(0, 1, 1, 0.9f), 1)};
       return d;
     }},
    {"TrianglesCutByTheNearPlane",
     [] {
       Draw d;
       d.texture = NoiseTexture(8, 8, FilterMode::Bilinear, TextureWrapMode::Repeat);
       // The second vertex has a negative w and lies behind the viewer. Cutting that one corner
       // off leaves a four-sided shape, with new corners whose uv and colour are interpolated.
       d.verts = {{{-0.8f, -0.9f, 0, 1}, {0, 0}, Color::white()},
                  {{0.5f, -0.4f, 0, -0.5f}, {2, 0}, Color(1, 1, 1, 0.5f)},
                  {{0.2f, 0.9f, 0, 0.7f}, {1, 2}, Color(1, 0, 0, 0.8f)}};
       return d;
     }},
    {"HugeTrianglesInFixedPoint",
     [] {
       Draw d;  // corners a million pixels away: edge values beyond 52 bits
       d.texture = NoiseTexture(8, 8, FilterMode::Bilinear, TextureWrapMode::Repeat);
       // uv grows with the size: 4e4 over two million pixels is a step of 0.02 per column, so the
       // visible 24 columns still cross about half the texture.
       d.verts = {At(d, -1e6f, -1e6f, {-2e4f, -2e4f}), At(d, 1e6f, -1e6f, {2e4f, -2e4f}, Color(1, 1, 1, 0.5f)),
                  At(d, 12, 1e6f, {0, 2e4f})};
       return d;
     }},
    {"TrianglesTooFarOutForFixedPoint",
     [] {
       Draw d;
       d.texture = NoiseTexture(8, 8, FilterMode::Bilinear, TextureWrapMode::Repeat);
       // Four times as far out as the case before, which makes products of two coordinates sixteen
       // times as large.
       d.verts = {At(d, -4e6f, -4e6f, {-2e4f, -2e4f}), At(d, 4e6f, -4e6f, {2e4f, -2e4f}, Color(1, 1, 1, 0.5f)),
                  At(d, 12, 4e6f, {0, 2e4f})};
       return d;
     }},
    {"SpriteMaskInside", [] { return SpriteMasked(true); }},
    {"SpriteMaskOutside", [] { return SpriteMasked(false); }},
    {"AlphaMaskPaint",
     [] {
       // Texture and mask differ in size, filter and wrap mode, so mixing up the sampling settings
       // of the two would show.
       return Effect(ShaderEffect::AlphaMask, NoiseTexture(6, 5, FilterMode::Bilinear, TextureWrapMode::Clamp),
                     NoiseTexture(3, 7, FilterMode::Point, TextureWrapMode::Repeat, TextureFormat::RGBA32, 11));
     }},
    {"TraceMaskWithAOneChannelMask",
     [] {
       return Effect(ShaderEffect::TraceMask, NoiseTexture(6, 5, FilterMode::Point, TextureWrapMode::MirrorOnce),
                     NoiseTexture(9, 4, FilterMode::Bilinear, TextureWrapMode::Clamp, TextureFormat::R8, 12));
     }},
    {"TraceMaskWithoutAMask",
     [] { return Effect(ShaderEffect::TraceMask, NoiseTexture(6, 5, FilterMode::Bilinear, TextureWrapMode::Mirror)); }},
    {"TraceBrushStampsIntoOneChannel",
     [] {
       Draw d;
       d.format = RenderTextureFormat::R8;
       d.texture = NoiseTexture(5, 5, FilterMode::Bilinear, TextureWrapMode::Clamp);
       d.effect.effect = ShaderEffect::TraceBrush;
       Quad(d, 3, 1, 15, 11, {0, 0}, {1, 1}, Color(0.2f, 0.3f, 0.4f, 0.7f));
       // Overlaps the first stamp in columns 9 to 14 and rows 1 to 10, where the result depends on
       // what that stamp has already written.
       Quad(d, 9, 0, 24, 12, {0, 0}, {1, 1}, Color(0.2f, 0.3f, 0.4f, 0.9f));
       return d;
     }},
    {"LineFillCutsSpansPartWay",
     [] {
       Draw d;
       d.texture = NoiseTexture(5, 2, FilterMode::Bilinear, TextureWrapMode::Repeat);
       d.effect.effect = ShaderEffect::LineFill;
       d.effect.tiling = 3;
       d.effect.fillingValue = -0.43f;
       Quad(d, 0, 0, 24, 12);
       return d;
     }},
    {"SoftShadowDrawsTheSilhouette",
     [] {
       Draw d = Effect(ShaderEffect::SoftShadow, NoiseTexture(5, 5, FilterMode::Bilinear, TextureWrapMode::Clamp));
       d.tint = Color(0, 0, 0, 0.5f);
       return d;
     }},
    {"ShineAndBlurDrawPlain",
     [] {
       Draw d = Effect(ShaderEffect::Shine, NoiseTexture(5, 5, FilterMode::Bilinear, TextureWrapMode::Clamp));
       d.effect.shineLocation = 0.5f;
       return d;
     }},
    {"DrawingIntoItsOwnTextureSeesEarlierPixels",
     [] {
       Draw d;
       // Run passes the target itself as the texture. uv nearly follows the pixel position, so a
       // pixel samples texels at most a few columns or rows away, and whether these hold old or
       // new values depends on the order of reads and writes. A loop that loads a group of pixels
       // before storing any can differ here from one that goes pixel by pixel.
       d.intoOwnTexture = true;
       d.verts = {At(d, 0, 0, {0.02f, 0.05f}), At(d, 24, 0, {1.1f, 0}), At(d, 24, 12, {1.03f, 1.02f}),
                  At(d, 24, 12, {1.03f, 1.02f}), At(d, 0, 12, {0, 1.1f}), At(d, 0, 0, {0.02f, 0.05f})};
       return d;
     }},
};

class RasterPaths : public ::testing::TestWithParam<Case> {
 protected:
  test::Harness h;
};

// GoogleTest finds this by argument lookup and prints the name, where it would otherwise dump the
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A case that draws nothing fails, so no entry in the table can pass without having compared
// something.
TEST_P(RasterPaths, GiveTheSameBytes) { EXPECT_TRUE(ExpectSameOnEveryPath(GetParam().make())) << "nothing was drawn"; }

// The case name becomes part of the test name, so names in the table must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Draws, RasterPaths, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Sprite-mask shapes: the texels whose alpha is above the cutoff, marked on every path alike.
struct MaskCase {
  const char* name;
  float cutoff;
  std::function<Draw()> make;  // the draw's target size, triangles and texture
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

// Takes the target's size, vertices and texture from the draw; its tint, effect, viewport and
// sprite mask play no part. The marks land in the returned vector, one byte per pixel.
std::vector<uint8_t> MaskOf(const Draw& d, float cutoff, cpu::RasterPath path) {
  auto rt = RenderTexture::Create(d.width, d.height);
  rt->Create();
  std::vector<uint8_t> mask(static_cast<size_t>(d.width) * d.height, 0);
  cpu::SetRasterPath(path);
  cpu::Target(*rt).MaskTriangles({0, 0, d.width, d.height}, d.verts, d.texture.get(), cutoff, mask);
  cpu::SetRasterPath(cpu::RasterPath::Fastest);
  return mask;
}

const MaskCase kMaskCases[] = {
    {"UntexturedShapesMarkTheirPixels", 0.5f, [] { return SpanWidths(RenderTextureFormat::ARGB32, FilterMode::Point); }},
    {"BilinearAlphaAboveAHalf", 0.5f,
     [] {
       Draw d = Effect(ShaderEffect::Plain, NoiseTexture(7, 5, FilterMode::Bilinear, TextureWrapMode::Mirror));
       // Adds a triangle with uneven w to the flat quad, so one call marks with both plain and
       // perspective uv.
       d.verts.push_back(At(d, 1, 1, {0, 0}, Color::white(), 0.5f));
       d.verts.push_back(At(d, 23, 2, {3, 0}, Color::white(), 2.5f));
       d.verts.push_back(At(d, 12, 11, {1, 3}, Color::white(), 1));
       return d;
     }},
    // Texels of alpha 128 sit exactly on the cutoff: they stay unmarked.
    {"PointSampledAlphaOverManyPixels", 128 / 255.0f,
     [] {
       Draw d;
       d.width = 256;
       d.height = 96;
       // With random bytes about one texel in 256 has alpha exactly 128, so some 15 of these 3977
       // can be expected to sit on the cutoff.
       d.texture = NoiseTexture(97, 41, FilterMode::Point, TextureWrapMode::Repeat);
       Quad(d, 0, 0, 256, 96, {-0.1f, 0}, {1.7f, 1.2f});
       return d;
     }},
    {"SpanWidthsOfABilinearTexture", 0.2f,
     [] { return SpanWidths(RenderTextureFormat::ARGB32, FilterMode::Bilinear); }},
};

class RasterPathMasks : public ::testing::TestWithParam<MaskCase> {
 protected:
  test::Harness h;
};

TEST_P(RasterPathMasks, MarkTheSamePixels) {
  Draw d = GetParam().make();
  auto want = MaskOf(d, GetParam().cutoff, cpu::RasterPath::PerPixel);
  // An empty or a full mask would match too easily, so the reference must hold both values before
  // the wide paths are compared with it.
  ASSERT_NE(std::count(want.begin(), want.end(), 1), 0) << "nothing was marked";
  ASSERT_NE(std::count(want.begin(), want.end(), 0), 0) << "everything was marked";
  for (auto path : {cpu::RasterPath::Fastest, cpu::RasterPath::Portable})
    EXPECT_EQ(MaskOf(d, GetParam().cutoff, path), want)
        << (path == cpu::RasterPath::Fastest ? "fastest path" : "portable path");
}

INSTANTIATE_TEST_SUITE_P(Shapes, RasterPathMasks, ::testing::ValuesIn(kMaskCases),
                         [](const ::testing::TestParamInfo<MaskCase>& i) { return std::string(i.param.name); });

// Random draws from a fixed seed: every mix of target and texture format, filter, wrap mode,
// effect, tint, mask and triangle size the cases above do not pin down one by one.
TEST(RasterPathsRandom, GiveTheSameBytes) {
  test::Harness h;
  std::mt19937 rng(20);
  auto U = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto I = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  const TextureWrapMode wraps[] = {TextureWrapMode::Clamp, TextureWrapMode::Repeat, TextureWrapMode::Mirror,
                                   TextureWrapMode::MirrorOnce};
  auto texture = [&] {
    // Half the textures are point sampled and one in four has a single channel. Sizes from 1 to 9
    // include the one-texel edge cases.
    return NoiseTexture(I(1, 9), I(1, 9), I(0, 1) ? FilterMode::Point : FilterMode::Bilinear, wraps[I(0, 3)],
                        I(0, 3) ? TextureFormat::RGBA32 : TextureFormat::R8, static_cast<uint32_t>(I(0, 1000)));
  };
  int checked = 0;
  for (int draw = 0; draw < 150; ++draw) {
    Draw d;
    d.width = I(1, 3) ? I(1, 40) : I(41, 90);
    d.height = I(1, 16);
    d.format = I(0, 3) ? RenderTextureFormat::ARGB32 : RenderTextureFormat::R8;
    // One draw in six has no texture, and one in three no effect mask.
    if (I(0, 5)) d.texture = texture();
    if (I(0, 2)) d.effectMask = texture();
    d.effect.effect = static_cast<ShaderEffect>(I(0, 7));
    d.effect.tiling = U(-3, 3);
    d.effect.fillingValue = U(-1, 0.5f);
    if (I(0, 1)) d.tint = Color(U(-0.2f, 1.3f), U(0, 1), U(0, 1), U(-0.2f, 1.3f));
    // One draw in five gets a sprite mask, seeded by its own number so that no two of these masks
    // share a seed.
    if (!I(0, 4)) {
      d.spriteMask = Noise(static_cast<size_t>(d.width) * d.height, static_cast<uint32_t>(draw));
      d.inside = I(0, 1);
    }
    bool perspective = !I(0, 2);
    // Most draws keep their corners near the target; one in four spreads them up to three times as
    // far as its edge, for long triangles that are cut by it.
    float reach = I(0, 3) ? 1.3f : 3.0f;
    // Up to four triangles wide enough to reach the target.
    for (int v = 0, n = I(1, 4) * 3; v < n; ++v) {
      // w stays positive, so nothing here lies behind the viewer. Multiplying x and y by it keeps
      // the corner within reach after the divide.
      float w = perspective ? U(0.2f, 3) : 1;
      d.verts.push_back({{U(-reach, reach) * w, U(-reach, reach) * w, 0, w}, {U(-2, 3), U(-2, 3)},
                         I(0, 1) ? Color::white() : Color(U(-0.2f, 1.2f), U(0, 1), U(0, 1), U(-0.2f, 1.2f))});
    }
    SCOPED_TRACE("draw " + std::to_string(draw));
    // Adds 1 for a draw that changed something and 0 for one that missed.
    checked += ExpectSameOnEveryPath(d);
  }
  // At least 76 of the 150 draws must have been compared, or the test would pass on draws that
  // never touched a pixel.
  EXPECT_GT(checked, 75) << "too few of the draws reached the target";
}

}  // namespace
