#pragma once
#include <string_view>

#include "engine/anim/animator.h"

namespace game::Library::Extensions::AnimatorExtensions {
// True when the layer's current state has that name (a transition's target does not count
// until it is current).
bool IsPlaying(const engine::Animator* animator, std::string_view stateName, int layerIndex = 0);
bool IsPlaying(const engine::Animator* animator, int stateHash, int layerIndex = 0);
}  // namespace game::Library::Extensions::AnimatorExtensions
