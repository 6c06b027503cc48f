#pragma once
// GL tests draw on Mesa's software rasteriser through SDL's offscreen driver (no display) and
// compare what they read back with the CPU rasteriser of the render module drawing the same
// frame. Without an offscreen context they skip with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/cpu_raster.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/render.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

namespace gltest {

using namespace engine;

// Skips the current test when no offscreen OpenGL can be made here.
#define GL_TEST_REQUIRE_CONTEXT()                                                     \
  do {                                                                                \
    std::string why_;                                                                 \
    if (!::engine::OffscreenGL::Shared(&why_)) GTEST_SKIP() << "no offscreen OpenGL here: " << why_; \
  } while (0)

// Pixels that differ by more than `tolerance` in some channel.
struct Diff {
  int count = 0;
  int worst = 0;
  int x = -1, y = -1;  // the first one
  std::string Describe(const std::vector<Color32>& a, const std::vector<Color32>& b, int width) const {
    if (count == 0) return "no differences";
    const Color32& p = a[static_cast<size_t>(x + y * width)];
    const Color32& q = b[static_cast<size_t>(x + y * width)];
    std::ostringstream s;
    s << count << " pixels differ (worst by " << worst << "), first at " << x << "," << y << ": (" << int(p.r) << ","
      << int(p.g) << "," << int(p.b) << "," << int(p.a) << ") vs (" << int(q.r) << "," << int(q.g) << "," << int(q.b)
      << "," << int(q.a) << ")";
    return s.str();
  }
};

inline int ChannelDiff(const Color32& a, const Color32& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

inline Diff Compare(const std::vector<Color32>& a, const std::vector<Color32>& b, int width, int tolerance) {
  Diff d;
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int c = ChannelDiff(a[i], b[i]);
    if (c <= tolerance) continue;
    if (d.count++ == 0) {
      d.x = static_cast<int>(i) % width;
      d.y = static_cast<int>(i) / width;
    }
    d.worst = std::max(d.worst, c);
  }
  if (a.size() != b.size()) d.count += static_cast<int>(std::max(a.size(), b.size()) - n);
  return d;
}

inline std::vector<Color32> Pixels(const Texture& t) {
  std::vector<Color32> out;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) out.push_back(Color32(t.Texel(x, y)));
  return out;
}

inline std::shared_ptr<Texture2D> SolidTexture(Color c, int size = 4, FilterMode filter = FilterMode::Point) {
  auto tex = Texture2D::Create(size, size);
  tex->Fill(c);
  tex->Apply();
  tex->filterMode = filter;
  tex->wrapMode = TextureWrapMode::Clamp;
  return tex;
}

// A sprite one unit across.
inline std::shared_ptr<Sprite> UnitSprite(Color c = Color::white()) {
  return Sprite::Create(SolidTexture(c), Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f);
}

// An engine with the GL backend on a small screen and an orthographic main camera at z = -10
// looking at the origin (5 units half height: 12 pixels per unit).
class GLScene : public ::testing::Test {
 protected:
  static constexpr int kW = 160, kH = 120;

  void SetUp() override {
    GL_TEST_REQUIRE_CONTEXT();
    std::string error;
    auto b = GLRenderBackend::Create(error);
    ASSERT_TRUE(b) << error;
    backend = b.get();
    RenderSystem::Get()->SetBackend(std::move(b));
    Screen::SetResolution(kW, kH);
    camera = engine::test::MainCamera();
    camera->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
  }

  void TearDown() override {
    if (backend) EXPECT_FALSE(h.LogContains("OpenGL: error")) << "the backend made a bad GL call";
  }

  SpriteRenderer* AddSprite(const std::string& name, Color c, Vector3 pos, Vector3 scale = Vector3(1.0f),
                            std::string layer = "Default", int order = 0) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(pos);
    go->transform()->set_localScale(scale);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->set_sprite(UnitSprite(c));
    sr->set_sortingLayerName(std::move(layer));
    sr->sortingOrder = order;
    return sr;
  }

  std::vector<Color32> ReadScreen() {
    std::vector<Color32> px;
    backend->ReadScreen({0, 0, kW, kH}, px);
    return px;
  }

  // The last frame drawn by the CPU rasteriser: onto black, as the backend starts its screen,
  // the camera passes, then the overlay items in screen pixels.
  std::vector<Color32> CpuReference() {
    auto rt = RenderTexture::Create(kW, kH);
    rt->Create();
    {
      cpu::Target t(*rt);
      t.Clear(Color::black(), {0, 0, kW, kH});
      t.Finish();
    }
    const RenderFrame& f = RenderSystem::Get()->frame();
    for (const CameraPass& pass : f.passes)
      if (!pass.target) cpu::DrawPass(f, pass, *rt);
    CameraPass overlay;
    overlay.projection = OrthoMatrix(0, float(kW), 0, float(kH), -1000.0f, 1000.0f);
    overlay.pixelRect = Rect(0, 0, float(kW), float(kH));
    overlay.clearFlags = CameraClearFlags::Nothing;
    overlay.items = f.overlay;
    cpu::DrawPass(f, overlay, *rt);
    return Pixels(*rt);
  }

  Color32 At(const std::vector<Color32>& px, int x, int y) const { return px[static_cast<size_t>(x + y * kW)]; }
  // The screen pixel under a world point.
  Vector2Int PixelOf(Vector3 world) const {
    Vector3 s = camera->WorldToScreenPoint(world);
    return {static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y))};
  }
  Color32 ScreenAt(const std::vector<Color32>& px, Vector3 world) const {
    Vector2Int p = PixelOf(world);
    return At(px, p.x, p.y);
  }

  // GL and CPU agree on every pixel but for at most `edgePixels` (edge and sampling rules).
  void ExpectMatchesCpu(int tolerance = 2, int edgePixels = 0) {
    auto gpu = ReadScreen();
    auto cpu = CpuReference();
    Diff d = Compare(gpu, cpu, kW, tolerance);
    EXPECT_LE(d.count, edgePixels) << d.Describe(gpu, cpu, kW);
  }

  test::Harness h;
  GLRenderBackend* backend = nullptr;
  Camera* camera = nullptr;
};

inline ::testing::AssertionResult Near(const Color32& got, const Color32& want, int tolerance = 2) {
  if (ChannelDiff(got, want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                       << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                       << int(want.b) << "," << int(want.a) << ")";
}

}  // namespace gltest
