#pragma once
// The base of a recipe game's steps: keyed sounds, states played with an action when they have
// played, waits for a state's end, the standard drag step, the hold-to-act tool, and a step
// written as a list of stages.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "minigame/MiniGame.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace game::RecipeKit {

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
  engine::Ref<engine::Transform> tool;
  std::string tag;
  int stateHash = 0;
  // Without input, above this normalized time the state plays on by itself.
  float threshold = 0.7f;
  engine::Ref<engine::AudioSource> loopAudio;
  // The step's own flag: the finger is down on the tool.
  bool* hasInput = nullptr;
  // The state is put in place paused at set-up and the trigger listens from the start (mixer).
  bool pausedAtSetup = false;
  // Loses its first sprite at the first press, so that only the animation's picture of it
  // remains (the dough under the rolling pin).
  engine::Ref<engine::Transform> rolledItem;
  // Particles while held, up to `particlesUntil` of the state (mixer).
  bool useParticles = false;
  float particlesUntil = 0.8f;
  // Runs when the tool leaves the target, or is let go on it, with the state's normalized
  // time; returns true when the step moves on (it is not called again after that).
  std::function<bool(float normalizedTime)> onExit;
};

class RecipeStep : public engine::Behaviour {
 public:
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

  // One stage of a step: sets up its interaction (or plays its state) and calls `next` once done.
  using Stage = std::function<void(std::function<void()> next)>;
  // Plays the state `name`.
  Stage Play(const std::string& name);
  // The standard drag step: `item` into the container of `tag`.
  Stage Drag(engine::Transform* item, const std::string& tag);
  // The tool held over the container of `tag` while `state` plays; done when it leaves the
  // target (or is let go on it) past `threshold`.
  Stage Hold(engine::Transform* tool, const std::string& tag, const std::string& state, float threshold = 0.75f);
  // A tap on `item`'s Tappable, once.
  Stage Tap(engine::Transform* item);
  // The tracing game `game` (a TracingGameManager on it or below), shown until traced.
  Stage Trace(engine::GameObject* game);

 protected:
  // Steps run this first: the animator is disabled until the mini-game starts, and `start`
  // runs at its onGameInit.
  void WakeStep(std::function<void()> start);
  // Plays a state and then runs `next`, the animator left enabled (the chain of a step).
  void Then(int stateHash, std::function<void()> next) {
    StartCoroutine(PlayAnimationRoutine(stateHash, std::move(next), false));
  }
  // The whole step as stages run in turn from the mini-game's start; after the last the
  // mini-game ends (completing 2 s later).
  void WakeStages(std::vector<Stage> stages);

 private:
  void RunStage(size_t index);
  std::vector<Stage> _stages;
  bool _holdInput = false;
  // The placement listener of each drag item, replaced when the item is dragged again.
  std::vector<std::pair<engine::Ref<engine::Transform>, engine::ListenerToken>> _placementTokens;
};

// Forwards sound keys of animation events to the step found among the object's parents.
class StepAudioPlayer : public engine::Behaviour {
 public:
  engine::Ref<RecipeStep> _step;

  void Awake() override;
  void PlaySound(const std::string& key);
};

}  // namespace game::RecipeKit
