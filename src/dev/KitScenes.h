#pragma once
// Scenes that each show one kit on its own ("PhotoModeScene", "TracingScene") or one engine module
// ("Physics3DTest", "RigTest", "Render3DTest"), loaded with `cooking --scene`.
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace game::KitScenes {

// Foods on a counter that a child turns and sizes with sliders, then photographs.
void BuildPhotoModeScene(engine::Scene& scene);
// Figures on a board that a child traces with a star, one after another.
void BuildTracingScene(engine::Scene& scene);
// Boxes stacked and balls dropped in a lit 3D view, rays cast across them.
void BuildPhysics3DScene(engine::Scene& scene);
// The camera rig flown along a timeline over a stage with a stick-steered cube ("RigTest").
void BuildRigScene(engine::Scene& scene);
// Every 3D model, light and surface shader on one stage: the chef waves, the pop-it presses in.
void BuildRender3DScene(engine::Scene& scene);

// The kit scenes' set-up: a main camera at 100 pixels per unit over the 1280x720 frame that
// touches reach through 2D colliders, the event system and the kitchen wall behind.
engine::Camera* BuildKitStage();

}  // namespace game::KitScenes
