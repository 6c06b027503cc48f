#pragma once
namespace engine {
class Scene;
}

namespace game {
// What a person sees first until the splash scene exists: a plain warm full-screen colour with
// the app's name.
void BuildSplashPlaceholder(engine::Scene& scene);
}  // namespace game
