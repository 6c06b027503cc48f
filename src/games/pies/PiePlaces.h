#pragma once
// Where the pie scenes put their objects, where the entering states bring them and where dropped
// items settle: the table in PiePlaces.def, which tools/pie_art/make_pie_animators.py reads to
// write the animators, so that a scene and its animation never disagree.
#include <string_view>

#include "minigame/recipe/SceneParts.h"
#include "engine/core/math.h"

namespace game::BlueberryPieGame::PiePlaces {

// Where the builder puts `object` of `step` ("StepOne", "AppleStepThree", ...).
engine::Vector2 Built(std::string_view step, std::string_view object);
// Where the step's entering state brings it.
engine::Vector2 Entered(std::string_view step, std::string_view object);
// Where it settles when dropped on its target.
RecipeKit::Pose Settled(std::string_view step, std::string_view object);

}  // namespace game::BlueberryPieGame::PiePlaces
