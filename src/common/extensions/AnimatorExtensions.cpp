/*
 * Asks an animator which state a layer is in by comparing name hashes: the overload taking a name
 * hashes it and passes on to the hash overload, where a null animator answers false.
 */
#include "common/extensions/AnimatorExtensions.h"

namespace game::Library::Extensions::AnimatorExtensions {

bool IsPlaying(const engine::Animator* animator, std::string_view stateName, int layerIndex) {
  return IsPlaying(animator, engine::Animator::StringToHash(stateName), layerIndex);
}

bool IsPlaying(const engine::Animator* animator, int stateHash, int layerIndex) {
  if (!animator) return false;
  return animator->GetCurrentAnimatorStateInfo(layerIndex).shortNameHash == stateHash;
}

}  // namespace game::Library::Extensions::AnimatorExtensions
