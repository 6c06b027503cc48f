/*
 * Taps and drags go from a test pointer through the event system and a 2D physics raycaster to
 * components on colliders, which write what they receive to a shared log. The tests then read the
 * log to see which object was chosen and in what order its handlers ran. Because the log is
 * global, it has to be emptied before each test and before each case in a loop. The cases cover
 * overlapping colliders, a drag across another object, layers left out by the mask, and an object
 * destroyed while an event is being delivered.
 */
#include <gtest/gtest.h>

#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {
Strings g_log;

// Listens on both routes, the pointer interfaces and the OnMouse messages, and logs them under
// different names so a test can tell them apart.
struct Taker : Behaviour, IPointerDownHandler, IDragHandler, IPointerUpHandler {
  void OnPointerDown(PointerEventData&) override { g_log.push_back(name() + ".down"); }
  void OnDrag(PointerEventData& e) override {
    // Follow the finger like a draggable does.
    Vector3 w = Camera::main()->ScreenToWorldPoint({e.position, 0});
    // Only x and y follow the pointer. The piece keeps its own z, since depth helps decide which
    // piece is hit.
    transform()->set_position({w.x, w.y, transform()->position().z});
  }
  void OnPointerUp(PointerEventData&) override { g_log.push_back(name() + ".up"); }
  void OnMouseDown() override { g_log.push_back(name() + ".mousedown"); }
  void OnMouseUpAsButton() override { g_log.push_back(name() + ".mouseclick"); }
};

class Physics2DRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    // The resolution is set before the camera is made. With a half height of 3 the view is 6 units
    // tall, so 600 pixels give 100 per unit.
    Screen::SetResolution(800, 600);
    cam = engine::test::MainCamera(3);  // 100 px per unit
    raycaster = cam->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  // A 1 by 1 collider centred on `at`. The sprite renderer has no picture and is there for its
  // sorting layer and order, which rank overlapping hits.
  GameObject* Piece(const char* name, Vector2 at, const char* layer, int order, float z = 0) {
    auto* g = GameObject::Create(name);
    g->transform()->set_position({at, z});
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->set_sortingLayerName(layer);
    sr->sortingOrder = order;
    g->AddComponent<BoxCollider2D>()->set_size({1, 1});
    g->AddComponent<Taker>();
    return g;
  }
  Vector2 ScreenOf(Vector2 world) { return Vector2(cam->WorldToScreenPoint({world, 0})); }
  test::Harness h;
  // Built from `h`, so it must stay declared after it.
  test::Pointer pointer{h};
  Camera* cam = nullptr;
  Physics2DRaycaster* raycaster = nullptr;
};
}  // namespace

TEST_F(Physics2DRouting, OverlappingCollidersOnDifferentSortingLayers) {
  struct Case {
    const char *layerA, *layerB;
    int orderA, orderB;
    float zA, zB;
    const char* winner;
  };
  // Each row settles one rule. In the second, order -5 on Foreground beats order 50 on Default, so
  // the layer counts before the order.
  std::vector<Case> cases = {
      {"Background", "Foreground", 0, 0, 0, 0, "b"},
      {"Foreground", "Default", -5, 50, 0, 0, "a"},
      {"Default", "Default", 3, 2, 0, 0, "a"},
      {"Default", "Default", 0, 0, 1, -1, "b"},  // same layer and order: nearer to the camera
  };
  for (auto& c : cases) {
    g_log.clear();
    auto* a = Piece("a", {0, 0}, c.layerA, c.orderA, c.zA);
    auto* b = Piece("b", {0.2f, 0}, c.layerB, c.orderB, c.zB);
    // Piece a spans x -0.5 to 0.5 and b spans -0.3 to 0.7, so a tap at 0.1 hits both.
    pointer.Tap(ScreenOf({0.1f, 0}));
    ASSERT_FALSE(g_log.empty());
    // The first entry must be the winner's OnMouseDown, which comes ahead of its OnPointerDown.
    EXPECT_EQ(g_log.front(), std::string(c.winner) + ".mousedown");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), std::string(c.winner) + ".down"), g_log.end());
    // Pieces left over would also lie under the next case's tap.
    DestroyImmediate(a);
    DestroyImmediate(b);
  }
}

TEST_F(Physics2DRouting, ThePressedObjectFollowsTheFingerAndKeepsUp) {
  auto* a = Piece("a", {0, 0}, "Default", 0);
  Piece("b", {2, 0}, "Foreground", 0);
  // The drag ends over b, which sits on a higher sorting layer. The object that took the press
  // must still get every drag and the release.
  pointer.Drag(ScreenOf({0, 0}), ScreenOf({2, 0}), 8);
  EXPECT_NEAR(a->transform()->position().x, 2.0f, 1e-3);
  Strings downsUps;
  // The dot in the suffix matters: "a.mousedown" does not end with ".down", so only the interface
  // events are kept.
  for (auto& e : g_log)
    if (e.ends_with(".down") || e.ends_with(".up")) downsUps.push_back(e);
  EXPECT_EQ(downsUps, (Strings{"a.down", "a.up"}));
}

TEST_F(Physics2DRouting, TheEventMaskLeavesLayersOut) {
  auto* a = Piece("a", {0, 0}, "Default", 0);
  a->set_layer(LayerMask::NameToLayer("Interaction Layer"));
  // Every layer except the one the piece was just moved to.
  raycaster->eventMask = ~LayerMask::GetMask({"Interaction Layer"});
  pointer.TapAt({0, 0, 0});
  for (auto& e : g_log) EXPECT_EQ(e.find(".down"), std::string::npos);
}

TEST_F(Physics2DRouting, AnUpHandlerMayDestroyWhatLiesUnderTheFinger) {
  struct Clearer : Behaviour, IPointerDownHandler, IPointerUpHandler {
    Ref<GameObject> victim;
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {
      // The Ref turns false once b is gone, so the second tap at the end runs this handler again
      // without destroying anything twice.
      if (victim) DestroyImmediate(victim.get());
    }
  };
  auto* a = GameObject::Create("a");
  a->AddComponent<BoxCollider2D>();
  auto* clearer = a->AddComponent<Clearer>();
  auto* b = Piece("b", {2, 0}, "Default", 0);
  clearer->victim = b;
  pointer.Drag(ScreenOf({0, 0}), ScreenOf({2, 0}), 4);  // released over b, which the up removes
  EXPECT_EQ(GameObject::Find("b"), nullptr);
  pointer.TapAt({0, 0, 0});
}
