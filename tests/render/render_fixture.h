#pragma once
// A small scene for render tests: an 800x600 screen, an orthographic camera at z = -10 looking
// at the origin (half height 5), and 1x1-unit sprites.
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

namespace rendertest {

using namespace engine;

inline std::shared_ptr<Sprite> UnitSprite(Color c = Color::white(), int px = 4) {
  auto tex = Texture2D::Create(px, px);
  tex->Fill(c);
  tex->Apply();
  tex->filterMode = FilterMode::Point;
  tex->wrapMode = TextureWrapMode::Clamp;
  return Sprite::Create(tex, Rect(0, 0, static_cast<float>(px), static_cast<float>(px)), {0.5f, 0.5f},
                        static_cast<float>(px));
}

class RenderScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(800, 600);
    camera = engine::test::MainCamera();
  }

  SpriteRenderer* AddSprite(const std::string& name, Vector3 pos, std::string layer = "Default", int order = 0,
                            Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->set_position(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->set_sprite(UnitSprite());
    sr->set_sortingLayerName(std::move(layer));
    sr->sortingOrder = order;
    return sr;
  }

  // Names of the objects drawn by `cam` at the last frame, back to front.
  std::vector<std::string> DrawOrder(const Camera* cam = nullptr) {
    std::vector<std::string> out;
    auto* sys = RenderSystem::Get();
    const CameraPass* pass = sys->frame().PassFor(cam ? cam : camera);
    if (!pass) return out;
    for (const DrawItem& d : pass->items) out.push_back(d.renderer ? d.renderer->gameObject()->name() : "?");
    return out;
  }

  test::Harness h;
  Camera* camera = nullptr;
};

}  // namespace rendertest
