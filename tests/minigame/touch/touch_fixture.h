#pragma once
// A 1280x720 screen seen by an orthographic camera at 100 pixels per world unit, with the
// event system and a 2D raycaster that leaves the interaction layer out, and builders for the
// touch kit's pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/touch/basic/Container.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/Tappable.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/main_camera.h"

namespace touchkit {

using game::MavoBase::GameUtils::Scripts::Draggable;
using game::MavoBase::GameUtils::Scripts::Tappable;
using game::MavoBase::GameUtils::Scripts::Basic::Container;
using engine::Vector2;
using engine::Vector3;

struct TouchScene {
  explicit TouchScene(engine::test::Harness& h) : pointer(h) {
    engine::Screen::SetResolution(1280, 720);
    camera = engine::test::MainCamera(3.6f);  // 100 px per unit
    auto* rc = camera->gameObject()->AddComponent<engine::Physics2DRaycaster>();
    rc->eventMask = ~engine::LayerMask::GetMask({"Interaction Layer"});
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }

  // A piece with a sprite and a box collider of `size`, inactive until its fields are set.
  static engine::GameObject* Piece(const std::string& name, Vector2 at, Vector2 size, const char* layer = "Default") {
    auto* g = engine::GameObject::Create(name);
    g->SetActive(false);
    g->transform()->set_position({at, 0});
    auto* sr = g->AddComponent<engine::SpriteRenderer>();
    sr->set_sortingLayerName(layer);
    g->AddComponent<engine::BoxCollider2D>()->set_size(size);
    return g;
  }
  static Draggable* MakeDraggable(const std::string& name, Vector2 at, const std::string& tag, Vector2 size = {1, 1}) {
    auto* g = Piece(name, at, size);
    auto* d = g->AddComponent<Draggable>();
    d->tagToCompare = tag;
    d->dragDelay = 0.02f;  // follows the finger within a frame or two
    g->SetActive(true);
    return d;
  }
  static Container* MakeContainer(const std::string& name, Vector2 at, const std::string& tag, Vector2 size = {2, 2}) {
    auto* g = Piece(name, at, size, "Background");
    auto* c = g->AddComponent<Container>();
    c->tagToCompare = tag;
    g->SetActive(true);
    return c;
  }

  // A storage child with one slot, so an accepted piece visibly moves under the container.
  static engine::Transform* AddStorageForTests(Container* c) {
    auto* storage = engine::GameObject::Create("Storage", c->transform())->transform();
    storage->set_localPosition({0, 0, 0});
    c->storageParent = storage;
    c->useFixedPositions = true;
    c->fixedPositions = {{0, 0.5f, 0}};
    return storage;
  }

  static Vector2 Screen(Vector3 world) { return engine::test::Pointer::ScreenOf(world); }
  static Vector2 Screen(Vector2 world) { return Screen(Vector3(world, 0)); }

  // Press on `from`, move there in steps, release; then let every tween settle.
  void DragAndDrop(Vector2 from, Vector2 to, engine::test::Harness& h, int steps = 8) {
    pointer.Drag(Screen(from), Screen(to), steps);
    h.Advance(2.0);
  }

  engine::test::Pointer pointer;
  engine::Camera* camera = nullptr;
};

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace touchkit
