#pragma once
// The blueberry pie's sequence scene and its five steps; the apple pie reuses steps one, two,
// four and five.
#include "engine/core/core.h"
#include "engine/core/scene.h"

namespace game::BlueberryPieGame {

// The steps, each hung under `sequence` (the recipe kit's sequence root).
engine::GameObject* BuildStepOne(engine::Transform* sequence);
engine::GameObject* BuildStepTwo(engine::Transform* sequence);
engine::GameObject* BuildStepThree(engine::Transform* sequence);
engine::GameObject* BuildStepFour(engine::Transform* sequence, bool applePie);
engine::GameObject* BuildStepFive(engine::Transform* sequence, bool applePie);

void BuildBlueberryPieScene(engine::Scene&);

}  // namespace game::BlueberryPieGame
