#include "shell/navigation/SystemBackNavigator.h"

#include <cstddef>
#include <iterator>

#include "engine/input/input.h"
#include "shell/navigation/CanvasPanelsManager.h"

namespace game {

std::vector<engine::Action>& SystemBackNavigator::BackActionStack() {
  static std::vector<engine::Action> stack;
  return stack;
}

namespace {
// The overlay actions now on the stack, one entry per push.
std::vector<engine::Action>& Overlays() {
  static std::vector<engine::Action> overlays;
  return overlays;
}

const bool g_resetStack = engine::RegisterProgramLoad([] {
  SystemBackNavigator::BackActionStack().clear();
  Overlays().clear();
});

bool IsOverlay(const engine::Action& action) {
  for (const auto& o : Overlays())
    if (o == action) return true;
  return false;
}

void ForgetOverlay(const engine::Action& action) {
  auto& overlays = Overlays();
  for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
    if (*it == action) {
      overlays.erase(std::next(it).base());
      return;
    }
}

// Where screen actions end: the overlays sit above this index.
size_t ScreenTop() {
  const auto& stack = SystemBackNavigator::BackActionStack();
  size_t top = stack.size();
  while (top > 0 && IsOverlay(stack[top - 1])) --top;
  return top;
}
}  // namespace

void SystemBackNavigator::RegisterABackAction(engine::Action action) {
  if (action) BackActionStack().push_back(std::move(action));
}

void SystemBackNavigator::RegisterAScreenBackAction(engine::Action action) {
  if (!action) return;
  auto& stack = BackActionStack();
  stack.insert(stack.begin() + static_cast<std::ptrdiff_t>(ScreenTop()), std::move(action));
}

void SystemBackNavigator::RegisterAnOverlayBackAction(engine::Action action) {
  if (!action) return;
  Overlays().push_back(action);
  BackActionStack().push_back(std::move(action));
}

void SystemBackNavigator::DeregisterBackAction(const engine::Action& action) {
  auto& stack = BackActionStack();
  if (!stack.empty() && stack.back() == action) {
    stack.pop_back();
    if (IsOverlay(action)) ForgetOverlay(action);
    return;
  }
  if (IsOverlay(action)) return;
  size_t top = ScreenTop();
  if (top > 0 && stack[top - 1] == action) stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(top - 1));
}

void SystemBackNavigator::Update() {
  (void)g_resetStack;
  if (!engine::Input::BackKeyReleased() || !CanvasPanelsManager::IsTouchEnabled()) return;
  auto& stack = BackActionStack();
  if (stack.empty()) return;
  engine::Action top = std::move(stack.back());
  stack.pop_back();
  if (IsOverlay(top)) ForgetOverlay(top);
  // An action whose owner is gone is dropped, never called; the press ends there (the next
  // action belongs to a screen the child did not ask to leave).
  if (top.alive()) top();
}

}  // namespace game
