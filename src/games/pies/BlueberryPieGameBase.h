#pragma once
// The shared part of the pie steps: keyed sounds, states played with an action when they have
// played, waits for a state's end, the standard drag step and the hold-to-act tool.
#include <functional>
#include <map>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "minigame/MiniGame.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace game::BlueberryPieGame {

// Sound key -> clip, filled in scene data.
class AudioClipDictionary {
 public:
  void Add(std::string key, engine::AudioClip* clip) { clips_[std::move(key)] = clip; }
  // Null when the key is missing or its clip is gone.
  engine::AudioClip* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

 private:
  std::map<std::string, engine::Ref<engine::AudioClip>, std::less<>> clips_;
};

// One hold-to-act tool of a step (mixer, rolling pin, spoon): a draggable with a trigger and a
// sprite group, whose state runs only while the child holds it over the target.
struct HoldToActTool {
  engine::Transform* tool = nullptr;
  std::string tag;
  int stateHash = 0;
  // Without input, above this normalized time the state plays on by itself.
  float threshold = 0.7f;
  engine::AudioSource* loopAudio = nullptr;
  // The step's own flag: the finger is down on the tool.
  bool* hasInput = nullptr;
  // The state is put in place paused at set-up and the trigger listens from the start (mixer).
  bool pausedAtSetup = false;
  // Loses its first sprite at the first press, so that only the animation's picture of it
  // remains (the dough under the rolling pin).
  engine::Transform* rolledItem = nullptr;
  // Particles while held, up to `particlesUntil` of the state (mixer).
  bool useParticles = false;
  float particlesUntil = 0.8f;
  // Runs at each exit from the target with the state's normalized time; returns true when the
  // step moves on (it is not called again after that).
  std::function<bool(float normalizedTime)> onExit;
};

// The base of the pie steps.
class BlueberryPieGameBase : public engine::Behaviour {
 public:
  // The pan chosen in step two: 0 heart, 1 rectangle, 2 circle (never saved).
  static inline int SelectedPanType = 0;

  engine::Ref<engine::Animator> _animator;
  bool _showAnimationLogs = false;
  AudioClipDictionary _audioClipDictionary;
  engine::Ref<::game::MavoBase::Core::Scripts::MiniGame> MiniGame;

  void PlaySound(const std::string& key);
  void PlayAnimation(int stateHash, std::function<void()> onComplete, bool disableOnComplete);
  engine::Routine PlayAnimationRoutine(int stateHash, std::function<void()> onComplete, bool disableOnComplete);
  engine::Routine WaitForAnimationRoutine(int stateHash, std::function<void()> onComplete);
  void LoadDraggingStep(engine::Transform* item, const std::string& tagToCompare, std::function<void()> onCorrect,
                        std::function<void()> onIncorrect);
  // Wires a hold-to-act tool; the tool's exit rule moves the step on.
  void LoadHoldToActTool(HoldToActTool tool);
  // The rolling pin flattening the dough on the board (steps two and four): the board now takes
  // the pin, and `onExit` is the pin's exit rule.
  void LoadRollingPin(engine::Transform* board, engine::Transform* rollingPin, engine::Transform* dough,
                      engine::AudioSource* loopAudio, bool* hasInput, int rollingState, float threshold,
                      std::function<bool(float normalizedTime)> onExit);
  // What the board (a Container) takes next.
  static void SetBoardTag(engine::Transform* board, const char* tag);

 protected:
  // Steps run this first: the animator is disabled until the mini-game starts, and `start`
  // runs at its onGameInit.
  void WakeStep(std::function<void()> start);
  // Plays a state and then runs `next`, the animator left enabled (the chain of a step).
  void Then(int stateHash, std::function<void()> next) {
    StartCoroutine(PlayAnimationRoutine(stateHash, std::move(next), false));
  }

 private:
  // The placement listener of each drag item, replaced when the item is dragged again.
  std::vector<std::pair<engine::Ref<engine::Transform>, engine::ListenerToken>> _placementTokens;
};

// Forwards sound keys of animation events to the step found among the object's parents.
class BlueberryPieGameAudioPlayer : public engine::Behaviour {
 public:
  engine::Ref<BlueberryPieGameBase> _blueberryPieGameBase;

  void Awake() override;
  void PlaySound(const std::string& key);
};

}  // namespace game::BlueberryPieGame
