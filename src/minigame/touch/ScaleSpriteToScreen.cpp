/*
 * Sets the object's scale once, at Start, from the sprite's own size and the main camera's
 * orthographic view; later changes of screen or camera are not followed.
 */
#include "minigame/touch/ScaleSpriteToScreen.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace game::MavoBase::GameUtils::Scripts {

void ScaleSpriteToScreen::Start() {
  if (!spriteRenderer) {
    engine::log::Error("ScaleSpriteToScreen on " + name() + ": spriteRenderer is not assigned");
    return;
  }
  engine::Camera* cam = engine::Camera::main();
  const auto& sprite = spriteRenderer->sprite();
  if (!cam || !sprite || engine::Screen::height() <= 0) {
    engine::log::Error("ScaleSpriteToScreen on " + name() + ": needs a main camera, a sprite and a screen");
    return;
  }
  engine::Vector3 size = sprite->bounds().extents * 2.0f;
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  float h = cam->orthographicSize;
  float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // orthographicSize is half the view's height. Size 5 with aspect 1.5 shows 15 by 10, so a 5 by 2
  // sprite gets scale 3 by 5.
  transform()->set_localScale({2.0f * h * aspect / size.x, 2.0f * h / size.y, 1.0f});
}

}  // namespace game::MavoBase::GameUtils::Scripts
