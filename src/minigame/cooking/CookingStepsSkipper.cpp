/*
 * Runs the skip button from the animator states that show or hide it to the jump a press causes.
 * StepsSkipperBehaviour calls LoadSkipper with a step index, which the click listener keeps until
 * the press. The press hides the button, logs an analytics event and hands the index to SkipStep,
 * which moves the animator, raises the step's event and closes its games.
 */
#include "minigame/cooking/CookingStepsSkipper.h"

#include <string>

#include "minigame/cooking/DraggingGameHandler.h"
#include "minigame/cooking/TracingGameHandler.h"
#include "minigame/GameSequenceHandler.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/tween/tween.h"

namespace game {

using engine::Ease;

void CookingStepsSkipper::Start() {
  if (auto* sequence = GetComponentInParent<MavoBase::Core::Scripts::GameSequenceHandler>())
    _sequenceName = AnalyticsHandler::RemoveTemplateAndCloneText(sequence->gameObject()->name());
  if (_hasAnimator) _animator = GetComponentInParent<engine::Animator>();
}

void CookingStepsSkipper::LoadSkipper(int index) {
  // A second load would add a second listener, and one press would then skip twice.
  if (_skipperLoaded) return;
  EnableSkipButton(true);
  if (_skipButton) _skipButton->onClick.AddListener(this, [this, index] { OnSkipClicked(index); });
  _skipperLoaded = true;
}

void CookingStepsSkipper::UnloadSkipper() {
  _skipperLoaded = false;
  if (!_skipButton) return;
  _skipButton->onClick.RemoveAllListeners();
  EnableSkipButton(false);
}

void CookingStepsSkipper::EnableSkipButton(bool enable) {
  if (!_skipButton) return;
  _skipButton->set_interactable(enable);
  engine::tween::Scale(_skipButton->transform(), enable ? engine::Vector3(1.0f) : engine::Vector3(0.0f), kShowDuration)
      .SetEase(enable ? Ease::OutBack : Ease::InBack);
}

void CookingStepsSkipper::OnSkipClicked(int index) {
  // The pulse and the hide start together; the hide, made last, has the final word on the scale.
  if (_skipButton) {
    engine::Transform* t = _skipButton->transform();
    // Two yoyo loops go up and back: from scale 1 to 1.2 in 0.1 s, then to 1 in another 0.1 s.
    engine::tween::Scale(t, t->localScale() * kPulseScale, kPulseDuration).SetLoops(2, engine::LoopType::Yoyo);
  }
  AnalyticsHandler::LogEvent("skip_button_pressed", {{"sequence_name", _sequenceName}});
  // Unloaded before the jump, so a state entered by it can load the skipper again; the other order
  // would hide the button that state has just shown.
  UnloadSkipper();
  SkipStep(index);
}

void CookingStepsSkipper::SkipStep(int index) {
  if (!_hasAnimator) {
    OnSkipPress.Invoke();
    return;
  }
  if (index < 0 || index >= static_cast<int>(_animationActions.size())) {
    engine::log::Error("CookingStepsSkipper on '" + gameObject()->name() + "': no step " + std::to_string(index) + " (" +
                       std::to_string(_animationActions.size()) + " steps)");
    return;
  }
  // A reference into the list, still used after the event below, so listeners must not resize the
  // list.
  AnimationAction& action = _animationActions[static_cast<size_t>(index)];
  if (_animator) {
    _animator->set_enabled(false);
    _animator->Play(action.AnimationStateName);
    // LoadTracingGameBehaviour may have left the animator disabled; without this line the new
    // state would not run.
    _animator->set_enabled(true);
  } else {
    engine::log::Warning("CookingStepsSkipper on '" + gameObject()->name() + "': no animator above it to jump");
  }
  action.OnSkipPress.Invoke();
  if (action.DraggingGameHandler) action.DraggingGameHandler->UnloadAllDraggingGames();
  if (action.TracingGameHandler) action.TracingGameHandler->UnloadAllTracingGames();
}

void StepsSkipperBehaviour::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
  auto* skipper = animator->GetComponentInChildren<CookingStepsSkipper>();
  if (!skipper) return;
  if (_loadSkipper) skipper->LoadSkipper(_index);
  else skipper->UnloadSkipper();
}

}  // namespace game
