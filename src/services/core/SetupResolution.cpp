#include "services/core/SetupResolution.h"

#include "engine/render/screen.h"

namespace game {

engine::Vector2Int SetupResolution::CappedSize(int width, int height) {
  if (height <= 0) return {width, height};
  float scale = std::min(1.0f, 1024.0f / static_cast<float>(height));
  return {static_cast<int>(width * scale), static_cast<int>(height * scale)};
}

void SetupResolution::Start() {
  engine::Vector2Int size = CappedSize(engine::Screen::width(), engine::Screen::height());
  // Full-screen mode and the refresh rate are the window's business on a desktop.
  engine::Screen::SetResolution(size.x, size.y);
}

}  // namespace game
