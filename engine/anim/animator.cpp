/*
 * Runs the layered state machine of an animator controller on a game object. Play and CrossFade
 * only leave a request on a layer; the next Step takes it up, or else moves the states on and
 * looks for a transition, collecting enter, exit and update calls and clip events on the way.
 * After that the states are sampled into one shared pose, the pose is written, and only then do
 * the collected calls reach game code. Such code may rebind or destroy the animator, so
 * generation_ counts every reset and Step drops its remaining calls when the number has changed.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scratch_stack.h"
#include "engine/core/strings.h"

namespace engine {

Animator::Animator() = default;

Animator::~Animator() {
  if (registered_)
    if (auto* sys = AnimationSystem::Find()) sys->Remove(this);
}

void Animator::Awake() {
  if (!registered_) {
    AnimationSystem::Get().Add(this, this);
    registered_ = true;
  }
}

void Animator::OnDisable() {
  // Still enabled here: the object was deactivated (a disabled animator keeps its state).
  if (enabled() && !keepAnimatorStateOnDisable) ResetToDefaults();
}

void Animator::set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
  if (controller == controller_) return;
  controller_ = std::move(controller);
  Bind();
}

// Rebuilds everything sized by the controller: layer runs, behaviours and parameter values. The
// generation is raised here as well as in ResetToDefaults because a missing graph returns early.
// The layers then stay empty and Step does nothing.
void Animator::Bind() {
  ++generation_;
  layers_.clear();
  params_.clear();
  behaviours_.clear();
  bindings_.Clear();
  const AnimatorController* g = graph();
  if (!g) return;
  layers_.resize(static_cast<size_t>(g->layerCount()));
  behaviours_.resize(layers_.size());
  for (int li = 0; li < g->layerCount(); ++li) {
    auto& states = g->layer(li).states();
    auto& lb = behaviours_[static_cast<size_t>(li)];
    lb.resize(states.size());
    for (auto& s : states)
      for (size_t k = 0; k < s.behaviourCount(); ++k) lb[static_cast<size_t>(s.index())].push_back(s.MakeBehaviour(k));
  }
  for (auto& p : g->parameters()) params_.push_back(Param{p.nameHash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  ResetToDefaults();
}

// Puts layers and parameters back to the controller's defaults but keeps the behaviour objects.
// Replacing the whole LayerRun also drops a waiting Play or CrossFade, and the default state is
// entered anew on the next step. When this happens inside a callback, the raised generation ends
// the running Step.
void Animator::ResetToDefaults() {
  ++generation_;
  bindings_.Clear();
  const AnimatorController* g = graph();
  if (!g) return;
  for (int li = 0; li < static_cast<int>(layers_.size()) && li < g->layerCount(); ++li) {
    LayerRun& L = layers_[static_cast<size_t>(li)];
    L = LayerRun{};
    L.cur.state = g->layer(li).defaultStateIndex();
    L.weight = li == 0 ? 1.0f : g->layer(li).defaultWeight;
  }
  auto& defs = g->parameters();
  for (size_t i = 0; i < params_.size() && i < defs.size(); ++i) {
    params_[i].f = defs[i].defaultFloat;
    params_[i].i = defs[i].defaultInt;
    params_[i].b = defs[i].defaultBool;
  }
}

void Animator::Rebind() { ResetToDefaults(); }

// --- queries ----------------------------------------------------------------------------------

const AnimatorState* Animator::StateAt(int li, int si) const {
  const AnimatorController* g = graph();
  if (!g || li < 0 || li >= g->layerCount() || si < 0) return nullptr;
  auto& states = g->layer(li).states();
  return si < static_cast<int>(states.size()) ? &states[static_cast<size_t>(si)] : nullptr;
}

std::shared_ptr<AnimationClip> Animator::ClipOf(const AnimatorState& s) const {
  if (!s.motion) return nullptr;
  return controller_ ? controller_->Resolve(s.motion) : s.motion;
}

// Seconds that one unit of normalized time stands for, before any speed is applied. A state with
// no clip or an empty one counts as one second long, so its time still moves, exit times can be
// reached and the callers never divide by zero.
double Animator::PassSeconds(const AnimatorState& s) const {
  auto clip = ClipOf(s);
  float len = clip ? clip->length() : 0.0f;
  return len > 0.0f ? len : 1.0;
}

AnimatorStateInfo Animator::Info(int li, const StateRun& run) const {
  AnimatorStateInfo info;
  const AnimatorState* s = StateAt(li, run.state);
  if (!s) return info;
  auto clip = ClipOf(*s);
  info.fullPathHash = s->fullPathHash();
  info.shortNameHash = s->nameHash();
  info.normalizedTime = static_cast<float>(run.time);
  double pass = PassSeconds(*s);
  // The length as played at the state's own speed: a 2 s clip at speed -0.5 reports 4 s. At speed
  // 0 the plain clip length is given. The animator's speed_ is not included but reported as
  // speedMultiplier.
  info.length = static_cast<float>(s->speed != 0.0f ? pass / std::fabs(s->speed) : pass);
  info.speed = s->speed;
  info.speedMultiplier = speed_;
  info.loop = clip && clip->isLooping();
  return info;
}

bool Animator::ValidLayer(int layer, const char* what) const {
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
  if (!controller_) {
    WarnOnce(0, "Animator on '" + name() + "' has no controller");
  } else {
    // warned_ is one set for all kinds of warning, so the layer number is mixed to keep it apart
    // from key 0 and from plain parameter hashes. The method is not part of the key: after one
    // call has warned about layer 7, other methods stay silent about it.
    WarnOnce(layer ^ 0x5a5a0000, std::string(what) + ": invalid layer index " + ToString(layer) + " on '" + name() + "'");
  }
  return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
  return Info(layer, layers_[static_cast<size_t>(layer)].cur);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!ValidLayer(layer, "GetNextAnimatorStateInfo")) return {};
  auto& L = layers_[static_cast<size_t>(layer)];
  return L.transitioning ? Info(layer, L.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  if (!ValidLayer(layer, "IsInTransition")) return false;
  return layers_[static_cast<size_t>(layer)].transitioning;
}

bool Animator::HasState(int layer, int stateHash) const {
  const AnimatorController* g = graph();
  if (!g || layer < 0 || layer >= g->layerCount()) return false;
  return g->layer(layer).FindStateIndex(stateHash) >= 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  const AnimatorController* g = graph();
  if (!g) return -1;
  for (int i = 0; i < g->layerCount(); ++i)
    if (g->layer(i).name() == layerName) return i;
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (!ValidLayer(layer, "GetLayerWeight")) return 0.0f;
  return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer 0 is the base and is left alone; SamplePose blends it with weight 1 whatever is stored.
  if (!ValidLayer(layer, "SetLayerWeight") || layer == 0) return;
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::WarnOnce(int key, const std::string& text) const {
  if (warned_.insert(key).second) log::Warning(text);
}

// --- parameters -------------------------------------------------------------------------------

namespace {
const char* TypeName(AnimatorControllerParameterType t) {
  switch (t) {
    case AnimatorControllerParameterType::Float: return "Float";
    case AnimatorControllerParameterType::Int: return "Int";
    case AnimatorControllerParameterType::Bool: return "Bool";
    default: return "Trigger";
  }
}
}  // namespace

const Animator::Param* Animator::FindParam(int hash, std::string_view name, AnimatorControllerParameterType want,
                                           const char* what) const {
  std::string label = name.empty() ? "hash " + ToString(hash) : "'" + std::string(name) + "'";
  if (!controller_) {
    WarnOnce(0, "Animator on '" + this->name() + "' has no controller");
    return nullptr;
  }
  for (auto& p : params_) {
    if (p.hash != hash) continue;
    // A Trigger may be read and written as a Bool, but not the other way round: SetBool works on a
    // Trigger, while SetTrigger on a Bool warns and changes nothing.
    bool ok = p.type == want ||
              (want == AnimatorControllerParameterType::Bool && p.type == AnimatorControllerParameterType::Trigger);
    if (!ok) {
      WarnOnce(hash ^ 0x1000, std::string(what) + ": parameter " + label + " is a " + TypeName(p.type) + " on '" +
                                  this->name() + "'");
      return nullptr;
    }
    return &p;
  }
  WarnOnce(hash, std::string(what) + ": parameter " + label + " does not exist on '" + this->name() + "'");
  return nullptr;
}

Animator::Param* Animator::FindParam(int hash, std::string_view name, AnimatorControllerParameterType want,
                                     const char* what) {
  // Casting const away is valid because this overload runs on a non-const animator whose params_
  // are themselves not const.
  return const_cast<Param*>(std::as_const(*this).FindParam(hash, name, want, what));
}

// The flag stays set over any number of steps until a transition that names it is taken,
// ResetTrigger is called or the animator is reset.
void Animator::SetTrigger(int hash, std::string_view name) {
  if (auto* p = FindParam(hash, name, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(int hash, std::string_view name) {
  if (auto* p = FindParam(hash, name, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(int hash, bool v, std::string_view name) {
  if (auto* p = FindParam(hash, name, AnimatorControllerParameterType::Bool, "SetBool")) p->b = v;
}
bool Animator::GetBool(int hash, std::string_view name) const {
  auto* p = FindParam(hash, name, AnimatorControllerParameterType::Bool, "GetBool");
  return p && p->b;
}
void Animator::SetFloat(int hash, float v, std::string_view name) {
  if (auto* p = FindParam(hash, name, AnimatorControllerParameterType::Float, "SetFloat")) p->f = v;
}
float Animator::GetFloat(int hash, std::string_view name) const {
  auto* p = FindParam(hash, name, AnimatorControllerParameterType::Float, "GetFloat");
  return p ? p->f : 0.0f;
}
void Animator::SetInteger(int hash, int v, std::string_view name) {
  if (auto* p = FindParam(hash, name, AnimatorControllerParameterType::Int, "SetInteger")) p->i = v;
}
int Animator::GetInteger(int hash, std::string_view name) const {
  auto* p = FindParam(hash, name, AnimatorControllerParameterType::Int, "GetInteger");
  return p ? p->i : 0;
}

// All conditions must hold, so an empty list is true. An unknown parameter, or a mode that does
// not fit the parameter's type such as Greater on a Bool, makes the transition fail. Triggers are
// only read here; clearing them waits until the transition has really been chosen.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  for (auto& c : t.conditions) {
    const Param* p = nullptr;
    for (auto& q : params_)
      if (q.hash == c.parameterHash) p = &q;
    if (!p) return false;
    using T = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    bool ok = false;
    switch (p->type) {
      case T::Bool:
      case T::Trigger:
        ok = (c.mode == M::If && p->b) || (c.mode == M::IfNot && !p->b);
        break;
      case T::Float:
        ok = (c.mode == M::Greater && p->f > c.threshold) || (c.mode == M::Less && p->f < c.threshold) ||
             (c.mode == M::Equals && p->f == c.threshold) || (c.mode == M::NotEqual && p->f != c.threshold);
        break;
      case T::Int: {
        float v = static_cast<float>(p->i);
        ok = (c.mode == M::Greater && v > c.threshold) || (c.mode == M::Less && v < c.threshold) ||
             (c.mode == M::Equals && v == c.threshold) || (c.mode == M::NotEqual && v != c.threshold);
        break;
      }
    }
    if (!ok) return false;
  }
  return true;
}

// Parameters are shared by all layers, and layers step in order. A trigger used up by layer 0 is
// therefore already false when layer 1 tests its transitions in the same step.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
  for (auto& c : t.conditions)
    for (auto& p : params_)
      if (p.hash == c.parameterHash && p.type == AnimatorControllerParameterType::Trigger) p.b = false;
}

// --- requests ---------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Enqueue(Request::Play, StringToHash(stateName), stateName, layer, normalizedTime, 0);
}
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  Enqueue(Request::Play, stateNameHash, {}, layer, normalizedTime, 0);
}
void Animator::CrossFade(std::string_view stateName, float duration, int layer, float offset) {
  Enqueue(Request::CrossFade, StringToHash(stateName), stateName, layer, offset, duration);
}
void Animator::CrossFade(int stateNameHash, float duration, int layer, float offset) {
  Enqueue(Request::CrossFade, stateNameHash, {}, layer, offset, duration);
}

// Checks the request now but applies it in the next Step, which makes it usable from inside
// callbacks. Each layer has a single slot, so a later request replaces an earlier one that has not
// been taken up yet.
void Animator::Enqueue(Request::Kind kind, int hash, std::string_view name, int layer, float time, float duration) {
  const char* what = kind == Request::Play ? "Animator.Play" : "Animator.CrossFade";
  std::string label = name.empty() ? "hash " + ToString(hash) : "'" + std::string(name) + "'";
  const AnimatorController* g = graph();
  if (!g) {
    WarnOnce(0, "Animator on '" + this->name() + "' has no controller");
    return;
  }
  int li = -1, si = -1;
  // With a negative layer, the first layer that has the state gets the request.
  if (layer < 0) {
    for (int i = 0; i < g->layerCount() && si < 0; ++i)
      if ((si = g->layer(i).FindStateIndex(hash)) >= 0) li = i;
  } else if (layer < g->layerCount()) {
    li = layer;
    si = g->layer(layer).FindStateIndex(hash);
  } else {
    log::Warning(std::string(what) + ": invalid layer index " + ToString(layer) + " on '" + this->name() + "'");
    return;
  }
  if (si < 0 || li >= static_cast<int>(layers_.size())) {
    log::Warning(std::string(what) + ": state " + label + " could not be found on '" + this->name() + "'");
    return;
  }
  // kCurrentTime is a marker, not a time, and has to pass unchanged for ApplyRequest to recognise
  // it.
  if (!(std::isfinite(time) || time == kCurrentTime)) time = 0.0f;
  Request r;
  r.kind = kind;
  r.state = si;
  r.time = time;
  r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  layers_[static_cast<size_t>(li)].pending = r;
}

// --- the update -------------------------------------------------------------------------------

void Animator::StepPlayer(float deltaTime) { Step(deltaTime); }

// Only the object has to be active: a disabled animator can still be stepped by hand, and Step
// allows for that in keepGoing.
void Animator::Evaluate(float deltaTime) {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  Step(deltaTime);
}

// The request is applied by a step of zero seconds, so the pose is taken exactly at
// normalizedTime. It is still a full step: behaviours and events run, and the other layers may
// take transitions.
void Animator::Sample(std::string_view stateName, int layer, float normalizedTime) {
  Play(stateName, layer, normalizedTime);
  Evaluate(0.0f);
}

// Start and end of the event range are the same here, with the flag set that Advance leaves false,
// so that events lying exactly on the entry time are collected too. The Info is a snapshot, since
// the state will have moved on or been replaced by the time the behaviours are called.
void Animator::EnterState(int li, StateRun run, bool asNext, StepOut& out) {
  LayerRun& L = layers_[static_cast<size_t>(li)];
  (asNext ? L.next : L.cur) = run;
  out.structural.push_back({Call::Enter, li, run.state, Info(li, run)});
  if (const AnimatorState* s = StateAt(li, run.state))
    if (auto clip = ClipOf(*s))
      anim_detail::CollectEvents(*clip, PassSeconds(*s), clip->isLooping(), run.time, run.time, true, out.events);
}

void Animator::Advance(int li, StateRun& run, float dt, StepOut& out) {
  const AnimatorState* s = StateAt(li, run.state);
  if (!s) return;
  double prev = run.time;
  // Time counts passes and is not wrapped, so 2.25 is a quarter into the third pass. For a 4 s
  // clip, dt 0.5 with speed_ 2 and state speed 1 adds 0.25. A negative product runs the state
  // backwards.
  run.time += static_cast<double>(dt) * speed_ * s->speed / PassSeconds(*s);
  if (auto clip = ClipOf(*s))
    anim_detail::CollectEvents(*clip, PassSeconds(*s), clip->isLooping(), prev, run.time, false, out.events);
}

// Returns true when a state was entered, which uses up the layer's step. False means that the
// state was already current and its time was to be kept, so StepLayer goes on to advance it as
// usual.
bool Animator::ApplyRequest(int li, const Request& r, StepOut& out) {
  LayerRun& L = layers_[static_cast<size_t>(li)];
  auto leaveAll = [&] {
    if (!L.entered) return;  // the default state was never entered
    if (L.transitioning) out.structural.push_back({Call::Exit, li, L.next.state, Info(li, L.next)});
    out.structural.push_back({Call::Exit, li, L.cur.state, Info(li, L.cur)});
    L.transitioning = false;
  };
  bool keepTime = r.time == kCurrentTime;
  if (keepTime && r.state == L.cur.state && L.entered) {
    // Already current: keep playing; a running transition away from it is dropped.
    if (L.transitioning) {
      out.structural.push_back({Call::Exit, li, L.next.state, Info(li, L.next)});
      L.transitioning = false;
    }
    return false;
  }
  double start = keepTime ? 0.0 : r.time;
  const AnimatorState* from = StateAt(li, L.cur.state);
  double fadeSeconds = 0;
  if (r.kind == Request::CrossFade && L.entered && from) {
    if (L.transitioning) {  // finish the running transition first
      out.structural.push_back({Call::Exit, li, L.cur.state, Info(li, L.cur)});
      // A layer can blend only two states, so the running fade is cut short: its target becomes
      // the current state and the source of the new fade.
      L.cur = L.next;
      L.transitioning = false;
      from = StateAt(li, L.cur.state);
    }
    if (from && r.state != L.cur.state) {
      // The requested duration is a fraction of the source state's pass as played: 0.25 on a 2 s
      // clip at speed 2 gives 0.25 s. Fading to the state that is already current leaves this at 0
      // and restarts it through exit and enter.
      fadeSeconds = r.duration * PassSeconds(*from) / (from->speed != 0.0f ? std::fabs(from->speed) : 1.0f);
    }
  }
  if (fadeSeconds > 0) {
    L.transitioning = true;
    L.elapsed = 0;
    L.duration = static_cast<float>(fadeSeconds);
    EnterState(li, {r.state, start}, true, out);
  } else {
    // The exits have to be recorded first, because EnterState overwrites L.cur.
    leaveAll();
    EnterState(li, {r.state, start}, false, out);
  }
  L.entered = true;
  return true;
}

// Any-state transitions are tried before the state's own, and within each list the first match
// wins. Both prev and cur are needed to tell whether an exit time was passed during this very
// step.
const AnimatorStateTransition* Animator::FindTransition(int li, double prev, double cur) const {
  const AnimatorController* g = graph();
  const LayerRun& L = layers_[static_cast<size_t>(li)];
  const AnimatorState* s = StateAt(li, L.cur.state);
  if (!g || !s) return nullptr;
  auto clip = ClipOf(*s);
  bool looping = clip && clip->isLooping();
  auto exitReached = [&](const AnimatorStateTransition& t) {
    if (!t.hasExitTime) return true;
    if (looping && t.exitTime < 1.0f) {
      // Met once per pass, when time crosses k + exitTime.
      double k = std::floor(cur - t.exitTime);
      // With exitTime 0.75, a step from 1.6 to 1.8 gives k = 1, and 1.75 > 1.6 is met. The next
      // step, 1.8 to 1.9, has the same k but 1.75 > 1.8 fails. The conditions must therefore hold
      // in the crossing step, or the transition waits for the next pass.
      return k >= 0 && k + t.exitTime > prev;
    }
    // For other clips, or an exit time of one pass or more, the test stays true once reached, so
    // the conditions may come true later.
    return cur >= t.exitTime;
  };
  auto ok = [&](const AnimatorStateTransition& t, bool anyState) {
    if (!StateAt(li, t.destinationIndex())) return false;
    if (anyState && !t.canTransitionToSelf && t.destinationIndex() == L.cur.state) return false;
    return exitReached(t) && ConditionsHold(t);
  };
  for (auto& t : g->layer(li).anyStateTransitions())
    if (ok(t, true)) return &t;
  for (auto& t : s->transitions())
    if (ok(t, false)) return &t;
  return nullptr;
}

// Does one thing per step: apply a request, enter the default state, carry on a running
// transition, or look for a new one. Entering does not use dt, so a state is first shown at its
// start time. During a transition no other is searched for; only a request can interrupt it.
void Animator::StepLayer(int li, float dt, StepOut& out) {
  LayerRun& L = layers_[static_cast<size_t>(li)];
  if (!StateAt(li, L.cur.state)) return;
  if (L.pending.kind != Request::None) {
    Request r = L.pending;
    L.pending = {};
    if (ApplyRequest(li, r, out)) return;  // else the state plays on as usual
  }
  if (!L.entered) {
    L.entered = true;
    EnterState(li, L.cur, false, out);
    return;
  }
  double prev = L.cur.time;
  Advance(li, L.cur, dt, out);
  if (L.transitioning) {
    Advance(li, L.next, dt, out);
    // The fade follows the animator's speed but not the states' speeds. Clamping keeps a negative
    // speed from running the fade backwards.
    L.elapsed += std::max(0.0f, dt * speed_);
    if (L.elapsed >= L.duration) {
      out.structural.push_back({Call::Exit, li, L.cur.state, Info(li, L.cur)});
      // The target takes over with the time it has already played. Its enter call was queued when
      // the transition began, so only the old state's exit is queued here.
      L.cur = L.next;
      L.transitioning = false;
      out.updates.push_back({Call::Update, li, L.cur.state, Info(li, L.cur)});
    } else {
      out.updates.push_back({Call::Update, li, L.cur.state, Info(li, L.cur)});
      out.updates.push_back({Call::Update, li, L.next.state, Info(li, L.next)});
    }
    return;
  }
  const AnimatorStateTransition* t = FindTransition(li, prev, L.cur.time);
  if (!t) {
    out.updates.push_back({Call::Update, li, L.cur.state, Info(li, L.cur)});
    return;
  }
  ConsumeTriggers(*t);
  const AnimatorState* from = StateAt(li, L.cur.state);
  // Either plain seconds or a fraction of the source's pass: 0.25 on a 2 s clip at speed 0.5 gives
  // 1 s.
  double seconds = t->hasFixedDuration ? t->duration
                                       : t->duration * PassSeconds(*from) /
                                             (from->speed != 0.0f ? std::fabs(from->speed) : 1.0f);
  StateRun dest{t->destinationIndex(), t->offset};
  if (seconds > 0) {
    L.transitioning = true;
    L.elapsed = 0;
    L.duration = static_cast<float>(seconds);
    EnterState(li, dest, true, out);
    // The target has just been given its enter call and gets its first update in the next step.
    // After a cut without a fade, neither state is updated in this step.
    out.updates.push_back({Call::Update, li, L.cur.state, Info(li, L.cur)});
  } else {
    out.structural.push_back({Call::Exit, li, L.cur.state, Info(li, L.cur)});
    EnterState(li, dest, false, out);
  }
}

// A state without a clip adds nothing to the pose, though its weight in the fade still counts.
void Animator::SampleState(const StateRun& run, int li, float weight) {
  const AnimatorState* s = StateAt(li, run.state);
  if (!s) return;
  auto clip = ClipOf(*s);
  if (!clip) return;
  anim_detail::SampleClip(bindings_, gameObject(), *clip, WrapClipTime(*clip, run.time, clip->wrapMode), weight,
                          pose_);
}

// Moves the object by the change of the animated position since the last step instead of placing
// it at that position. This must run before the pose is written, as it takes the position channels
// from the pose.
void Animator::ApplyRootMotion() {
  static const AnimatableProperty* position = AnimatableProperties::Find(typeid(Transform), "localPosition");
  Transform* t = transform();
  if (!position || !t || layers_.empty()) return;
  Vector3 now(0.0f);
  bool has[3] = {false, false, false};
  for (int c = 0; c < 3; ++c) has[c] = pose_.Take(t, position, c, now[c]);
  if (!has[0] && !has[1] && !has[2]) {
    root_.valid = false;
    return;
  }
  const StateRun& run = layers_[0].cur;
  double pass = std::floor(run.time);
  // The difference is only used within the same state and pass. If x runs from 0 to 4 and goes
  // from 3.6 to 0.2 at the loop, moving by -3.4 would throw the object back, so that step only
  // records the new base.
  if (root_.valid && root_.state == run.state && root_.pass == pass) {
    Vector3 delta(0.0f);
    // Channels no curve drives do not move it.
    for (int c = 0; c < 3; ++c)
      if (has[c]) delta[c] = now[c] - root_.position[c];
    // The curves move along the object's own axes, so the delta is turned by its rotation before
    // it is added.
    if (delta != Vector3(0.0f)) t->set_localPosition(t->localPosition() + t->localRotation() * delta);
  }
  root_ = {true, now, run.state, pass};
}

void Animator::SamplePose() {
  for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
    const LayerRun& L = layers_[static_cast<size_t>(li)];
    pose_.BeginLayer();
    // Share of the target state: 0.1 s into a 0.4 s fade gives it 0.25 and leaves 0.75 to the
    // current one.
    float w = L.transitioning && L.duration > 0 ? std::clamp(L.elapsed / L.duration, 0.0f, 1.0f) : 0.0f;
    SampleState(L.cur, li, 1.0f - w);
    if (L.transitioning) SampleState(L.next, li, w);
    pose_.EndLayer(li == 0 ? 1.0f : L.weight);
  }
}

// The order matters: all layers advance before the pose is sampled, and the pose is written before
// any behaviour or event runs, so callbacks see this step's result. Layers and parameters that
// they change count from the next step on.
void Animator::Step(float dt) {
  if (!graph() || layers_.empty() || !gameObject()) return;
  // A callback that calls Evaluate would start another step while this one still has calls to
  // deliver.
  if (updating_) {
    log::Warning("Animator on '" + name() + "': Evaluate inside its own update is ignored");
    return;
  }
  if (!std::isfinite(dt)) dt = 0.0f;
  updating_ = true;
  Ref<Animator> self(this);
  const uint64_t gen = generation_;
  const bool wasEnabled = enabled();

  // Outside this animator: a callback may destroy it.
  static thread_local ScratchStack<StepOut> outs;
  // Taken from a stack rather than one shared buffer, because a callback may evaluate another
  // animator on this thread while these lists are still being walked.
  ScratchStack<StepOut>::Scope outScope(outs);
  StepOut& out = *outScope;
  for (int li = 0; li < static_cast<int>(layers_.size()); ++li) StepLayer(li, dt, out);
  SamplePose();
  if (applyRootMotion) ApplyRootMotion();
  pose_.Write(this);

  // Game code from here on: after each call, stop if this animator died or was rebound.
  auto rebound = [&] { return !self || generation_ != gen; };
  auto keepGoing = [&] {
    // Deactivating the object or disabling the animator in a callback holds back the remaining
    // events and updates. An animator that was disabled from the start, stepped through Evaluate,
    // is let through.
    return !rebound() && gameObject()->activeInHierarchy() && (enabled() || !wasEnabled);
  };
  // Checked right after the write, before any member is used again; updating_ may only be cleared
  // while the animator still exists.
  if (rebound()) {
    if (self) updating_ = false;
    return;
  }
  auto call = [&](const Call& c) {
    // False tells the callers that the animator is gone or rebound. A state without behaviours is
    // no reason to stop, so it returns true.
    if (c.layer >= static_cast<int>(behaviours_.size())) return true;
    auto& perState = behaviours_[static_cast<size_t>(c.layer)];
    if (c.state < 0 || c.state >= static_cast<int>(perState.size())) return true;
    // A copy, kept apart from this animator: a callback may rebind or destroy it.
    using List = std::vector<std::shared_ptr<StateMachineBehaviour>>;
    static thread_local ScratchStack<List> lists;
    ScratchStack<List>::Scope listScope(lists);
    List& list = *listScope;
    const List& from = perState[static_cast<size_t>(c.state)];
    list.assign(from.begin(), from.end());
    for (auto& b : list) {
      StateMachineBehaviour* raw = b.get();
      switch (c.kind) {
        case Call::Enter: Guard("OnStateEnter", this, [&] { raw->OnStateEnter(this, c.info, c.layer); }); break;
        case Call::Exit: Guard("OnStateExit", this, [&] { raw->OnStateExit(this, c.info, c.layer); }); break;
        case Call::Update: Guard("OnStateUpdate", this, [&] { raw->OnStateUpdate(this, c.info, c.layer); }); break;
      }
      if (rebound()) return false;
    }
    return true;
  };
  // Enter and exit always reach the behaviours: the states have changed already.
  for (auto& c : out.structural)
    if (!call(c)) {
      if (self) updating_ = false;
      return;
    }
  // Held as a Ref because an event handler may destroy the object between two events.
  Ref<GameObject> target(gameObject());
  for (auto& e : out.events) {
    if (!keepGoing()) break;
    anim_detail::DispatchEvent(target.get(), this, e);
  }
  for (auto& c : out.updates) {
    if (!keepGoing()) break;
    if (!call(c)) break;
  }
  if (self) updating_ = false;
}

}  // namespace engine
