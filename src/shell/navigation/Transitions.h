#pragma once
// The screen-covering transitions the scene switcher shows, and its object.
#include "engine/core/core.h"

namespace game {
// CanvasGroup "alpha" and RectTransform "anchoredPosition" for clips (registered once).
void RegisterUiAnimationProperties();
// The switcher with its transitions on an overlay canvas just below the touch blocker.
engine::GameObject* BuildScenesSwitcher();
}  // namespace game
