// Render textures drawn as framebuffers and read back, against the CPU reference of the same
// quads; texture uploads that follow the dirty rectangles.
#include "gl_fixture.h"

using namespace engine;
using gltest::Near;

namespace {

// Every test builds a RenderFrame and a CameraPass by hand, without a scene, and sends them to the
// GL backend. The expected pixels come from the CPU rasteriser or are written out in the test.
class GLTextures : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves gl null. GoogleTest then skips the test body but still runs
  // TearDown, which is why TearDown checks the pointer first.
  void SetUp() override {
    GL_TEST_REQUIRE_CONTEXT();
    std::string error;
    gl = GLRenderBackend::Create(error);
    ASSERT_TRUE(gl) << error;
  }
  void TearDown() override {
    if (!gl) return;
    // The error check reads the harness log, so this call has to come before the expectation
    // below. An empty frame is enough, since nothing needs drawing.
    gl->EndFrame(RenderFrame{});  // reports GL errors
    EXPECT_FALSE(h.LogContains("OpenGL: error")) << "the backend made a bad GL call";
  }

  // A pass over a `w` x `h` target in pixel units.
  static CameraPass PixelPass(int w, int h, Color background = Color(0.2f, 0.2f, 0.2f, 1)) {
    CameraPass pass;
    // One world unit is one pixel with the origin at the lower left, so a quad at Rect(4, 4, 30,
    // 20) covers columns 4 to 33 and rows 4 to 23. Pixel (x, y) is then element x + y * w of the
    // picture.
    pass.projection = OrthoMatrix(0, float(w), 0, float(h));
    pass.pixelRect = Rect(0, 0, float(w), float(h));
    pass.clearFlags = CameraClearFlags::SolidColor;
    pass.background = background;
    return pass;
  }

  // Adds the four corners to `f`, going lower left, upper left, upper right, lower right, and
  // returns an item that refers to them by index. The item is therefore meaningful only with that
  // same frame. Texture and material are kept as plain pointers, so the caller must hold them
  // until the pass is drawn.
  static DrawItem Quad(RenderFrame& f, Rect r, Color c, const Texture* tex = nullptr, const Material* mat = nullptr) {
    RenderVertex v[4] = {{{r.x, r.y, 0}, {0, 0}, c},
                         {{r.x, r.yMax(), 0}, {0, 1}, c},
                         {{r.xMax(), r.yMax(), 0}, {1, 1}, c},
                         {{r.xMax(), r.y, 0}, {1, 0}, c}};
    DrawItem d;
    d.firstIndex = f.AddQuad(v);
    d.indexCount = 6;
    d.texture = tex;
    d.material = mat;
    return d;
  }

  static std::shared_ptr<RenderTexture> Target(int w, int h, RenderTextureFormat f = RenderTextureFormat::ARGB32) {
    auto rt = RenderTexture::Create(w, h, 24, f);
    rt->Create();
    return rt;
  }

  // Draws `pass` into a fresh target on the GPU and on the CPU; both pictures.
  std::pair<std::vector<Color32>, std::vector<Color32>> DrawBoth(const RenderFrame& f, const CameraPass& pass, int w,
                                                                 int hgt,
                                                                 RenderTextureFormat fmt = RenderTextureFormat::ARGB32) {
    // Two separate targets of the same size and format, so neither renderer can see what the other
    // drew.
    auto gpu = Target(w, hgt, fmt), cpu = Target(w, hgt, fmt);
    gl->DrawPassToTexture(f, pass, *gpu);
    cpu::DrawPass(f, pass, *cpu);
    return {gltest::Pixels(*gpu), gltest::Pixels(*cpu)};
  }

  // Members are destroyed in reverse order, so the backend goes before the harness.
  test::Harness h;
  std::unique_ptr<GLRenderBackend> gl;
};

}  // namespace

// Covers opaque, translucent and textured quads plus a free triangle in one pass. Items overlap,
// so their order in pass.items matters to the blended result.
TEST_F(GLTextures, RenderTextureReadBackEqualsTheCpuReferenceOfTheSameQuads) {
  const int w = 64, hgt = 48;
  RenderFrame f;
  CameraPass pass = PixelPass(w, hgt);
  auto checker = Texture2D::Create(2, 2);
  checker->SetPixels32({Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255),
                        Color32(255, 255, 255, 128)});
  // Two texels stretched over 24 pixels give blocks of 12 by 12. Point filtering keeps the borders
  // between them sharp instead of spreading a gradient across the quad.
  checker->filterMode = FilterMode::Point;
  checker->Apply();
  auto tint = Material::Create("Sprites/Default");
  tint->set_color(Color(1, 1, 1, 0.75f));
  pass.items.push_back(Quad(f, Rect(4, 4, 30, 20), Color::red()));
  pass.items.push_back(Quad(f, Rect(20, 10, 30, 30), Color(0, 0, 1, 0.5f)));
  pass.items.push_back(Quad(f, Rect(36, 2, 24, 24), Color(1, 1, 0.5f, 1), checker.get(), tint.get()));
  // A triangle fan off the pixel grid.
  RenderVertex tri[3] = {{{2.3f, 30.7f, 0}, {0, 0}, Color::green()},
                         {{14.1f, 46.2f, 0}, {0, 0}, Color(0, 1, 1, 1)},
                         {{29.6f, 33.3f, 0}, {0, 0}, Color(1, 0, 1, 0.6f)}};
  // AddTriangles takes its own index list, so this item spans 3 indices where a quad spans 6.
  DrawItem t;
  t.firstIndex = f.AddTriangles({tri[0], tri[1], tri[2]}, {0, 1, 2});
  t.indexCount = 3;
  pass.items.push_back(t);

  auto [gpu, cpu] = DrawBoth(f, pass, w, hgt);
  gltest::Diff d = gltest::Compare(gpu, cpu, w, 2);
  // The triangle's slanted edges run close to pixel centres, where the two rasterisers may decide
  // differently, so a small count is allowed. The tests whose shapes lie on whole pixels expect
  // zero.
  EXPECT_LE(d.count, 6) << d.Describe(gpu, cpu, w);
  EXPECT_TRUE(Near(gpu[size_t(10 + 10 * w)], Color32(255, 0, 0, 255)));
  // Pixel (25, 15) lies in both the red quad (x 4 to 34, y 4 to 24) and the blue one (x 20 to 50,
  // y 10 to 40). Half blue over red gives 128 in each of the two channels, and alpha stays full
  // over an opaque picture.
  EXPECT_TRUE(Near(gpu[size_t(25 + 15 * w)], Color32(128, 0, 128, 255)));
}

TEST_F(GLTextures, MasksAndMeshesInARenderTextureMatchTheCpu) {
  const int w = 48, hgt = 48;
  RenderFrame f;
  CameraPass pass = PixelPass(w, hgt, Color::clear());
  // A diamond mask (its edges off the pixel centres); one quad inside it, one outside.
  RenderVertex diamond[4] = {{{24.3f, 4.2f, 0}, {0.5f, 0}, Color::white()},
                             {{4.3f, 24.2f, 0}, {0, 0.5f}, Color::white()},
                             {{24.3f, 44.2f, 0}, {0.5f, 1}, Color::white()},
                             {{44.3f, 24.2f, 0}, {1, 0.5f}, Color::white()}};
  MaskShape shape;
  shape.firstIndex = f.AddQuad(diamond);
  shape.indexCount = 6;
  // Masking goes through two levels of index: an item's maskSet picks an entry of f.maskSets, and
  // that entry lists positions in f.masks. Here both are 0.
  f.masks.push_back(shape);
  f.maskSets.push_back({0});
  // The green quad spans rows 0 to 29 and the red one rows 20 to 47, so in rows 20 to 29 only the
  // mask decides which of them shows.
  DrawItem in = Quad(f, Rect(0, 0, 48, 30), Color::green());
  in.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  in.maskSet = 0;
  DrawItem out = Quad(f, Rect(0, 20, 48, 28), Color(1, 0, 0, 0.5f));
  out.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  out.maskSet = 0;
  pass.items.push_back(in);
  pass.items.push_back(out);
  // An unlit mesh through a matrix.
  auto mesh = Mesh::Create();
  // A unit square in two triangles. The matrix below scales it to 10 by 6 first and then moves it,
  // so it covers x 30 to 40 and y 30 to 36; the opposite order would scale the offset too.
  mesh->set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  mesh->set_triangles({0, 1, 2, 0, 2, 3});
  auto mat = Material::Create("Unlit/Color");
  mat->set_color(Color(0, 0, 1, 1));
  DrawItem m;
  m.kind = DrawKind::Mesh;
  m.mesh = mesh.get();
  m.material = mat.get();
  m.matrix = glm::translate(Matrix4x4(1.0f), Vector3(30, 30, 0)) * glm::scale(Matrix4x4(1.0f), Vector3(10, 6, 1));
  pass.items.push_back(m);

  auto [gpu, cpu] = DrawBoth(f, pass, w, hgt);
  gltest::Diff d = gltest::Compare(gpu, cpu, w, 2);
  EXPECT_LE(d.count, 6) << d.Describe(gpu, cpu, w);
  EXPECT_TRUE(Near(gpu[size_t(24 + 10 * w)], Color32(0, 255, 0, 255)));  // inside, below the red
  // The diamond reaches 20 units from (24.3, 24.2), counted as |dx| + |dy|. The centre of pixel
  // (2, 2) is 21.8 away in x alone, so green is masked off, and the red quad starts only at row
  // 20.
  EXPECT_TRUE(Near(gpu[size_t(2 + 2 * w)], Color32(0, 0, 0, 0)));        // outside the diamond
  // Alpha 128 fixes how alpha itself blends: 0.5 is added as it is over an empty target.
  // Multiplying it by the source alpha once more would give 0.25, or 64.
  EXPECT_TRUE(Near(gpu[size_t(2 + 40 * w)], Color32(128, 0, 0, 128)));   // red half over clear
  EXPECT_TRUE(Near(gpu[size_t(35 + 33 * w)], Color32(0, 0, 255, 255)));
}

// All quad edges lie on whole pixels, so the pictures must agree everywhere. The target keeps one
// channel, hence the checks on red alone: 255 under the opaque stamp, about 128 under the half
// transparent one and 0 where nothing was drawn.
TEST_F(GLTextures, SingleChannelTargetsTakeStamps) {
  const int w = 20, hgt = 10;
  RenderFrame f;
  CameraPass pass = PixelPass(w, hgt, Color::clear());
  pass.items.push_back(Quad(f, Rect(2, 2, 6, 4), Color::white()));
  pass.items.push_back(Quad(f, Rect(10, 0, 8, 10), Color(1, 1, 1, 0.5f)));
  auto [gpu, cpu] = DrawBoth(f, pass, w, hgt, RenderTextureFormat::R8);
  gltest::Diff d = gltest::Compare(gpu, cpu, w, 1);
  EXPECT_EQ(d.count, 0) << d.Describe(gpu, cpu, w);
  EXPECT_EQ(gpu[size_t(4 + 3 * w)].r, 255);
  EXPECT_NEAR(gpu[size_t(12 + 3 * w)].r, 128, 1);
  EXPECT_EQ(gpu[size_t(0)].r, 0);
}

TEST_F(GLTextures, TheStartingPictureOfARenderTextureIsItsPixels) {
  const int w = 8, hgt = 8;
  auto rt = Target(w, hgt);
  {
    // Paints the texture green on the CPU side. The block ends the CPU target's life before the GL
    // backend draws into the same texture.
    cpu::Target t(*rt);
    t.Clear(Color::green(), {0, 0, w, hgt});
    t.Finish();
  }
  RenderFrame f;
  CameraPass pass = PixelPass(w, hgt);
  // Without a clear, the GL pass has to start from the green pixels. The red quad covers only
  // columns 0 to 3, so pixel (6, 6) stays green only if they were carried over.
  pass.clearFlags = CameraClearFlags::Nothing;
  pass.items.push_back(Quad(f, Rect(0, 0, 4, 8), Color::red()));
  gl->DrawPassToTexture(f, pass, *rt);
  EXPECT_EQ(Color32(rt->Texel(1, 1)), Color32(255, 0, 0, 255));
  EXPECT_EQ(Color32(rt->Texel(6, 6)), Color32(0, 255, 0, 255));
}

TEST_F(GLTextures, UploadsFollowTheDirtyRectangle) {
  const int w = 8, hgt = 8;
  auto tex = gltest::SolidTexture(Color::red(), 8);
  RenderFrame f;
  CameraPass pass = PixelPass(w, hgt);
  pass.items.push_back(Quad(f, Rect(0, 0, 8, 8), Color::white(), tex.get()));
  // Each call draws into a fresh target, so the result shows what the GL copy of the texture holds
  // now and nothing of an earlier draw. The quad is white and matches the target's 8 by 8 pixels,
  // so each texel lands on one pixel unchanged.
  auto draw = [&] {
    auto rt = Target(w, hgt);
    gl->DrawPassToTexture(f, pass, *rt);
    return gltest::Pixels(*rt);
  };
  auto at = [&](const std::vector<Color32>& px, int x, int y) { return px[size_t(x + y * w)]; };
  EXPECT_EQ(at(draw(), 0, 0), Color32(255, 0, 0, 255));

  // A change behind Apply's back stays on the CPU; the set pixel's rectangle goes up.
  const_cast<uint8_t*>(tex->data())[0] = 0;  // pixel (0, 0) loses its red
  // These two pixels make a dirty rectangle of columns 5 to 6 in row 6. Pixel (4, 6) below checks
  // just past its left edge.
  tex->SetPixel(5, 6, Color::blue());
  tex->SetPixel(6, 6, Color::blue());
  tex->Apply();
  auto px = draw();
  EXPECT_EQ(at(px, 5, 6), Color32(0, 0, 255, 255));
  EXPECT_EQ(at(px, 6, 6), Color32(0, 0, 255, 255));
  EXPECT_EQ(at(px, 4, 6), Color32(255, 0, 0, 255));
  // Still red although the CPU copy has lost it: a full upload would have turned this pixel black.
  EXPECT_EQ(at(px, 0, 0), Color32(255, 0, 0, 255));
  // Raw access uploads everything; a new size does too.
  tex->GetRawTextureData();
  tex->Apply();
  // Now the earlier hidden write shows, with red gone and alpha still 255.
  EXPECT_EQ(at(draw(), 0, 0), Color32(0, 0, 0, 255));
  // The same item and texture object are drawn again, so the backend must notice the new size by
  // itself. The 2 by 2 texture is stretched over the whole quad.
  tex->Reinitialize(2, 2);
  tex->Fill(Color::green());
  tex->Apply();
  EXPECT_EQ(at(draw(), 7, 7), Color32(0, 255, 0, 255));
  // A destroyed texture draws white, as on the CPU.
  DestroyImmediate(tex.get());
  EXPECT_EQ(at(draw(), 3, 3), Color32(255, 255, 255, 255));
}
