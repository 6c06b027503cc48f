#include "ZizuVazUdivaz/SplashPlaceholder.h"

#include "engine/core/application.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace game {

void BuildSplashPlaceholder(engine::Scene&) {
  using namespace engine;
  // The camera's clear colour fills the screen whatever its size and shape.
  auto* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 0, -10});
  auto* camera = go->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(1.0f, 0.72f, 0.3f, 1.0f);

  // The app's name in the middle, sized for a 1280 x 720 screen and scaled with it.
  auto* canvasRt = RectTransform::Create("Canvas");
  canvasRt->gameObject()->AddComponent<Canvas>();
  auto* scaler = canvasRt->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  auto* title = RectTransform::Create("Title", canvasRt->transform());
  title->set_anchorMin({0, 0});
  title->set_anchorMax({1, 1});
  title->set_sizeDelta({0, 0});
  title->set_anchoredPosition({0, 0});
  auto* text = title->gameObject()->AddComponent<Text>();
  text->text = Application::productName();
  text->fontSize = 96;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color(0.4f, 0.2f, 0.05f, 1.0f);
  text->raycastTarget = false;
}

}  // namespace game
