#pragma once
// Stand-in builders of the shell scenes until their own builders exist: each shows where the
// child is and offers the road on with large buttons.
namespace engine {
class Scene;
}

namespace game::DarazerIzod::Scripts {
void BuildMoreAppsPlaceholder(engine::Scene& scene);
void BuildHomePlaceholder(engine::Scene& scene);
void BuildSelectionPlaceholder(engine::Scene& scene);
}  // namespace game::DarazerIzod::Scripts
