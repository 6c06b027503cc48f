#include "scenes/splash_placeholder.h"

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace scenes {

void BuildSplashPlaceholder(engine::Scene&) {
  // The camera's clear colour fills the screen whatever its size and shape.
  auto* go = engine::GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 0, -10});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = engine::Color(1.0f, 0.72f, 0.3f, 1.0f);
  // The app's name joins as a UI text once the UI module is in.
}

}  // namespace scenes
