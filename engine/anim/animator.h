#pragma once
// Plays an animator controller on its object: state machines per layer, parameters, state
// behaviours, clip events and the pose, all at the animation step of the frame (step 9).
//
// Timing rules:
// - Play and CrossFade are requests: the next animator update applies them, and the current
//   state changes only then. The last request of a layer before that update wins.
// - The update that enters a state (by a request, by a transition or as the default state at
//   the first update) samples it at its start time; time advances from the next update on.
//   Play(state) on the current state does nothing; Play(state, layer, t) enters it again at t.
// - speed 0 freezes time (Play(state, 0, t) each frame then scrubs); a disabled animator is not
//   updated at all and holds its pose, keeping requests and parameters for when it is enabled.
// - Deactivating the object resets the animator to its default states and parameters and drops
//   its requests (unless keepAnimatorStateOnDisable).
// - In one update: requests, time, transitions; then the pose is written; then state enter and
//   exit callbacks; then clip events and state updates, which stop once a callback disables or
//   deactivates the animator.
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/anim/detail/sampler.h"
#include "engine/anim/system.h"
#include "engine/core/component.h"

namespace engine {

class Animator : public Behaviour, private anim_detail::Player {
 public:
  Animator();
  ~Animator() override;
  void Awake() override;
  void OnDisable() override;

  static int StringToHash(std::string_view name) { return engine::StringToHash(name); }

  const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Binds the controller: default states, default parameters, fresh behaviours.
  void set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = std::isfinite(s) ? s : 0.0f; }
  // The clips' own position curves on this object then move it by how much they change each
  // update, turned by its rotation, instead of setting where it stands (a walk cycle walks).
  bool applyRootMotion = false;
  bool keepAnimatorStateOnDisable = false;

  static constexpr float kCurrentTime = -std::numeric_limits<float>::infinity();

  // `layer` -1: the first layer holding the state. Without a time the state starts at 0, or
  // keeps playing when it is already current.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kCurrentTime);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = kCurrentTime);
  // A transition to the state lasting `normalizedTransitionDuration` passes of the current state.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kCurrentTime);
  void CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kCurrentTime);
  void StopPlayback() {}
  // Back to the default states and parameters; bindings are looked up again.
  void Rebind();
  // Updates now by `deltaTime` (0: applies requests and writes the pose without moving time).
  // Works on a disabled animator of an active object; refused inside the animator's own update.
  void Evaluate(float deltaTime);
  // Shows a state at a normalized time now: Play(state, layer, t), then Evaluate(0).
  void Sample(std::string_view stateName, int layer, float normalizedTime);

  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void SetTrigger(int hash) { SetTrigger(hash, {}); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
  void ResetTrigger(int hash) { ResetTrigger(hash, {}); }
  void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v, name); }
  void SetBool(int hash, bool v) { SetBool(hash, v, {}); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
  bool GetBool(int hash) const { return GetBool(hash, {}); }
  void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v, name); }
  void SetFloat(int hash, float v) { SetFloat(hash, v, {}); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
  float GetFloat(int hash) const { return GetFloat(hash, {}); }
  void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v, name); }
  void SetInteger(int hash, int v) { SetInteger(hash, v, {}); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
  int GetInteger(int hash) const { return GetInteger(hash, {}); }

  // The current state (a transition's target only once the transition has finished).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The target of the running transition (empty when none).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(int layer, int stateHash) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // This animator's behaviour instances.
  template <class T>
  T* GetBehaviour() const {
    for (auto& l : behaviours_)
      for (auto& s : l)
        for (auto& b : s)
          if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (auto& l : behaviours_)
      for (auto& s : l)
        for (auto& b : s)
          if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
  }

 private:
  struct StateRun {
    int state = -1;
    double time = 0;  // normalized
  };
  struct Request {
    enum Kind { None, Play, CrossFade } kind = None;
    int state = -1;
    float time = kCurrentTime;
    float duration = 0;
  };
  // Root motion: the pose's position of this object at the last update, and the state and pass
  // of the clip it came from (a new state or a new loop starts again from its first frame).
  struct RootSample {
    bool valid = false;
    Vector3 position{0.0f};
    int state = -1;
    double pass = 0;
  };
  RootSample root_;
  void ApplyRootMotion();
  struct LayerRun {
    StateRun cur, next;
    bool transitioning = false;
    bool entered = false;
    float elapsed = 0, duration = 0;
    float weight = 1;
    Request pending;
  };
  struct Param {
    int hash = 0;
    AnimatorControllerParameterType type{};
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Call {
    enum Kind { Enter, Exit, Update } kind;
    int layer;
    int state;
    AnimatorStateInfo info;
  };
  struct StepOut {
    std::vector<Call> structural, updates;
    std::vector<AnimationEvent> events;
    void clear() {
      structural.clear();
      updates.clear();
      events.clear();
    }
  };

  void StepPlayer(float deltaTime) override;
  void Step(float deltaTime);
  void StepLayer(int li, float dt, StepOut& out);
  // False when the request changed no state (Play of the current state without a time).
  bool ApplyRequest(int li, const Request& r, StepOut& out);
  void EnterState(int li, StateRun run, bool asNext, StepOut& out);
  void Advance(int li, StateRun& run, float dt, StepOut& out);
  const AnimatorStateTransition* FindTransition(int li, double prev, double cur) const;
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void ConsumeTriggers(const AnimatorStateTransition& t);
  void SamplePose();
  void SampleState(const StateRun& run, int li, float weight);

  void Bind();
  void ResetToDefaults();
  const AnimatorController* graph() const { return controller_ ? controller_->graph() : nullptr; }
  const AnimatorState* StateAt(int li, int si) const;
  std::shared_ptr<AnimationClip> ClipOf(const AnimatorState& s) const;
  double PassSeconds(const AnimatorState& s) const;  // clip seconds of one pass
  AnimatorStateInfo Info(int li, const StateRun& run) const;
  bool ValidLayer(int layer, const char* what) const;
  void Enqueue(Request::Kind kind, int hash, std::string_view name, int layer, float time, float duration);

  Param* FindParam(int hash, std::string_view name, AnimatorControllerParameterType want, const char* what);
  const Param* FindParam(int hash, std::string_view name, AnimatorControllerParameterType want,
                         const char* what) const;
  void SetTrigger(int hash, std::string_view name);
  void ResetTrigger(int hash, std::string_view name);
  void SetBool(int hash, bool v, std::string_view name);
  bool GetBool(int hash, std::string_view name) const;
  void SetFloat(int hash, float v, std::string_view name);
  float GetFloat(int hash, std::string_view name) const;
  void SetInteger(int hash, int v, std::string_view name);
  int GetInteger(int hash, std::string_view name) const;
  void WarnOnce(int key, const std::string& text) const;

  std::shared_ptr<RuntimeAnimatorController> controller_;
  float speed_ = 1.0f;
  std::vector<LayerRun> layers_;
  std::vector<Param> params_;
  // [layer][state] -> this animator's behaviour instances
  std::vector<std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>>> behaviours_;
  anim_detail::BindingCache bindings_;
  anim_detail::Pose pose_;
  uint64_t generation_ = 0;  // changes whenever the bound state is replaced
  bool updating_ = false;
  bool registered_ = false;
  mutable std::set<int> warned_;
};

}  // namespace engine
