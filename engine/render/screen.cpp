/*
 * Keeps the display's size, DPI and optional safe area in one shared state, read and written
 * through free functions.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <optional>

#include "engine/core/runtime.h"

namespace engine::Screen {
namespace {
struct State {
  int width = 1920;
  int height = 1080;
  float dpi = 96.0f;
  std::optional<Rect> safe;
};
State& S() {
  static State s;
  return s;
}
const bool kReset = RegisterProgramLoad([] { S() = State{}; });
}  // namespace

int width() { return S().width; }
int height() { return S().height; }
float dpi() { return S().dpi; }

// Without an override it is computed on each call, so it follows later resolution changes.
Rect safeArea() {
  if (S().safe) return *S().safe;
  return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}

void SetResolution(int w, int h) {
  // At least 1, so dividing by the size stays defined.
  S().width = std::max(1, w);
  S().height = std::max(1, h);
}
void SetDpi(float d) { S().dpi = d > 0 ? d : 96.0f; }
void SetSafeArea(Rect area) { S().safe = area; }
void ClearSafeArea() { S().safe.reset(); }

}  // namespace engine::Screen
