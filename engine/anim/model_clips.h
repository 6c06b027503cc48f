#pragma once
// A model's animations as clips for an Animator or Animation on the model's root object (the
// object Model::Instantiate makes): node channels become Transform curves, weight channels
// SkinnedMeshRenderer "blendShapeWeight[i]" curves.
#include <memory>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/render/model.h"

namespace engine {

std::vector<std::shared_ptr<AnimationClip>> AnimationClipsOf(const Model& model);

}  // namespace engine
