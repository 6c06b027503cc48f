/*
 * Builds the graph of layers, states, transitions and parameters that animators play, and swaps
 * its clips through override controllers. Names are hashed when states, parameters and conditions
 * are made, so lookups by hash compare integers. Transitions store their destination as an index
 * within one layer, which is why states of different layers cannot be linked. An override
 * controller owns no graph: it forwards to its base, derives its slots from the base's clips on
 * each call, and keeps only the replacements.
 */
#include "engine/anim/controller.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"

namespace engine {

namespace {
// Precomputes the CRC-32 remainder of each byte value, one bit per inner step, so that
// StringToHash can take a whole byte at a time.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
}  // namespace

int StringToHash(std::string_view name) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  // The all-ones start and the final inversion are part of CRC-32; changing either changes the
  // hashes. An empty name hashes to 0.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : name) c = table[(c ^ ch) & 0xFFu] ^ (c >> 8);
  // Hashes with the top bit set come out negative: "123456789" gives 0xCBF43926, a negative int. A
  // hash's sign therefore says nothing about validity.
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
  int h = StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

// --- transitions and states ---------------------------------------------------------------

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold,
                                                               std::string parameter) {
  AnimatorCondition c;
  c.mode = mode;
  c.threshold = threshold;
  // Must come before the move below, which empties `parameter`.
  c.parameterHash = StringToHash(parameter);
  c.parameter = std::move(parameter);
  conditions.push_back(std::move(c));
  return *this;
}

// The hashes read name_, not the moved-from parameter, so name_ must stay declared before them in
// the class. The layer needs its name by now: "Run" in "Base Layer" is hashed both as "Run" and as
// "Base Layer.Run".
AnimatorState::AnimatorState(AnimatorControllerLayer* layer, int index, std::string name,
                             std::shared_ptr<AnimationClip> clip)
    : motion(std::move(clip)),
      layer_(layer),
      index_(index),
      name_(std::move(name)),
      nameHash_(StringToHash(name_)),
      fullPathHash_(StringToHash(layer->name() + "." + name_)) {}

AnimatorStateTransition& AnimatorState::AddTransition(AnimatorState& destination) {
  // The transition is added even when the destination is refused; its index then stays -1, and the
  // caller still gets a valid reference to set up. The deque keeps references to earlier
  // transitions valid as more are added.
  AnimatorStateTransition& t = transitions_.emplace_back();
  if (destination.layer_ != layer_) {
    log::Error("AnimatorState.AddTransition: '" + destination.name() + "' is in another layer than '" + name_ + "'");
  } else {
    t.destination_ = destination.index_;
  }
  return t;
}

AnimatorControllerLayer::AnimatorControllerLayer(std::string name, int index) : name_(std::move(name)), index_(index) {}

AnimatorState& AnimatorControllerLayer::AddState(std::string name, std::shared_ptr<AnimationClip> motion) {
  // The index is the state's position in the deque, and transitions and the default state rely on
  // that. States are only appended, so it stays right.
  int idx = static_cast<int>(states_.size());
  AnimatorState& s = states_.emplace_back(this, idx, std::move(name), std::move(motion));
  if (defaultState_ < 0) defaultState_ = idx;
  return s;
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(AnimatorState& destination) {
  AnimatorStateTransition& t = anyState_.emplace_back();
  if (destination.layer_ != this) {
    log::Error("AddAnyStateTransition: '" + destination.name() + "' is not in layer '" + name_ + "'");
  } else {
    t.destination_ = destination.index_;
  }
  return t;
}

void AnimatorControllerLayer::SetDefaultState(const AnimatorState& state) {
  if (state.layer_ != this) {
    log::Error("SetDefaultState: '" + state.name() + "' is not in layer '" + name_ + "'");
    // The previous default stays in place.
    return;
  }
  defaultState_ = state.index();
}

AnimatorState* AnimatorControllerLayer::FindState(std::string_view name) {
  // Duplicate names are not refused on adding; the first state added wins, here and in
  // FindStateIndex.
  for (auto& s : states_)
    if (s.name() == name) return &s;
  return nullptr;
}

int AnimatorControllerLayer::FindStateIndex(int hash) const {
  for (auto& s : states_)
    if (s.nameHash() == hash || s.fullPathHash() == hash) return s.index();
  return -1;
}

// --- controllers ----------------------------------------------------------------------------

std::vector<std::shared_ptr<AnimationClip>> RuntimeAnimatorController::animationClips() const {
  std::vector<std::shared_ptr<AnimationClip>> out;
  const AnimatorController* g = graph();
  if (!g) return out;
  for (auto& c : g->stateClips()) {
    // Repeats are checked after resolving, so two clips replaced by the same one are listed once.
    auto r = Resolve(c);
    if (r && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(std::move(r));
  }
  return out;
}

AnimatorController::AnimatorController(std::string name) {
  set_name(std::move(name));
  // AddState on the controller uses the front layer, so one must exist from the start.
  layers_.emplace_back("Base Layer", 0);
}

AnimatorControllerParameter& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
  int h = StringToHash(name);
  for (auto& p : parameters_) {
    // Parameters are matched by hash. Adding one again changes its type but keeps its default
    // values and its place in the list.
    if (p.nameHash == h) {
      log::Warning("AnimatorController '" + this->name() + "': parameter '" + name + "' already exists");
      p.type = type;
      return p;
    }
  }
  AnimatorControllerParameter p;
  p.name = std::move(name);
  p.nameHash = h;
  p.type = type;
  parameters_.push_back(std::move(p));
  // The reference points into a vector, so it holds only until another parameter is added.
  return parameters_.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name) {
  // The size is read before the layer is added, so the index equals its position: the first layer
  // after the base gets 1.
  return layers_.emplace_back(std::move(name), static_cast<int>(layers_.size()));
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::stateClips() const {
  // States without a clip give no entry, so they have no slot in an override controller.
  std::vector<std::shared_ptr<AnimationClip>> out;
  for (auto& l : layers_)
    for (auto& s : l.states())
      if (s.motion && std::find(out.begin(), out.end(), s.motion) == out.end()) out.push_back(s.motion);
  return out;
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller) {
  set_name("AnimatorOverrideController");
  // Takes over the other controller's base instead of stacking on it, so base_ is never itself an
  // override controller and Resolve needs one lookup. The overrides are a copy: later changes to
  // the other controller don't show here.
  if (auto* over = dynamic_cast<AnimatorOverrideController*>(controller.get())) {
    base_ = over->base_;
    overrides_ = over->overrides_;
  } else {
    base_ = std::move(controller);
  }
}

const AnimatorController* AnimatorOverrideController::graph() const { return base_ ? base_->graph() : nullptr; }

int AnimatorOverrideController::overridesCount() const {
  const AnimatorController* g = graph();
  return g ? static_cast<int>(g->stateClips().size()) : 0;
}

void AnimatorOverrideController::GetOverrides(std::vector<ClipPair>& out) const {
  out.clear();
  const AnimatorController* g = graph();
  if (!g) return;
  for (auto& c : g->stateClips()) {
    std::shared_ptr<AnimationClip> repl;
    // Set keeps at most one entry per original, so there is no need to stop at the match. A slot
    // without one yields null.
    for (auto& o : overrides_)
      if (o.first == c) repl = o.second;
    out.emplace_back(c, std::move(repl));
  }
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<ClipPair>& overrides) {
  // Slots not named in the list keep their replacement; if an original appears twice, the later
  // pair wins.
  for (auto& [orig, repl] : overrides) Set(orig, repl);
}

void AnimatorOverrideController::Set(const std::shared_ptr<AnimationClip>& original,
                                     std::shared_ptr<AnimationClip> replacement) {
  if (!original) return;
  // Dropping the old entry first keeps one per original. A null replacement, or the original
  // itself, then adds nothing, which resets the slot.
  std::erase_if(overrides_, [&](const ClipPair& p) { return p.first == original; });
  if (replacement && replacement != original) overrides_.emplace_back(original, std::move(replacement));
}

void AnimatorOverrideController::Set(std::string_view originalName, std::shared_ptr<AnimationClip> replacement) {
  const AnimatorController* g = graph();
  if (g) {
    for (auto& c : g->stateClips()) {
      // When several clips share the name, only the first in slot order is replaced.
      if (c->name() == originalName) {
        Set(c, std::move(replacement));
        return;
      }
    }
  }
  log::Warning("AnimatorOverrideController: no clip named '" + std::string(originalName) + "' to override");
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::Get(std::string_view originalName) const {
  const AnimatorController* g = graph();
  if (!g) return nullptr;
  // Gives the original clip when its slot has no replacement; null means the name matched no slot.
  for (auto& c : g->stateClips())
    if (c->name() == originalName) return Resolve(c);
  return nullptr;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::Resolve(const std::shared_ptr<AnimationClip>& clip) const {
  // Clips are matched by identity, not by name. A null clip comes back as null, since Set refuses
  // a null original.
  for (auto& o : overrides_)
    if (o.first == clip) return o.second;
  return clip;
}

}  // namespace engine
