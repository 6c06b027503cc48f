#pragma once
// Every model the 3D games use, built from our shapes in the 2D art's palette.
#include <functional>
#include <string>
#include <vector>

#include "glb_writer.h"

namespace models {

struct Recipe {
  std::string file;  // "apple" writes apple.glb
  std::function<ModelPlan()> build;
};

const std::vector<Recipe>& AllModels();

}  // namespace models
