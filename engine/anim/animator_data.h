#pragma once
// Animator controllers and their clips written as packaged data: one JSON file per controller
// under "<assets>/Animators/" (the format is in docs/adding-a-game.md). A file holds the
// parameters, the states of the base layer (and of further layers), their transitions and
// state behaviours, and the clips the states play: curves of position, scale, rotation, colour,
// active flag and any registered property, sprite swaps by art key, and events.
//
//   auto controller = engine::AnimatorData::Load("Animators/PieStepOne");
//   animator->set_runtimeAnimatorController(controller);
//
// State behaviours are named by a type that game code registers (RegisterBehaviour); their
// settings are the other fields of the behaviour's object. Bad data never stops a load: a file
// that is missing or not JSON gives an empty controller, an unknown state, clip, property or
// behaviour is left out; each with one log line naming the file and the place.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace engine::AnimatorData {

// The controller of "<assets>/<path>.json" ("Animators/PieStepOne"), read once and shared for the
// run. A path that leaves the assets folder, a missing or malformed file: an empty controller.
std::shared_ptr<AnimatorController> Load(std::string_view path);
// A controller from JSON text; `source` names it in log lines. Not cached.
std::shared_ptr<AnimatorController> Parse(std::string_view text, std::string_view source);
// One clip from its JSON object (the form of an entry of "clips").
std::shared_ptr<AnimationClip> ParseClip(const nlohmann::json& clip, std::string name, std::string_view source);
// Forgets the controllers read so far (tests, tools).
void ClearCache();

// Adds the behaviour of type `type` to `state` from `settings` (the behaviour's JSON object).
using BehaviourFactory =
    std::function<void(AnimatorState& state, const nlohmann::json& settings, std::string_view where)>;
// Registering a type again replaces it.
void RegisterBehaviour(std::string type, BehaviourFactory factory);
bool HasBehaviour(std::string_view type);

namespace detail {
void WarnUnknownFields(const nlohmann::json& settings, const nlohmann::ordered_json& known, std::string_view type,
                       std::string_view where);
}

// A behaviour whose settings are its JsonFields (engine/core/json.h): each copy on a state starts
// from the defaults with the fields the data gives.
template <class T>
void RegisterBehaviour(std::string type) {
  RegisterBehaviour(type, [type](AnimatorState& state, const nlohmann::json& settings, std::string_view where) {
    T proto{};
    engine::json::ReadFields(settings, proto);
    detail::WarnUnknownFields(settings, engine::json::ToJsonValue(proto), type, where);
    state.AddStateMachineBehaviour<T>(proto);
  });
}

// Names a curve's "component" may use besides "Transform", "GameObject" and "SpriteRenderer".
void RegisterComponent(std::string name, std::type_index type);

}  // namespace engine::AnimatorData
