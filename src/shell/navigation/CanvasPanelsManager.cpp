/*
 * Static calls pass through the singleton to the handler, which switches one panel. No separate
 * flag is kept: whether touch is enabled is read from the panel's own active state.
 */
#include "shell/navigation/CanvasPanelsManager.h"

namespace game {

namespace ZizuVazUdivaz {
void TouchBlockHandler::Start() { BlockTouch(false); }

void TouchBlockHandler::BlockTouch(bool block) {
  if (engine::GameObject* panel = _touchBlockPanel.get()) panel->SetActive(block);
}

bool TouchBlockHandler::IsTouchEnabled() const {
  // With no panel nothing can block, so touch counts as enabled.
  engine::GameObject* panel = _touchBlockPanel.get();
  return !panel || !panel->activeSelf();
}
}  // namespace ZizuVazUdivaz

void CanvasPanelsManager::BlockTouch(bool value) {
  engine::log::Info(std::string("----------called block touch ") + (value ? "True" : "False"));
  if (auto* h = Instance()->_touchBlockHandler.get()) h->BlockTouch(value);
}

bool CanvasPanelsManager::IsTouchEnabled() {
  auto* h = Instance()->_touchBlockHandler.get();
  return !h || h->IsTouchEnabled();
}

}  // namespace game
