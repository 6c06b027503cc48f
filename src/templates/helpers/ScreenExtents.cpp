/*
 * Turns the main camera's orthographic size, half the view's height, into a full width and height:
 * size 5 at aspect 1.6 gives 16 x 10.
 */
#include "templates/helpers/ScreenExtents.h"

#include "engine/render/camera.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

engine::Vector2 VisibleWorldSize() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {0, 0};
  float h = 2 * cam->orthographicSize;
  return {h * cam->aspect(), h};
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
