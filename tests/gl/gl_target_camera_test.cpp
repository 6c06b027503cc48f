// Cameras drawing into render textures through the GL backend in a running scene: the picture
// read back into the texture against the CPU rasteriser's picture of the same pass, for colour
// and single-channel targets, and ReadPixels of the active target afterwards.
#include "gl_fixture.h"

using namespace engine;

namespace {

class GLTargetCamera : public gltest::GLScene {
 protected:
  static constexpr int kTw = 96, kTh = 64;

  Camera* TargetCamera(RenderTextureFormat format) {
    auto* go = GameObject::Create("Target Camera");
    go->transform()->set_position({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 4;
    cam->backgroundColor = Color(0.25f, 0.5f, 0.75f, 1.0f);
    target = RenderTexture::Create(kTw, kTh, 0, format);
    target->Create();
    cam->targetTexture = target;
    return cam;
  }

  // Blended, overlapping, off-grid sprites and one half off the target.
  void AddSprites() {
    AddSprite("a", Color(1, 0, 0, 1), {-1.3f, 0.4f, 0}, {2.2f, 1.7f, 1});
    AddSprite("b", Color(0, 1, 0, 0.5f), {0.2f, -0.3f, 0}, {2.5f, 2.1f, 1}, "Default", 1);
    AddSprite("c", Color(0.9f, 0.9f, 0.2f, 0.7f), {4.9f, 1.1f, 0}, {3, 1, 1}, "Default", 2);
  }

  const CameraPass* TargetPass() const {
    for (const CameraPass& p : RenderSystem::Get()->frame().passes)
      if (p.target == target.get()) return &p;
    return nullptr;
  }

  // The CPU rasteriser's picture of the last frame's target pass, on a fresh texture.
  std::vector<Color32> CpuPicture() {
    const CameraPass* pass = TargetPass();
    if (!pass) return {};
    auto rt = RenderTexture::Create(kTw, kTh, 0, target->format() == TextureFormat::R8 ? RenderTextureFormat::R8
                                                                                        : RenderTextureFormat::ARGB32);
    rt->Create();
    cpu::DrawPass(RenderSystem::Get()->frame(), *pass, *rt);
    return gltest::Pixels(*rt);
  }

  std::shared_ptr<RenderTexture> target;
};

TEST_F(GLTargetCamera, AColourTargetMatchesTheCpuPictureOfTheSamePass) {
  TargetCamera(RenderTextureFormat::ARGB32);
  AddSprites();
  h.Step(2);
  ASSERT_NE(TargetPass(), nullptr);
  auto gpu = gltest::Pixels(*target), cpu = CpuPicture();
  gltest::Diff d = gltest::Compare(gpu, cpu, kTw, 2);
  EXPECT_EQ(d.count, 0) << d.Describe(gpu, cpu, kTw);
  // Not just the clear colour: the blended overlap is there.
  Color32 mid = gpu[static_cast<size_t>(kTh / 2 * kTw + kTw / 2)];
  EXPECT_NE(mid, Color32(64, 128, 191, 255));
}

TEST_F(GLTargetCamera, ASingleChannelTargetMatchesTheCpuPictureOfTheSamePass) {
  TargetCamera(RenderTextureFormat::R8);
  AddSprites();
  h.Step(2);
  ASSERT_EQ(target->format(), TextureFormat::R8);
  auto gpu = gltest::Pixels(*target), cpu = CpuPicture();
  gltest::Diff d = gltest::Compare(gpu, cpu, kTw, 2);
  EXPECT_EQ(d.count, 0) << d.Describe(gpu, cpu, kTw);
}

TEST_F(GLTargetCamera, ReadPixelsOfTheActiveTargetSeesTheGpuPicture) {
  TargetCamera(RenderTextureFormat::ARGB32);
  AddSprites();
  h.Step(2);
  auto copy = Texture2D::Create(kTw, kTh);
  RenderTexture::set_active(target);
  copy->ReadPixels(Rect(0, 0, kTw, kTh), 0, 0);
  RenderTexture::set_active(nullptr);
  auto read = gltest::Pixels(*copy), cpu = CpuPicture();
  gltest::Diff d = gltest::Compare(read, cpu, kTw, 2);
  EXPECT_EQ(d.count, 0) << d.Describe(read, cpu, kTw);
}

TEST_F(GLTargetCamera, LaterFramesRedrawWhatMoved) {
  TargetCamera(RenderTextureFormat::ARGB32);
  auto* s = AddSprite("mover", Color::red(), {-2, 0, 0});
  h.Step(2);
  s->transform()->set_position({2, 0, 0});
  h.Step();
  auto gpu = gltest::Pixels(*target), cpu = CpuPicture();
  gltest::Diff d = gltest::Compare(gpu, cpu, kTw, 2);
  EXPECT_EQ(d.count, 0) << d.Describe(gpu, cpu, kTw);
}

}  // namespace
