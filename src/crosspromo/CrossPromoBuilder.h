#pragma once
// Builds the cross-promotion objects with our art, for the shell's scenes at 1280x720: the two
// catalogue handlers that live for the whole run, the store's button and panel, the home
// screen's strip of more apps, the floating panel of the more-apps scene and the remote app
// button.
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::CrossPromo {

// The store and more-apps handlers, once per run (they survive scene loads).
void BuildCatalogueHandlers();

// The store's show button at `pos` from the top right of `canvas`, and its panel over the scene.
// The button stays hidden until the store has tiles.
engine::Button* BuildStore(engine::Transform* canvas, engine::Vector2 pos);

// The home screen's strip along the right edge, `top` units below the top; returns the strip,
// which shows once it has icons.
engine::GameObject* BuildMoreAppsStrip(engine::Transform* canvas, float top);

// The floating panel of icons on the left of the more-apps scene, and the layout that puts
// `playButton` beside it.
engine::RectTransform* BuildFloatingMoreApps(engine::RectTransform* canvas, engine::RectTransform* playButton);

// The remote app button at `pos` from the bottom right of `canvas` (shown only with its icon).
engine::Button* BuildRemoteAppButton(engine::Transform* canvas, engine::Vector2 pos);

}  // namespace game::CrossPromo
