// The effect materials on the CPU rasterizer: each drawn over a whole small target through a
// command buffer, its pixels checked against what the effect means.
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

class EffectRaster : public ::testing::Test {
 protected:
  static std::shared_ptr<RenderTexture> Target(int w, int h, RenderTextureFormat f, Color clear) {
    auto rt = RenderTexture::Create(w, h, 0, f);
    rt->Create();
    CommandBuffer cb;
    cb.SetRenderTarget(rt);
    cb.ClearRenderTarget(false, true, clear);
    Graphics::ExecuteCommandBuffer(cb);
    return rt;
  }

  // Texels given column by column (each column the same top to bottom), point sampled.
  static std::shared_ptr<Texture2D> Columns(const std::vector<Color>& cols, int h = 1,
                                            TextureFormat f = TextureFormat::RGBA32) {
    auto t = Texture2D::Create(static_cast<int>(cols.size()), h, f);
    for (int y = 0; y < h; ++y)
      for (size_t x = 0; x < cols.size(); ++x) t->SetPixel(static_cast<int>(x), y, cols[x]);
    t->Apply();
    t->filterMode = FilterMode::Point;
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
  }

  // The material over the whole target, uv 0..1 across it, vertex colour `vc`.
  static void Cover(const std::shared_ptr<RenderTexture>& rt, std::shared_ptr<Material> m, Color vc = Color::white()) {
    auto mesh = Mesh::Create();
    mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh->set_uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->set_colors({vc, vc, vc, vc});
    mesh->set_triangles({0, 1, 2, 2, 3, 0});
    CommandBuffer cb;
    cb.SetRenderTarget(rt);
    cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, 1, 0, 1));
    cb.DrawMesh(mesh, Matrix4x4(1.0f), std::move(m));
    Graphics::ExecuteCommandBuffer(cb);
  }

  static Color32 At(const Texture& t, int x, int y) { return Color32(t.Texel(x, y)); }

  test::Harness h;
};

const Color kBlue(0, 0, 1, 1);

TEST_F(EffectRaster, AlphaMaskPaintShowsItsTextureWhereTheMaskIsOpaque) {
  auto rt = Target(4, 2, RenderTextureFormat::ARGB32, kBlue);
  auto red = Columns({Color::red(), Color::red(), Color::red(), Color::red()});
  auto mask = Columns({Color(0, 0, 0, 1), Color(1, 1, 1, 0.5f), Color(1, 1, 1, 0), Color(0, 0, 0, 1)});
  Cover(rt, effects::AlphaMaskPaint(red, mask));
  EXPECT_EQ(At(*rt, 0, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(*rt, 1, 1), Color32(128, 0, 127, 255));  // half through
  EXPECT_EQ(At(*rt, 2, 0), Color32(0, 0, 255, 255));    // masked out: the target stays
  EXPECT_EQ(At(*rt, 3, 0), Color32(255, 0, 0, 255));
}

TEST_F(EffectRaster, TraceMaskShowsItsTextureWhereTheSingleChannelMaskIsSet) {
  auto rt = Target(4, 1, RenderTextureFormat::ARGB32, kBlue);
  auto green = Columns({Color::green(), Color::green(), Color::green(), Color::green()});
  auto mask = Columns({Color(1, 0, 0, 1), Color(0, 0, 0, 1), Color(0.5f, 0, 0, 1), Color(1, 0, 0, 1)}, 1,
                      TextureFormat::R8);
  Cover(rt, effects::TraceMask(green, mask));
  EXPECT_EQ(At(*rt, 0, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(At(*rt, 1, 0), Color32(0, 0, 255, 255));
  EXPECT_EQ(At(*rt, 2, 0), Color32(0, 128, 127, 255));
  // No mask at all: nothing is hidden.
  auto rt2 = Target(2, 1, RenderTextureFormat::ARGB32, kBlue);
  Cover(rt2, effects::TraceMask(green, nullptr));
  EXPECT_EQ(At(*rt2, 1, 0), Color32(0, 255, 0, 255));
}

TEST_F(EffectRaster, TraceBrushStampsRaiseTheMaskByTheirCoverageWhateverTheirColour) {
  auto rt = Target(3, 1, RenderTextureFormat::R8, Color::clear());
  // Black, half-covering texels: the colour does not matter, the coverage does.
  auto brush = Columns({Color(0, 0, 0, 0.5f), Color(0, 0, 0, 1), Color(0, 0, 0, 0)});
  auto m = effects::TraceBrush(brush);
  Cover(rt, m);
  EXPECT_EQ(rt->data()[0], 128);
  EXPECT_EQ(rt->data()[1], 255);
  EXPECT_EQ(rt->data()[2], 0);
  Cover(rt, m);
  EXPECT_EQ(rt->data()[0], 192);  // 0.5 + 0.5 * 0.5
  EXPECT_EQ(rt->data()[1], 255);
  // The vertex alpha scales the coverage.
  auto rt2 = Target(1, 1, RenderTextureFormat::R8, Color::clear());
  Cover(rt2, effects::TraceBrush(nullptr), Color(1, 1, 1, 0.25f));
  EXPECT_EQ(rt2->data()[0], 64);
}

TEST_F(EffectRaster, LineFillRepeatsItsTextureAndDrawsOnlyThePartNotYetFilled) {
  auto stripes = Columns({Color::red(), Color::green()});
  stripes->wrapMode = TextureWrapMode::Repeat;
  auto m = effects::LineFill(2, 0);
  m->set_mainTexture(stripes);
  auto rt = Target(8, 1, RenderTextureFormat::ARGB32, kBlue);
  Cover(rt, m);
  // Two repeats across eight pixels: red, red... in runs of two.
  const Color32 r(255, 0, 0, 255), g(0, 255, 0, 255), b(0, 0, 255, 255);
  std::vector<Color32> want = {r, r, g, g, r, r, g, g};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(*rt, x, 0), want[static_cast<size_t>(x)]) << x;
  // Filling -0.5: the first half (uv.x below 0.5) is gone.
  m->SetFloat(props::kFillingValue, -0.5f);
  auto rt2 = Target(8, 1, RenderTextureFormat::ARGB32, kBlue);
  Cover(rt2, m);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(*rt2, x, 0), x < 4 ? b : want[static_cast<size_t>(x)]) << x;
  // A line material without "_Tiling" repeats once.
  auto plain = Material::Create(shaders::kLineFill);
  plain->set_mainTexture(stripes);
  auto rt3 = Target(4, 1, RenderTextureFormat::ARGB32, kBlue);
  Cover(rt3, plain);
  EXPECT_EQ(At(*rt3, 1, 0), r);
  EXPECT_EQ(At(*rt3, 2, 0), g);
}

TEST_F(EffectRaster, SoftShadowDrawsTheTextureShapeInItsColour) {
  auto rt = Target(2, 1, RenderTextureFormat::ARGB32, Color::white());
  auto shape = Columns({Color(1, 0, 0, 1), Color(0, 1, 0, 0)});
  auto m = effects::SoftShadow(Color(0, 0, 0, 0.5f), 0);
  m->set_mainTexture(shape);
  Cover(rt, m);
  EXPECT_EQ(At(*rt, 0, 0), Color32(128, 128, 128, 255));  // half-black over white, not red
  EXPECT_EQ(At(*rt, 1, 0), Color32(255, 255, 255, 255));  // no shape there
}

TEST_F(EffectRaster, ShineAndBlurDrawPlainOnTheCpu) {
  auto pattern = Columns({Color::red(), Color(0, 1, 0, 0.5f), Color::white()});
  auto plain = Material::Create("Unlit/Texture");
  plain->set_mainTexture(pattern);
  auto want = Target(3, 1, RenderTextureFormat::ARGB32, kBlue);
  Cover(want, plain);
  for (auto m : {effects::Shine(0.5f), effects::Blur(4)}) {
    m->set_mainTexture(pattern);
    auto rt = Target(3, 1, RenderTextureFormat::ARGB32, kBlue);
    Cover(rt, m);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(*rt, x, 0), At(*want, x, 0)) << m->shaderName() << " " << x;
  }
}

TEST_F(EffectRaster, ShaderNamesAndDefaults) {
  EXPECT_EQ(EffectOf("Scriblane/TraceBrush"), ShaderEffect::TraceBrush);
  EXPECT_EQ(EffectOf("Scriblane/TraceMask"), ShaderEffect::TraceMask);
  EXPECT_EQ(EffectOf("Sprites/Default"), ShaderEffect::Plain);
  EffectParams line = EffectParams::Of(Material::Create(shaders::kLineFill).get());
  EXPECT_EQ(line.tiling, 1);
  EXPECT_EQ(line.fillingValue, 0);
  auto blur = effects::Blur(3);
  EXPECT_EQ(blur->GetInt(props::kBlurIntensity), 3);
  blur->SetInt(props::kBlurIntensity, -2);  // a negative radius blurs nothing
  EXPECT_EQ(EffectParams::Of(blur.get()).blurIntensity, 0);
  // A destroyed mask texture masks nothing rather than being read.
  auto mask = Texture2D::Create(1, 1);
  auto m = effects::AlphaMaskPaint(nullptr, mask);
  EXPECT_EQ(EffectParams::Of(m.get()).mask, mask.get());
  DestroyImmediate(mask.get());
  EXPECT_EQ(EffectParams::Of(m.get()).mask, nullptr);
}

}  // namespace
