#pragma once
// A 1280x720 screen at 100 pixels per unit, so one texel of a 100-pixels-per-unit picture at the
// origin is one screen pixel. Pictures are drawn as text: first line on top, '.' white, '#' a
// black line, ' ' transparent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

namespace coloringtest {

using engine::Color32;
using engine::Vector2;

inline std::shared_ptr<engine::Texture2D> DrawPicture(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  auto t = engine::Texture2D::Create(w, h);
  auto px = t->GetRawTextureData();
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(h - 1 - r) * w + x) * 4];
      const char c = rows[r][x];
      p[0] = p[1] = p[2] = c == '.' ? 255 : 0;
      p[3] = c == ' ' ? 0 : 255;
    }
  t->Apply();
  return t;
}

inline Color32 At(const engine::Texture2D& t, int x, int y) {
  const uint8_t* p = t.data() + (static_cast<size_t>(y) * t.width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

struct Screen2D {
  engine::test::Harness h;
  engine::test::Pointer pointer{h};

  Screen2D() {
    engine::Screen::SetResolution(1280, 720);
    auto* cam = engine::test::MainCamera(3.6f);
    cam->gameObject()->AddComponent<engine::Physics2DRaycaster>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }

  // A picture object at the origin showing `texture` at 100 pixels per unit.
  engine::GameObject* Picture(const std::shared_ptr<engine::Texture2D>& texture, const char* name = "Picture") {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::SpriteRenderer>()->set_sprite(engine::Sprite::Create(
        texture, {0, 0, float(texture->width()), float(texture->height())}, {0.5f, 0.5f}, 100.0f));
    return go;
  }

  // The screen point over the centre of texel (x, y) of a picture W x H at the origin.
  static Vector2 Texel(int x, int y, int w, int hgt) {
    return engine::test::Pointer::ScreenOf({(x + 0.5f - w * 0.5f) / 100.0f, (y + 0.5f - hgt * 0.5f) / 100.0f, 0});
  }
};

}  // namespace coloringtest
