#pragma once
// The main camera of a scene under test as the app's scenes make it: "Main Camera", tagged
// MainCamera, ten units in front of the scene, orthographic.
#include "engine/core/core.h"
#include "engine/render/camera.h"

namespace engine::test {

// `orthographicSize` is half the view's height in world units (3.6 at 720 pixels: 100 a unit).
inline Camera* MainCamera(float orthographicSize = 5.0f) {
  auto* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 0, -10});
  auto* camera = go->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = orthographicSize;
  return camera;
}

}  // namespace engine::test
