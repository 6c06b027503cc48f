// The effect materials as GL programs against the CPU rasteriser: a sprite with each material
// drawn by a render-texture camera on the GPU, compared with cpu::DrawPass of the same pass.
// The cosmetic ones (shine, blur, soft shadow) draw plain on the CPU: they are compared where
// they add nothing, and checked on their own where they do.
#include <functional>

#include "engine/render/effect_materials.h"
#include "gl_fixture.h"

using namespace engine;

namespace {

// A texture of 8 x 8 texels from a function of the texel, point sampled.
std::shared_ptr<Texture2D> Texels(std::function<Color(int, int)> f, TextureFormat format = TextureFormat::RGBA32,
                                  TextureWrapMode wrap = TextureWrapMode::Clamp) {
  auto t = Texture2D::Create(8, 8, format);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) t->SetPixel(x, y, f(x, y));
  t->Apply();
  t->filterMode = FilterMode::Point;
  t->wrapMode = wrap;
  return t;
}

std::shared_ptr<Texture2D> Pattern() {
  return Texels([](int x, int y) { return Color(x / 7.0f, y / 7.0f, (x + y) % 3 / 2.0f, 0.4f + 0.6f * ((x ^ y) & 1)); });
}

// Alpha (and red) in steps: 0, a third, two thirds, whole.
std::shared_ptr<Texture2D> Steps(TextureFormat f) {
  return Texels([](int x, int y) { float v = ((x / 2 + y) % 4) / 3.0f; return Color(v, 0.5f, 1, v); }, f);
}
std::shared_ptr<Texture2D> Steps() { return Steps(TextureFormat::RGBA32); }

struct EffectCase {
  const char* name;
  std::function<std::shared_ptr<Material>()> material;
  std::function<std::shared_ptr<Texture2D>()> sprite;  // the sprite's picture
  RenderTextureFormat target = RenderTextureFormat::ARGB32;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class GLEffect : public gltest::GLScene, public ::testing::WithParamInterface<EffectCase> {
 protected:
  static constexpr int kTw = 64, kTh = 48;

  // A target camera, 8 pixels a unit, and one sprite 3 units across at the origin: each texel
  // covers 3 x 3 whole pixels (x 20..43, y 12..35).
  void Build(const std::shared_ptr<Material>& m, std::shared_ptr<Texture2D> picture, RenderTextureFormat format) {
    auto* go = GameObject::Create("Target Camera");
    go->transform()->set_position({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3;
    cam->backgroundColor = Color(0.25f, 0.5f, 0.75f, 1.0f);
    target = RenderTexture::Create(kTw, kTh, 0, format);
    target->Create();
    cam->targetTexture = target;
    auto* s = GameObject::Create("Effect");
    s->transform()->set_localScale({3, 3, 1});
    auto* sr = s->AddComponent<SpriteRenderer>();
    sr->set_sprite(Sprite::Create(std::move(picture), Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8));
    sr->set_sharedMaterial(m);
    h.Step(2);
  }

  std::vector<Color32> CpuPicture() {
    for (const CameraPass& p : RenderSystem::Get()->frame().passes)
      if (p.target == target.get()) {
        auto rt = RenderTexture::Create(kTw, kTh, 0, target->renderFormat());
        rt->Create();
        cpu::DrawPass(RenderSystem::Get()->frame(), p, *rt);
        return gltest::Pixels(*rt);
      }
    return {};
  }

  Color32 Px(const std::vector<Color32>& px, int x, int y) const { return px[static_cast<size_t>(x + y * kTw)]; }

  std::shared_ptr<RenderTexture> target;
};

TEST_P(GLEffect, TheGpuPictureMatchesTheCpuPicture) {
  const EffectCase& c = GetParam();
  Build(c.material(), c.sprite(), c.target);
  auto gpu = gltest::Pixels(*target), cpu = CpuPicture();
  ASSERT_FALSE(cpu.empty());
  gltest::Diff d = gltest::Compare(gpu, cpu, kTw, 2);
  EXPECT_EQ(d.count, 0) << d.Describe(gpu, cpu, kTw);
  // The sprite drew something other than the background.
  EXPECT_NE(Px(gpu, 32, 24), Px(gpu, 2, 2));
  EXPECT_FALSE(h.LogContains("no built-in shader"));
}

const EffectCase kCases[] = {
    {"AlphaMaskPaint", [] { return effects::AlphaMaskPaint(nullptr, Steps()); }, Pattern},
    {"TraceMask", [] { return effects::TraceMask(nullptr, Steps(TextureFormat::R8)); }, Pattern},
    {"TraceMaskWithoutMask", [] { return effects::TraceMask(nullptr, nullptr); }, Pattern},
    {"TraceBrushIntoR8", [] { return effects::TraceBrush(nullptr); }, [] { return Steps(); }, RenderTextureFormat::R8},
    {"TraceBrushIntoColour", [] { return effects::TraceBrush(nullptr); }, [] { return Steps(); }},
    {"LineFill",
     [] { return effects::LineFill(3, -0.37f); },
     [] { return Texels([](int x, int) { return x < 4 ? Color::red() : Color(0, 1, 0, 0.5f); }, TextureFormat::RGBA32,
                        TextureWrapMode::Repeat); }},
    {"SoftShadowOfNoSize", [] { return effects::SoftShadow(Color(0.1f, 0, 0.3f, 0.6f), 0); }, [] { return Steps(); }},
    {"BlurOfZero", [] { return effects::Blur(0); }, Pattern},
    {"ShineAtTheStart", [] { return effects::Shine(0); }, Pattern},
    {"ShineAtTheEnd", [] { return effects::Shine(1); }, Pattern},
};

INSTANTIATE_TEST_SUITE_P(Effects, GLEffect, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EffectCase>& i) { return std::string(i.param.name); });

// The cosmetic programs on their own.
class GLCosmeticEffect : public GLEffect {};

TEST_F(GLCosmeticEffect, ShineHalfWayBrightensTheMiddleDiagonalOnly) {
  auto grey = [] { return Texels([](int, int) { return Color(0.3f, 0.3f, 0.3f, 1); }); };
  Build(effects::Shine(0.5f), grey(), RenderTextureFormat::ARGB32);
  auto gpu = gltest::Pixels(*target), cpu = CpuPicture();
  EXPECT_GT(Px(gpu, 32, 24).r, Px(cpu, 32, 24).r + 100);  // on the band
  EXPECT_GT(Px(gpu, 21, 34).r, Px(cpu, 21, 34).r + 100);  // the band runs upper left to lower right
  EXPECT_TRUE(gltest::Near(Px(gpu, 21, 13), Px(cpu, 21, 13)));  // the corners stay
  EXPECT_TRUE(gltest::Near(Px(gpu, 42, 34), Px(cpu, 42, 34)));
}

TEST_F(GLCosmeticEffect, BlurSoftensAHardEdgeAndLeavesFlatAreas) {
  auto halves = Texels([](int x, int) { return x < 4 ? Color::black() : Color::white(); });
  Build(effects::Blur(2), halves, RenderTextureFormat::ARGB32);
  auto gpu = gltest::Pixels(*target);
  // The edge at x = 32: grey on both sides of it, flat far from it (clamped at the sprite's side).
  EXPECT_GT(Px(gpu, 31, 24).r, 20);
  EXPECT_LT(Px(gpu, 32, 24).r, 235);
  EXPECT_TRUE(gltest::Near(Px(gpu, 21, 24), Color32(0, 0, 0, 255)));
  EXPECT_TRUE(gltest::Near(Px(gpu, 42, 24), Color32(255, 255, 255, 255)));
}

// The blur is worked out once per texture and radius: an edit of the texture or a new radius
// must show in the next frame.
TEST_F(GLCosmeticEffect, BlurFollowsEditsOfTheTextureAndOfItsRadius) {
  auto halves = Texels([](int x, int) { return x < 4 ? Color::black() : Color::white(); });
  auto blur = effects::Blur(2);
  Build(blur, halves, RenderTextureFormat::ARGB32);
  EXPECT_GT(Px(gltest::Pixels(*target), 31, 24).r, 20);

  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) halves->SetPixel(x, y, x < 6 ? Color::black() : Color::white());
  halves->Apply();
  h.Step();
  auto gpu = gltest::Pixels(*target);
  EXPECT_TRUE(gltest::Near(Px(gpu, 31, 24), Color32(0, 0, 0, 255)));  // the edge moved away
  EXPECT_GT(Px(gpu, 37, 24).r, 20);                                    // to x = 38
  EXPECT_LT(Px(gpu, 38, 24).r, 235);

  blur->SetInt(props::kBlurIntensity, 0);
  h.Step();
  gpu = gltest::Pixels(*target);
  EXPECT_TRUE(gltest::Near(Px(gpu, 37, 24), Color32(0, 0, 0, 255)));  // hard again
  EXPECT_TRUE(gltest::Near(Px(gpu, 38, 24), Color32(255, 255, 255, 255)));
  blur->SetInt(props::kBlurIntensity, 3);
  h.Step();
  EXPECT_GT(Px(gltest::Pixels(*target), 37, 24).r, 20);
}

TEST_F(GLCosmeticEffect, SoftShadowFadesAtTheShapesEdge) {
  auto square = Texels([](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 6 ? Color::white() : Color::clear(); });
  Build(effects::SoftShadow(Color::black(), 1), square, RenderTextureFormat::ARGB32);
  auto gpu = gltest::Pixels(*target), cpu = CpuPicture();
  Color32 bg = Px(cpu, 2, 2);
  // Deep inside: the full shadow as on the CPU; just outside the square: some shadow.
  EXPECT_TRUE(gltest::Near(Px(gpu, 32, 24), Px(cpu, 32, 24)));
  EXPECT_EQ(Px(cpu, 25, 24), bg);
  EXPECT_LT(Px(gpu, 25, 24).b, bg.b - 10);
}

}  // namespace
