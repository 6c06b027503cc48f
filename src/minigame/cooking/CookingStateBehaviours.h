#pragma once
// State behaviours of cooking-step animators: they tie a state's timeline to the game. Frames
// count on a timeline of `totalFrame(s)` per loop: frame f of loop k is reached once the state's
// normalized time is at least f / total + k. Each is made from the animator data (the settings
// are the fields without their leading underscore) and registered by RegisterCookingStepKit.
#include <string>
#include <vector>

#include "minigame/MiniGameEvents.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"

namespace game {

class CookingSoundsHandler;

// Plays named sounds of the CookingSoundsHandler above the animator at given frames, once per loop.
class PlaySoundsBehaviour : public engine::StateMachineBehaviour {
 public:
  struct SoundInfo {
    std::string ClipName;
    int FrameNumber = 0;
    int PlayCount = 0;
    void JsonFields(auto& f) { f("ClipName", ClipName)("FrameNumber", FrameNumber); }
  };
  int _totalFrame = 0;
  bool _isLooping = false;
  bool _stopSoundOnExit = false;
  std::vector<SoundInfo> _soundInfos;
  int _loopCount = 0;
  engine::Ref<CookingSoundsHandler> _soundsHandler;

  void JsonFields(auto& f) {
    f("totalFrame", _totalFrame)("isLooping", _isLooping)("stopSoundOnExit", _stopSoundOnExit)("soundInfos",
                                                                                                 _soundInfos);
  }
  void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

// Raises entries of the EventSequence above the animator at given frames.
class EventSequenceStateBehaviour : public engine::StateMachineBehaviour {
 public:
  struct EventInfo {
    int EventIndex = 0;
    int FrameNumber = 0;
    bool Loop = false;
    int InvokeCount = 0;
    void JsonFields(auto& f) { f("EventIndex", EventIndex)("FrameNumber", FrameNumber)("Loop", Loop); }
  };
  int _totalFrames = 0;
  std::vector<EventInfo> _eventInfo;
  int _loopCount = 0;
  engine::Ref<MavoBase::Core::Scripts::EventSequence> _eventSequence;

  void JsonFields(auto& f) { f("totalFrames", _totalFrames)("eventInfo", _eventInfo); }
  void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

// Ends the mini-game above the animator once the state reaches 0.95, once per animator.
class GameEndBehaviour : public engine::StateMachineBehaviour {
 public:
  static constexpr float kEndTime = 0.95f;
  bool _hasDelay = false;
  float _delay = 0.0f;
  bool _gameEnded = false;

  void JsonFields(auto& f) { f("hasDelay", _hasDelay)("delay", _delay); }
  void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

// Opens drag step `index` of the DraggingGameHandler above the animator past a frame.
class LoadDraggingGameBehaviour : public engine::StateMachineBehaviour {
 public:
  int _targetFrame = 0;
  int _totalFrame = 0;
  int _index = 0;
  bool _hasCompleted = false;

  void JsonFields(auto& f) { f("targetFrame", _targetFrame)("totalFrame", _totalFrame)("index", _index); }
  void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

// Stops the animator and opens tracing game `index` of the TracingGameHandler above it, which
// lets the animator go on once the trace is complete.
class LoadTracingGameBehaviour : public engine::StateMachineBehaviour {
 public:
  int _index = 0;

  void JsonFields(auto& f) { f("index", _index); }
  void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace game
