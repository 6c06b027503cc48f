#pragma once
// "Pizza Merge": the child drags two pieces of one kind together and they become the next thing
// on the way to a pizza; each merge fills a star, and the sixth makes the pizza.
#include "engine/core/scene.h"

namespace game {
void BuildPizzaMergerScene(engine::Scene&);
}  // namespace game
