/*
 * Turns two animation events into one static flag, shared by all transitions. The names registered
 * in the constructor must match the events that the "Show" clip carries in Transitions.cpp.
 */
#include "shell/navigation/SceneTransitionEventHandler.h"

namespace game::ZizuVazUdivaz {

namespace {
// A static flag belongs to no object, so it is cleared at program load.
const bool kReset = engine::RegisterProgramLoad([] { SceneTransitionEventHandler::IsLoadAnimationComplete = false; });
}

SceneTransitionEventHandler::SceneTransitionEventHandler() {
  (void)kReset;
  RegisterMessage("OnLoadingAnimationStart", &SceneTransitionEventHandler::OnLoadingAnimationStart);
  RegisterMessage("OnLoadingAnimationComplete", &SceneTransitionEventHandler::OnLoadingAnimationComplete);
}

void SceneTransitionEventHandler::OnLoadingAnimationStart() { IsLoadAnimationComplete = false; }
void SceneTransitionEventHandler::OnLoadingAnimationComplete() { IsLoadAnimationComplete = true; }

}  // namespace game::ZizuVazUdivaz
