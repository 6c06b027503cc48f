/*
 * Lets animator states drive the filling step: near the end of a state a hook finds the manager on
 * the animator's parent and asks for the next sub-game by index. Opening a tracing game leaves the
 * animator stopped until the trace is complete, while a drag step is set up with the animator
 * still running. The last hook swaps the filling step for the pan step, where the chosen pan type
 * picks the animation states.
 */
#include "games/pies/apple_pie/ApplePieGameManager.h"

#include <string>

#include "games/pies/BlueberryPieGameBase.h"
#include "drawing/tracing/TracingGameManager.h"
#include "minigame/cooking/CookingDragSetup.h"

namespace game {

using MavoBase::Core::GameTemplates::Tracing::TracingGameManager;

void ApplePieGameManager::LoadTracing(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _tracingGames.size() || !_tracingGames[static_cast<size_t>(index)]) {
    engine::log::Error("ApplePieGameManager: no tracing game " + std::to_string(index));
    return;
  }
  engine::Ref<engine::GameObject> game = _tracingGames[static_cast<size_t>(index)];
  game->SetActive(true);
  auto* manager = game->GetComponentInChildren<TracingGameManager>(true);
  if (!manager) return;
  // The listener carries this flag with it, so a repeated completion event cannot start the
  // animator or hide the game a second time.
  auto done = std::make_shared<bool>(false);
  manager->OnTraceComplete.AddListener(this, [this, game, done] {
    if (*done) return;
    *done = true;
    if (_stepThreeAnimator) _stepThreeAnimator->set_enabled(true);
    if (game) game->SetActive(false);
  });
}

void ApplePieGameManager::LoadDragging(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _draggingGames.size() || !_draggingGames[static_cast<size_t>(index)]) {
    engine::log::Error("ApplePieGameManager: no drag step " + std::to_string(index));
    return;
  }
  _draggingGames[static_cast<size_t>(index)]->Initialize();
}

// Type 2 is round and 1 is square; any other value, 0 or a negative one included, gives the heart.
const char* ApplePieGameManager::PanEntryState(int panType) {
  if (panType == 2) return "1ApplePie_Pan_Enter_Round";
  if (panType == 1) return "1ApplePie_Pan_Enter_Squere";
  return "1ApplePie_Pan_Enter_Heart";
}

// Must keep the same mapping as PanEntryState, so that the mixture drops into the pan that
// entered.
const char* ApplePieGameManager::MixtureDropState(int panType) {
  if (panType == 2) return "2ApplePie_mixture_drop_Round";
  if (panType == 1) return "2ApplePie_mixture_drop_Square";
  return "2ApplePie_mixture_drop_Heart";
}

void ApplePieGameManager::LoadStepFour() {
  if (_stepFour) _stepFour->SetActive(true);
  if (_stepThree) _stepThree->SetActive(false);
  const int type = BlueberryPieGame::BlueberryPieGameBase::SelectedPanType;
  engine::log::Debug("BlueberryPieGameBase.SelectedPanType: " + std::to_string(type));
  if (_stepFourAnimator) _stepFourAnimator->Play(PanEntryState(type), 0);
  if (!_stepFourDraggingGame) return;
  // Replaces the heart state set by the scene builder, before the drag is set up.
  _stepFourDraggingGame->AnimationStateName = MixtureDropState(type);
  _stepFourDraggingGame->Initialize();
}

namespace ApplePieHooks {
// An update at 0.94 returns false and leaves the flag alone; the first at 0.95 or later sets it
// and returns true, and later ones return false while it stays set.
bool ActsNow(bool& done, float normalizedTime) {
  if (done || normalizedTime < 0.95f) return false;
  done = true;
  return true;
}

// Looks at the direct parent alone, so the animator has to sit on a step object hung right under
// the manager's object.
ApplePieGameManager* ManagerOf(engine::Animator* animator) {
  engine::Transform* parent = animator ? animator->transform()->parent() : nullptr;
  auto* manager = parent ? parent->GetComponent<ApplePieGameManager>() : nullptr;
  if (!manager) engine::log::Error("Apple pie hook: no ApplePieGameManager on the animator's parent");
  return manager;
}
}  // namespace ApplePieHooks

void AppleCut::OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int) {
  if (!ApplePieHooks::ActsNow(_tracingGameLoaded, stateInfo.normalizedTime)) return;
  // Stopped before the game opens; the completion listener added in LoadTracing switches it on
  // again.
  animator->set_enabled(false);
  if (auto* manager = ApplePieHooks::ManagerOf(animator)) manager->LoadTracing(_tracingGameIndex);
}

void AppleDragging::OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int) {
  if (!ApplePieHooks::ActsNow(_draggingGameLoaded, stateInfo.normalizedTime)) return;
  if (auto* manager = ApplePieHooks::ManagerOf(animator)) manager->LoadDragging(_draggingGameIndex);
}

void SpoonRotate::OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int) {
  if (!ApplePieHooks::ActsNow(_nextGameLoaded, stateInfo.normalizedTime)) return;
  if (auto* manager = ApplePieHooks::ManagerOf(animator)) manager->LoadStepFour();
}

}  // namespace game
