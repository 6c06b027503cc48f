#pragma once
// Animator controllers, built in C++: parameters, layers of states (each with a clip and a
// speed), a default state per layer, transitions (exit time, duration, conditions) and
// any-state transitions; state behaviours; override controllers that swap clips.
// Controllers are shared assets (std::shared_ptr); build them completely before use.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/object.h"

namespace engine {

class Animator;
class AnimatorControllerLayer;
class AnimatorController;

// The engine's stable hash of a state or parameter name (CRC-32 of the UTF-8 bytes).
int StringToHash(std::string_view name);

// What GetCurrentAnimatorStateInfo reports about a state.
struct AnimatorStateInfo {
  int fullPathHash = 0;   // hash of "<layer name>.<state name>"
  int shortNameHash = 0;  // hash of the state name
  // 0 at the state's start, 1 at the end of its first pass, growing on (also past the end of a
  // clip that does not loop).
  float normalizedTime = 0.0f;
  // Seconds of one pass: the clip's length (1 s for a state without clip) over the state speed.
  float length = 0.0f;
  float speed = 1.0f;            // the state's speed
  float speedMultiplier = 1.0f;  // the animator's speed
  bool loop = false;
  // Matches the state name or the "<layer>.<state>" path.
  bool IsName(std::string_view name) const;
};

// Game code on a state: one copy per state per animator, made when the controller is bound.
// Enter comes when the state is entered, Update on every animator update in between (not on the
// update it was entered or left), Exit when it is left. Any of them may disable the animator,
// Play, or set parameters; a Play takes effect at the next update.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  virtual void OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  virtual void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
};

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// A named parameter of a controller and its starting value.
struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode {
  If,        // bool true / trigger set
  IfNot,     // bool false
  Greater,   // float or int above threshold
  Less,      // float or int below threshold
  Equals,    // int equal to threshold
  NotEqual,  // int not equal to threshold
};

// One test of a parameter that a transition needs to pass.
struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  int parameterHash = 0;
  float threshold = 0.0f;
};

// A way out of a state (or out of any state): conditions, exit time and cross-fade.
class AnimatorStateTransition {
 public:
  // Taken when every condition holds and, with an exit time, when the source reaches it: in a
  // looping source an exit time below 1 is met once per pass, otherwise from that time on.
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalized time of the source
  // Cross-fade length: seconds when hasFixedDuration, else a fraction of the source's pass.
  bool hasFixedDuration = true;
  float duration = 0.0f;
  float offset = 0.0f;  // normalized start time of the destination
  // Any-state transitions only: whether the destination may be entered again while current.
  bool canTransitionToSelf = true;
  std::vector<AnimatorCondition> conditions;

  AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter);
  AnimatorStateTransition& SetExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
  }
  AnimatorStateTransition& SetDuration(float seconds) {
    hasFixedDuration = true;
    duration = seconds;
    return *this;
  }
  int destinationIndex() const { return destination_; }

 private:
  friend class AnimatorState;
  friend class AnimatorControllerLayer;
  int destination_ = -1;
};

// A state of a layer: the clip it plays, its speed, its transitions and behaviours.
class AnimatorState {
 public:
  const std::string& name() const { return name_; }
  int nameHash() const { return nameHash_; }
  int fullPathHash() const { return fullPathHash_; }
  int index() const { return index_; }

  std::shared_ptr<AnimationClip> motion;
  float speed = 1.0f;

  // Transitions are tried in the order added. The destination must be in the same layer.
  AnimatorStateTransition& AddTransition(AnimatorState& destination);
  const std::deque<AnimatorStateTransition>& transitions() const { return transitions_; }

  // Adds a behaviour to the state and returns it for setting up; each animator gets its own copy
  // (T must be copyable).
  template <class T, class... A>
  T& AddStateMachineBehaviour(A&&... args) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "a StateMachineBehaviour");
    static_assert(std::is_copy_constructible_v<T>, "each animator gets a copy of the behaviour");
    auto proto = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *proto;
    behaviours_.push_back({std::move(proto), [](const StateMachineBehaviour& p) -> std::shared_ptr<StateMachineBehaviour> {
                             return std::make_shared<T>(static_cast<const T&>(p));
                           }});
    return ref;
  }
  size_t behaviourCount() const { return behaviours_.size(); }
  std::shared_ptr<StateMachineBehaviour> MakeBehaviour(size_t i) const {
    return behaviours_[i].clone(*behaviours_[i].prototype);
  }

  AnimatorState(AnimatorControllerLayer* layer, int index, std::string name, std::shared_ptr<AnimationClip> clip);

 private:
  friend class AnimatorControllerLayer;
  struct Proto {
    std::unique_ptr<StateMachineBehaviour> prototype;
    std::shared_ptr<StateMachineBehaviour> (*clone)(const StateMachineBehaviour&);
  };
  AnimatorControllerLayer* layer_;
  int index_;
  std::string name_;
  int nameHash_;
  int fullPathHash_;
  std::deque<AnimatorStateTransition> transitions_;
  std::vector<Proto> behaviours_;
};

// A state machine of a controller, blended over the layers below it by its weight.
class AnimatorControllerLayer {
 public:
  AnimatorControllerLayer(std::string name, int index);
  const std::string& name() const { return name_; }
  int index() const { return index_; }
  // Weight of a layer above the first (the first always counts fully).
  float defaultWeight = 1.0f;

  // The first state added is the default state until another is chosen.
  AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> motion = nullptr);
  AnimatorStateTransition& AddAnyStateTransition(AnimatorState& destination);
  void SetDefaultState(const AnimatorState& state);
  int defaultStateIndex() const { return defaultState_; }

  const std::deque<AnimatorState>& states() const { return states_; }
  std::deque<AnimatorState>& states() { return states_; }
  const std::deque<AnimatorStateTransition>& anyStateTransitions() const { return anyState_; }
  AnimatorState* FindState(std::string_view name);
  // By short-name or full-path hash; -1 when none.
  int FindStateIndex(int hash) const;

 private:
  friend class AnimatorState;
  std::string name_;
  int index_;
  std::deque<AnimatorState> states_;
  std::deque<AnimatorStateTransition> anyState_;
  int defaultState_ = -1;
};

// What an Animator plays: a controller, or an override controller over one.
class RuntimeAnimatorController : public Object {
 public:
  // The state machine.
  virtual const AnimatorController* graph() const = 0;
  // The clip to play for a clip of the state machine.
  virtual std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& clip) const { return clip; }
  // The clips played, without repeats, in order of first use (layer, then state).
  std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
};

// A controller built in code: parameters and layers of states.
class AnimatorController : public RuntimeAnimatorController {
 public:
  explicit AnimatorController(std::string name = "AnimatorController");  // with a "Base Layer"

  AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }

  AnimatorControllerLayer& AddLayer(std::string name);
  int layerCount() const { return static_cast<int>(layers_.size()); }
  AnimatorControllerLayer& layer(int i) { return layers_.at(static_cast<size_t>(i)); }
  const AnimatorControllerLayer& layer(int i) const { return layers_.at(static_cast<size_t>(i)); }
  // On the base layer.
  AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> motion = nullptr) {
    return layers_.front().AddState(std::move(name), std::move(motion));
  }

  const AnimatorController* graph() const override { return this; }

  // The clips of the state machine, without repeats, in order of first use.
  std::vector<std::shared_ptr<AnimationClip>> stateClips() const;

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::deque<AnimatorControllerLayer> layers_;
};

// Plays the states of another controller with some of their clips replaced. Slots follow the
// clips of the state machine in order of first use; changes show at the next animator update.
class AnimatorOverrideController : public RuntimeAnimatorController {
 public:
  using ClipPair = std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>;

  // Over an override controller, the new one starts with a copy of its overrides.
  explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller);

  const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return base_; }
  int overridesCount() const;
  // (original, replacement or null) per slot.
  void GetOverrides(std::vector<ClipPair>& out) const;
  void ApplyOverrides(const std::vector<ClipPair>& overrides);
  // By the original clip or its name; null resets the slot to the original.
  void Set(const std::shared_ptr<AnimationClip>& original, std::shared_ptr<AnimationClip> replacement);
  void Set(std::string_view originalName, std::shared_ptr<AnimationClip> replacement);
  std::shared_ptr<AnimationClip> Get(std::string_view originalName) const;

  const AnimatorController* graph() const override;
  std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& clip) const override;

 private:
  std::shared_ptr<RuntimeAnimatorController> base_;
  std::vector<ClipPair> overrides_;  // only slots with a replacement
};

}  // namespace engine
