/*
 * Builds the opening picture: an orthographic camera, a background sized to cover its view, and a
 * logo in the middle. The camera comes first because both sprites are sized from its view height
 * and aspect. Those sizes are worked out once, when the scene is built.
 */
#include "ZizuVazUdivaz/SplashPlaceholder.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void BuildSplashPlaceholder(engine::Scene&) {
  using namespace engine;
  auto* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 0, -10});
  auto* camera = go->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0.36f, 0.23f, 0.16f, 1.0f);

  // The sunburst covers the whole view whatever the window's shape; the logo sits in the middle.
  const float viewH = 2 * camera->orthographicSize, viewW = viewH * camera->aspect();
  auto* back = GameObject::Create("Background")->AddComponent<SpriteRenderer>();
  back->set_sortingLayerName("Background");
  // The height is the larger of the view's own and the one at which the art spans the view's
  // width. With a view 10 high and 20 wide and art of aspect 1.6, 20 / 1.6 = 12.5 wins and the
  // surplus height is cropped; a view 5 wide gives about 3.1, so 10 wins.
  back->set_sprite(Art::Get("background.splash", std::max(viewH, viewW / Art::Aspect("background.splash")), {0.5f, 0.5f},
                            camera));
  auto* logo = GameObject::Create("Logo")->AddComponent<SpriteRenderer>();
  logo->set_sprite(Art::Get("app.logo", viewH * 0.45f, {0.5f, 0.5f}, camera));
}

}  // namespace game
