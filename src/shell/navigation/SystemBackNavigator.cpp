#include "shell/navigation/SystemBackNavigator.h"

#include "shell/navigation/CanvasPanelsManager.h"
#include "engine/input/input.h"

namespace game {

std::vector<engine::Action>& SystemBackNavigator::BackActionStack() {
  static std::vector<engine::Action> stack;
  return stack;
}

namespace {
const bool g_resetStack = engine::RegisterProgramLoad([] { SystemBackNavigator::BackActionStack().clear(); });
}

void SystemBackNavigator::RegisterABackAction(engine::Action action) {
  if (action) BackActionStack().push_back(std::move(action));
}

void SystemBackNavigator::DeregisterBackAction(const engine::Action& action) {
  auto& stack = BackActionStack();
  if (!stack.empty() && stack.back() == action) stack.pop_back();
}

void SystemBackNavigator::Update() {
  (void)g_resetStack;
  if (!engine::Input::BackKeyReleased() || !CanvasPanelsManager::IsTouchEnabled()) return;
  auto& stack = BackActionStack();
  if (stack.empty()) return;
  engine::Action top = std::move(stack.back());
  stack.pop_back();
  // An action whose owner is gone is dropped, never called; the press ends there (the next
  // action belongs to a screen the child did not ask to leave).
  if (top.alive()) top();
}

}  // namespace game
