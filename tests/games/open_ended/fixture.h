#pragma once
// One of the open-ended games loaded beside a 1280x720 main camera that takes touches, and a
// finger that drags the way a child does (it rests on the target before letting go).
#include <gtest/gtest.h>

#include <string>

#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

namespace openended {

class GameFixture : public ::testing::Test {
 protected:
  void Load(const char* scene) {
    scenes::RegisterAll();
    engine::Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene(scene));
    engine::Camera* cam = engine::test::MainCamera();
    auto* rc = cam->gameObject()->AddComponent<engine::Physics2DRaycaster>();
    rc->eventMask = ~engine::LayerMask::GetMask({"Interaction Layer"});
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // The sequence starts its one game.
    h.Advance(0.5);
  }
  void TapAt(engine::Vector3 world) { finger.TapAt(world); }
  void DragTo(engine::Vector3 from, engine::Vector3 to) {
    finger.PressAt(from);
    for (int i = 1; i <= 20; ++i) finger.MoveTo(from + (to - from) * (static_cast<float>(i) / 20));
    for (int i = 0; i < 30; ++i) finger.MoveTo(to);
    finger.ReleaseAt(to);
  }
  engine::test::Harness h;
  engine::test::Pointer finger{h};
};

}  // namespace openended
