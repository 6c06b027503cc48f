/*
 * Turns the running time of an animator state into game actions: sounds, sequence events, the end
 * of the mini-game, and the opening of drag or tracing steps. The handlers are looked up among the
 * animator's parents; the sound and event behaviours do this on entry and keep the result for
 * their updates. Those two also reset a counter per entry of their lists, which the updates
 * compare with the whole part of the normalized time. A missing handler is logged and its action
 * dropped.
 */
#include "minigame/cooking/CookingStateBehaviours.h"

#include <cmath>
#include <limits>

#include "minigame/cooking/CookingSoundsHandler.h"
#include "minigame/cooking/DraggingGameHandler.h"
#include "minigame/cooking/TracingGameHandler.h"
#include "minigame/MiniGame.h"
#include "minigame/MiniGameEvents.h"

namespace game {
namespace {

using MavoBase::Core::Scripts::EventSequence;
using MavoBase::Core::Scripts::MiniGame;

float Now(engine::Animator* animator, int layer) { return animator->GetCurrentAnimatorStateInfo(layer).normalizedTime; }

// The frame's place on the timeline; a zero total puts every frame out of reach.
float FrameTime(int frame, int total) {
  // The casts come before the division because integers would cut 30 / 60 down to 0 instead of
  // 0.5.
  return total == 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(frame) / static_cast<float>(total);
}

void MissingLog(engine::Animator* animator, const char* behaviour, const char* what) {
  engine::log::Warning(std::string(behaviour) + " on '" + animator->gameObject()->name() + "': no " + what +
                       " above the animator");
}

}  // namespace

void PlaySoundsBehaviour::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
  _soundsHandler = animator->GetComponentInParent<CookingSoundsHandler>();
  if (!_soundsHandler) MissingLog(animator, "PlaySoundsBehaviour", "CookingSoundsHandler");
  for (auto& s : _soundInfos) s.PlayCount = 0;
}

void PlaySoundsBehaviour::OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
  float t = Now(animator, 0);
  if (!_isLooping && t > 1.0f) return;
  _loopCount = static_cast<int>(std::floor(t));
  for (auto& s : _soundInfos) {
    // PlayCount is the loop the entry is waiting for. Frame 30 of 60 is due at 0.5; playing it
    // raises the count to 1, which blocks it until the time reaches 1.5.
    if (s.PlayCount != _loopCount || t < FrameTime(s.FrameNumber, _totalFrame) + static_cast<float>(s.PlayCount))
      continue;
    if (_soundsHandler) _soundsHandler->PlaySound(s.ClipName);
    ++s.PlayCount;
  }
}

void PlaySoundsBehaviour::OnStateExit(engine::Animator*, const engine::AnimatorStateInfo&, int) {
  if (_stopSoundOnExit && _soundsHandler) _soundsHandler->StopSound();
}

void EventSequenceStateBehaviour::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
  _eventSequence = animator->GetComponentInParent<EventSequence>();
  if (!_eventSequence) MissingLog(animator, "EventSequenceStateBehaviour", "EventSequence");
  for (auto& e : _eventInfo) e.InvokeCount = 0;
}

void EventSequenceStateBehaviour::OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo&,
                                                int layerIndex) {
  float t = Now(animator, layerIndex);
  _loopCount = static_cast<int>(std::floor(t));
  for (auto& e : _eventInfo) {
    if (e.InvokeCount != _loopCount || t < FrameTime(e.FrameNumber, _totalFrames) + static_cast<float>(_loopCount))
      continue;
    // An entry without Loop is confined to loop 0: in loop 1 it stops here uncounted, and from
    // loop 2 on its count no longer matches.
    if (_loopCount > 0 && !e.Loop) continue;
    if (_eventSequence) _eventSequence->InvokeAtIndex(e.EventIndex);
    ++e.InvokeCount;
  }
}

void GameEndBehaviour::OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo&, int layerIndex) {
  if (_gameEnded || Now(animator, layerIndex) < kEndTime) return;
  // Set before the call and not reset on entry, so later frames and later visits to the state do
  // not end the game again.
  _gameEnded = true;
  float delay = _hasDelay ? _delay : 0.0f;
  if (auto* game = animator->GetComponentInParent<MiniGame>()) game->EndGame(delay);
  else MissingLog(animator, "GameEndBehaviour", "MiniGame");
}

void LoadDraggingGameBehaviour::OnStateEnter(engine::Animator*, const engine::AnimatorStateInfo&, int) {
  _hasCompleted = false;
}

void LoadDraggingGameBehaviour::OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo&,
                                              int layerIndex) {
  if (_hasCompleted) return;
  // Frame 45 of 60 gives 0.75. A zero total, or a target beyond the total, gives 0, and the step
  // then opens as soon as the time is above 0.
  float x = _totalFrame != 0 && _totalFrame >= _targetFrame
                ? static_cast<float>(_targetFrame) / static_cast<float>(_totalFrame)
                : 0.0f;
  if (Now(animator, layerIndex) <= x) return;
  _hasCompleted = true;
  if (auto* handler = animator->GetComponentInParent<DraggingGameHandler>()) handler->LoadDraggingGame(_index);
  else MissingLog(animator, "LoadDraggingGameBehaviour", "DraggingGameHandler");
}

void LoadTracingGameBehaviour::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
  // Stopped before the game loads, so the state does not run on during the trace.
  animator->set_enabled(false);
  if (auto* handler = animator->GetComponentInParent<TracingGameHandler>()) handler->LoadTracingGame(_index);
  else MissingLog(animator, "LoadTracingGameBehaviour", "TracingGameHandler");
}

}  // namespace game
