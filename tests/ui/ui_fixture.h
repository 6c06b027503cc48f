#pragma once
// A small UI scene: an 800x600 screen, an event system and helpers that make canvases and
// rectangles the way scene builders do.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/test_pointer.h"
#include "engine/render/render.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"

namespace uitest {

using namespace engine;

inline void ExpectNear2(Vector2 actual, Vector2 expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

inline std::shared_ptr<Sprite> SolidSprite(int w, int h, Color c = Color::white(), float ppu = 100.0f) {
  auto tex = Texture2D::Create(w, h);
  tex->Fill(c);
  tex->Apply();
  return Sprite::Create(tex, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, ppu);
}

class UIScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(800, 600);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }

  Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
    auto* rt = RectTransform::Create(name);
    auto* c = rt->gameObject()->AddComponent<Canvas>();
    c->set_sortingOrder(order);
    rt->gameObject()->AddComponent<GraphicRaycaster>();
    return c;
  }

  // A rect with point anchors at `anchor`, placed by its pivot.
  static RectTransform* Box(const std::string& name, Component* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                            Vector2 pivot = {0.5f, 0.5f}) {
    auto* rt = RectTransform::Create(name, parent->transform());
    rt->set_anchorMin(anchor);
    rt->set_anchorMax(anchor);
    rt->set_pivot(pivot);
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(pos);
    return rt;
  }

  // Stretched over the whole parent.
  static RectTransform* Fill(const std::string& name, Component* parent) {
    auto* rt = RectTransform::Create(name, parent->transform());
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    rt->set_sizeDelta({0, 0});
    rt->set_anchoredPosition({0, 0});
    return rt;
  }

  // An image whose lower-left corner is at `min` pixels of an overlay canvas (scale 1).
  static Image* ImageAt(const std::string& name, Component* parent, Vector2 min, Vector2 size) {
    auto* rt = Box(name, parent, {0, 0}, min, size, {0, 0});
    return rt->gameObject()->AddComponent<Image>();
  }

  // The object the event system would pick at a screen point (null when none).
  GameObject* TopHit(Vector2 p) {
    PointerEventData data;
    data.position = p;
    std::vector<RaycastResult> hits;
    Canvas::ForceUpdateCanvases();
    EventSystem::current()->RaycastAll(data, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
  }

  const RenderFrame& Frame() { return RenderSystem::Get()->frame(); }

  test::Harness h;
  test::Pointer pointer{h};
};

}  // namespace uitest
