// Command buffers on the GL backend against the CPU rasteriser running the same buffer into a
// twin target; the GPU picture is fetched only when the CPU reads it.
#include <cmath>
#include <functional>

#include "engine/render/effect_materials.h"
#include "gl_fixture.h"

using namespace engine;

namespace {

// Records the same drawing commands for two targets of equal size and format, runs one through the
// GL backend and the other through the CPU rasteriser, and compares the pixels. The helpers build
// the input: a soft round brush, a mesh of square stamps and a curved path to place them on. A
// GPU-drawn target stays pending until something on the CPU reads it, so tests of that state must
// look at it before they compare or sample pixels. The later tests cover what must survive between
// runs: accumulated stamps, CPU draws in between, an edited mesh and a camera's newer frame.
std::shared_ptr<Texture2D> SoftDot(int n = 16) {
  auto t = Texture2D::Create(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
      float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) * 2.2f, 0.0f, 1.0f);
      t->SetPixel(x, y, Color(1, 1, 1, a));
    }
  t->Apply();
  t->wrapMode = TextureWrapMode::Clamp;
  return t;
}

// Quads of `size` (0..1 space) centred on the points, as the trace painter stamps them.
std::shared_ptr<Mesh> Stamps(const std::vector<Vector2>& centres, float size) {
  // All stamps share one mesh, so overlapping ones blend within a single draw, in the order of the
  // centres.
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<int> tri;
  for (Vector2 c : centres) {
    // Index of this stamp's first vertex, taken before its four are added: the second stamp has b
    // = 4 and the triangles 4, 5, 6 and 6, 7, 4.
    int b = static_cast<int>(v.size());
    float h = size / 2;
    v.insert(v.end(), {{c.x - h, c.y + h, 0}, {c.x + h, c.y + h, 0}, {c.x + h, c.y - h, 0}, {c.x - h, c.y - h, 0}});
    uv.insert(uv.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    tri.insert(tri.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
  }
  auto m = Mesh::Create();
  m->set_indexFormat(IndexFormat::UInt32);
  m->set_vertices(std::move(v));
  m->set_uv(std::move(uv));
  // The colours are sized from the mesh because v has been moved from, so the vertices must be set
  // first.
  m->set_colors(std::vector<Color>(m->vertexCount(), Color::white()));
  m->set_triangles(tri);
  return m;
}

// Points run from x 0.1 to 0.9 on a sine wave around y 0.5, staying within 0.2 to 0.8. n must be
// at least 2, since the step divides by n - 1.
std::vector<Vector2> Path(int n) {
  std::vector<Vector2> p;
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    p.push_back({0.1f + 0.8f * t, 0.5f + 0.3f * std::sin(t * 6.0f)});
  }
  return p;
}

// One recording to compare; the name becomes the end of the test's name. The recorder is called
// once per target and builds its meshes and materials anew each time, so it must give the same
// result on both calls.
struct BufferCase {
  const char* name;
  RenderTextureFormat format;
  // Records into the buffer for the target (the same for both runs).
  std::function<void(CommandBuffer&, const std::shared_ptr<RenderTexture>&)> record;
};

void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.name; }

class GLCommandBuffer : public gltest::GLScene, public ::testing::WithParamInterface<BufferCase> {
 protected:
  // Width and height differ, so a mix-up of the two would show in the picture.
  static constexpr int kTw = 80, kTh = 60;

  static std::shared_ptr<RenderTexture> Target(RenderTextureFormat f) {
    auto rt = RenderTexture::Create(kTw, kTh, 0, f);
    rt->Create();
    return rt;
  }

  // Both runs of the same recording: on the GPU into one target, on the CPU into its twin.
  void RunBoth(const BufferCase& c) {
    // Each run gets a new target and a buffer of its own, because the recording itself names the
    // target it draws into.
    gpuTarget = Target(c.format);
    cpuTarget = Target(c.format);
    CommandBuffer a("gpu"), b("cpu");
    c.record(a, gpuTarget);
    c.record(b, cpuTarget);
    Graphics::ExecuteCommandBuffer(a);
    cpu::ExecuteCommandBuffer(b);
  }

  // Reading the pixels here fetches the GPU picture, so afterwards the GPU target is no longer
  // pending.
  void ExpectSame(int tolerance = 2) {
    auto gpu = gltest::Pixels(*gpuTarget), cpu = gltest::Pixels(*cpuTarget);
    gltest::Diff d = gltest::Compare(gpu, cpu, kTw, tolerance);
    EXPECT_EQ(d.count, 0) << d.Describe(gpu, cpu, kTw);
  }

  // Empty until RunBoth or the test itself creates them.
  std::shared_ptr<RenderTexture> gpuTarget, cpuTarget;
};

TEST_P(GLCommandBuffer, TheGpuRunMatchesTheCpuRun) {
  RunBoth(GetParam());
  // This has to come before ExpectSame, whose read ends the pending state.
  EXPECT_TRUE(gpuTarget->fetchPending()) << "drawn on the GPU, not read back yet";
  ExpectSame();
  EXPECT_FALSE(gpuTarget->fetchPending());
  EXPECT_FALSE(h.LogContains("no built-in shader"));
}

// The first entry is also picked by its position in the ReadPixels test below, so moving it
// changes what that test draws.
const BufferCase kBuffers[] = {
    {"ClearQuadAndMesh", RenderTextureFormat::ARGB32,
     [](CommandBuffer& cb, const std::shared_ptr<RenderTexture>& rt) {
       cb.SetRenderTarget(rt);
       cb.ClearRenderTarget(false, true, Color(0.2f, 0.4f, 0.6f, 1));
       // The projection maps 0..1 onto the whole target, so the quad below covers x 8 to 48 and y
       // 9 to 45 of the 80 x 60 pixels.
       cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, 1, 0, 1));
       cb.DrawQuad(Rect(0.1f, 0.15f, 0.5f, 0.6f), Color(1, 0.5f, 0.2f, 0.8f), gltest::SolidTexture(Color::white()));
       // The two stamps overlap each other, and the first overlaps the quad, so blending over
       // earlier colour is compared too.
       auto m = Stamps({{0.6f, 0.5f}, {0.7f, 0.6f}}, 0.3f);
       auto mat = Material::Create("Unlit/Transparent");
       mat->set_color(Color(0, 1, 0, 0.5f));
       cb.DrawMesh(m, Matrix4x4(1.0f), mat);
     }},
    {"TraceStampsAlongAPathIntoR8", RenderTextureFormat::R8,
     [](CommandBuffer& cb, const std::shared_ptr<RenderTexture>& rt) {
       cb.SetRenderTarget(rt);
       cb.ClearRenderTarget(false, true, Color::clear());
       cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, 1, 0, 1));
       // The 40 centres are about 0.02 apart in x and the stamps 0.12 wide, so neighbours overlap
       // heavily and the result depends on how their alpha accumulates.
       cb.DrawMesh(Stamps(Path(40), 0.12f), Matrix4x4(1.0f), effects::TraceBrush(SoftDot()));
     }},
    {"AlphaMaskPaint", RenderTextureFormat::ARGB32,
     [](CommandBuffer& cb, const std::shared_ptr<RenderTexture>& rt) {
       auto mask = Texture2D::Create(4, 4);
       for (int y = 0; y < 4; ++y)
         for (int x = 0; x < 4; ++x) mask->SetPixel(x, y, Color(1, 1, 1, (x + y) % 2 ? 1.0f : 0.25f));
       mask->Apply();
       // Point sampling keeps the mask a hard checkerboard of 20 x 15 pixel cells.
       mask->filterMode = FilterMode::Point;
       cb.SetRenderTarget(rt);
       cb.ClearRenderTarget(false, true, Color::white());
       cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, 1, 0, 1));
       cb.DrawMesh(Stamps({{0.5f, 0.5f}}, 1.0f), Matrix4x4(1.0f),
                   effects::AlphaMaskPaint(gltest::SolidTexture(Color(0.8f, 0.1f, 0.3f, 1)), mask));
     }},
};

INSTANTIATE_TEST_SUITE_P(Buffers, GLCommandBuffer, ::testing::ValuesIn(kBuffers),
                         [](const ::testing::TestParamInfo<BufferCase>& i) { return std::string(i.param.name); });

// Tests here are plain TEST_F ones, where GetParam has no value; they choose their case or targets
// themselves.
class GLCommandBufferRuns : public GLCommandBuffer {};

TEST_F(GLCommandBufferRuns, ReadPixelsOfTheActiveTargetSeesTheGpuPicture) {
  RunBoth(kBuffers[0]);
  auto copy = Texture2D::Create(kTw, kTh);
  RenderTexture::set_active(gpuTarget);
  copy->ReadPixels(Rect(0, 0, kTw, kTh), 0, 0);
  // The active target is static state, so it is reset before anything else can read from it.
  RenderTexture::set_active(nullptr);
  auto read = gltest::Pixels(*copy), cpu = gltest::Pixels(*cpuTarget);
  gltest::Diff d = gltest::Compare(read, cpu, kTw, 2);
  EXPECT_EQ(d.count, 0) << d.Describe(read, cpu, kTw);
}

TEST_F(GLCommandBufferRuns, StampsAddUpAcrossRunsAndCpuDrawsInBetweenAreKept) {
  gpuTarget = Target(RenderTextureFormat::R8);
  cpuTarget = Target(RenderTextureFormat::R8);
  auto brush = effects::TraceBrush(SoftDot());
  auto path = Path(30);
  // Draws the same stamps on both targets. With clear false the picture already there is kept, and
  // the stamps add to it.
  auto run = [&](const std::vector<Vector2>& centres, bool clear) {
    for (auto* rt : {&gpuTarget, &cpuTarget}) {
      CommandBuffer cb;
      cb.SetRenderTarget(*rt);
      if (clear) cb.ClearRenderTarget(false, true, Color::clear());
      cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, 1, 0, 1));
      cb.DrawMesh(Stamps(centres, 0.1f), Matrix4x4(1.0f), brush);
      // The loop goes over the addresses of the two members, so this comparison tells which
      // backend is due.
      if (rt == &gpuTarget)
        Graphics::ExecuteCommandBuffer(cb);
      else
        cpu::ExecuteCommandBuffer(cb);
    }
  };
  // The three runs take points 0 to 9, 8 to 19 and 18 to 29. The shared points are stamped twice,
  // so their sum comes out right only if each run starts from the one before.
  run({path.begin(), path.begin() + 10}, true);
  run({path.begin() + 8, path.begin() + 20}, false);
  // A CPU draw into the GPU-drawn target: it starts from the GPU picture, and the next GPU
  // run starts from the result.
  for (auto* rt : {&gpuTarget, &cpuTarget}) {
    CommandBuffer cb;
    cb.SetRenderTarget(*rt);
    cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, 1, 0, 1));
    cb.DrawQuad(Rect(0.05f, 0.05f, 0.2f, 0.2f), Color(1, 1, 1, 0.5f));
    cpu::ExecuteCommandBuffer(cb);
  }
  // The CPU draw needed the GPU picture, so it has been fetched by now.
  EXPECT_FALSE(gpuTarget->fetchPending());
  run({path.begin() + 18, path.end()}, false);
  ExpectSame();
  // The path is covered, its surroundings are not.
  Vector2 mid = path[15];
  // R8 holds one byte a pixel, so the index has no channel factor. Point 15 lies at about (0.514,
  // 0.511), which is pixel (41, 30); it was stamped in the second run and must outlast the CPU
  // draw and the third.
  EXPECT_GT(gpuTarget->data()[static_cast<int>(mid.x * kTw) + static_cast<int>(mid.y * kTh) * kTw], 200);
  EXPECT_EQ(gpuTarget->data()[kTw - 1 + (kTh - 1) * kTw], 0);
}

// 128 x 128 quads of 4 vertices make 65536, a count that no longer fits in 16 bits, though the
// highest index, 65535, does.
TEST_F(GLCommandBufferRuns, ADynamicMeshOf65536VerticesEditedBetweenRuns) {
  // 16384 one-pixel quads over a 128 x 128 target in a checkerboard of vertex colours, flipped
  // for the second run.
  const int n = 128;
  auto mesh = Mesh::Create();
  mesh->MarkDynamic();
  mesh->set_indexFormat(IndexFormat::UInt32);
  auto fill = [&](int shift) {
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<int> tri;
    v.reserve(65536);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        int b = static_cast<int>(v.size());
        v.insert(v.end(), {{float(x), float(y), 0}, {float(x + 1), float(y), 0}, {float(x + 1), float(y + 1), 0},
                           {float(x), float(y + 1), 0}});
        Color k = (x + y + shift) % 2 ? Color::white() : Color(1, 0, 0, 1);
        c.insert(c.end(), {k, k, k, k});
        tri.insert(tri.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
      }
    mesh->set_vertices(v);
    mesh->set_colors(c);
    mesh->set_triangles(tri);
  };
  auto a = RenderTexture::Create(n, n), b = RenderTexture::Create(n, n);
  a->Create();
  b->Create();
  // The same mesh object is refilled for the second round, so a GPU copy kept from the first would
  // show the old colours.
  for (int shift : {0, 1}) {
    fill(shift);
    ASSERT_EQ(mesh->vertexCount(), 65536);
    for (auto* rt : {&a, &b}) {
      CommandBuffer cb;
      cb.SetRenderTarget(*rt);
      cb.ClearRenderTarget(true, true, Color::black());
      // One unit is one pixel here, so each quad covers exactly one pixel and the comparison below
      // can ask for no difference at all.
      cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, float(n), 0, float(n)));
      cb.DrawMesh(mesh, Matrix4x4(1.0f), Material::Create("Unlit/Color"));
      if (rt == &a)
        Graphics::ExecuteCommandBuffer(cb);
      else
        cpu::ExecuteCommandBuffer(cb);
    }
    auto gpu = gltest::Pixels(*a), cpu = gltest::Pixels(*b);
    gltest::Diff d = gltest::Compare(gpu, cpu, n, 0);
    EXPECT_EQ(d.count, 0) << "shift " << shift << ": " << d.Describe(gpu, cpu, n);
    // A pixel is red where x + y + shift is even: in the bottom row that is pixel 0 for shift 0
    // and pixel 1 for shift 1, with the other one white.
    EXPECT_EQ(gpu[static_cast<size_t>(shift)], Color32(255, 0, 0, 255));
    EXPECT_EQ(gpu[static_cast<size_t>(1 - shift)], Color32(255, 255, 255, 255));
  }
}

TEST_F(GLCommandBufferRuns, ACameraTargetIsReadBackOnlyWhenRead) {
  auto* go = GameObject::Create("Target Camera");
  go->transform()->set_position({0, 0, -10});
  auto* cam = go->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 4;
  auto rt = RenderTexture::Create(kTw, kTh);
  rt->Create();
  cam->targetTexture = rt;
  AddSprite("s", Color::red(), {0, 0, 0}, {2, 2, 1});
  h.Step(3);
  EXPECT_TRUE(rt->fetchPending());
  // Sampling a texel is the CPU read that fetches the picture, hence the pending check on either
  // side of it.
  EXPECT_EQ(rt->Texel(kTw / 2, kTh / 2), Color::red());
  EXPECT_FALSE(rt->fetchPending());
  // A texture drawn by a later frame is pending again, with the later picture.
  go->transform()->set_position({3, 0, -10});
  h.Step();
  EXPECT_TRUE(rt->fetchPending());
  // The view is 8 units over 60 pixels, so moving the camera 3 units shifts the picture by 22.5
  // pixels and the sprite leaves the centre. A stale copy would still be red.
  EXPECT_NE(Color32(rt->Texel(kTw / 2, kTh / 2)), Color32(255, 0, 0, 255));
}

}  // namespace
