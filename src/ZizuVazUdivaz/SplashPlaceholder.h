#pragma once
namespace engine {
class Scene;
}

namespace game {
// What a person sees first until the splash scene exists: the app's logo on a sunburst.
void BuildSplashPlaceholder(engine::Scene& scene);
}  // namespace game
