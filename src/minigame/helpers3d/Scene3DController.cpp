/*
 * Runs the start and the exit of a 3D game scene through the shell's hooks. Starting sets up the
 * banner, back button, back key and start time. Leaving happens either by a back press or by
 * completion; each logs the time since the start and then goes through one method that sets a
 * shared flag, so whichever comes first shuts out the other.
 */
#include "minigame/helpers3d/Scene3DController.h"

#include "minigame/ShellHooks.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/ui/rect_transform.h"

namespace game::MavoCore3d {

using namespace engine;

void Scene3DController::Start() { StartSequence(); }

void Scene3DController::StartSequence() {
  ShellHooks::CallShowBannerAd(true);
  // Only the top edge moves, down to 75 below its anchor; the right edge keeps its offset.
  if (UIButtonParent) UIButtonParent->set_offsetMax({UIButtonParent->offsetMax().x, BannerRoom});
  HideBackButton(false);
  ShellHooks::CallRegisterBackAction(Action::Owned(this, [this] { OnSystemBackPressed(); }));
  _startTime = static_cast<float>(Time::time());
  ShellHooks::CallCountGameForRating();
}

void Scene3DController::HideBackButton(bool hide) {
  if (_backButton) _backButton->SetActive(!hide);
}

void Scene3DController::OnBackButtonPressed() {
  // A second press while the scene switches away would count the visit twice.
  if (_leaving) return;
  const std::string played = AnalyticsHandler::GetTimeGroups(static_cast<float>(Time::time()) - _startTime);
  const std::string game = ShellHooks::CallSelectedGameName();
  // The time group is the parameter's key and the game's name its value.
  auto time = [&] { AnalyticsHandler::LogEvent("time_spent", {{played, game}}); };
  auto back = [] { AnalyticsHandler::LogEvent("back_button", {{"from_screen", "3D_screen"}}); };
  if (_timeFirst) {
    time();
    back();
  } else {
    back();
    time();
  }
  Leave();
}

void Scene3DController::GoBack() {
  if (_leaving) return;
  AnalyticsHandler::LogEvent(
      "game_sequence_completed",
      {{"time_taken", AnalyticsHandler::GetTimeGroups(static_cast<float>(Time::time()) - _startTime)},
       {"sequence_name", ShellHooks::CallSelectedGameName()}});
  Leave();
}

void Scene3DController::Leave() {
  // Set before the switch is requested and not cleared here, so later back presses and completions
  // do nothing.
  _leaving = true;
  ShellHooks::CallSwitchScene(BackScene, true);
}

}  // namespace game::MavoCore3d
