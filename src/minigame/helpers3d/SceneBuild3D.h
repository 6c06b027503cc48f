#pragma once
// What every stand-alone 3D game scene builds the same way: its perspective camera with pointer
// rays, the kitchen's light, the packaged models placed, the frame's back button, and the kit's
// idle hand drawn over the 3D view by a camera of its own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "minigame/touch/IdleHint.h"

namespace engine {
class Camera;
class Model;
class ParticleSystem;
}  // namespace engine

namespace game::MavoCore3d {

class Scene3DController;

namespace SceneBuild3D {

// The packaged model "Models/<name>.glb" (an empty model, logged, when it cannot be read).
std::shared_ptr<engine::Model> LoadModel(const std::string& name);
// An instance of `model` named `name`, placed in the world (Euler degrees).
engine::GameObject* Place(const engine::Model& model, const std::string& name, engine::Vector3 at,
                          engine::Vector3 euler = engine::Vector3(0.0f), float scale = 1, engine::Transform* parent = nullptr);

// The main camera at `at` looking at `lookAt`, with a pointer raycaster for 3D colliders (which
// leaves the interaction colliders and the drag sheet out), and the scene's event system.
engine::Camera* MainCamera(engine::Color background, engine::Vector3 at, engine::Vector3 lookAt, float fieldOfView);
// An upright sheet across the view at depth `z` that dragged objects follow the finger on
// (DragDropHandler::TouchInputLayer = DragSheetMask()); presses go through it.
engine::GameObject* DragSheet(float z);
int DragSheetMask();
// A warm sun from the upper left and a soft ambient light.
void KitchenLight();

// Soft round specks instead of squares, for steam, drops and splashes.
void SoftDots(engine::ParticleSystem* ps);

// The controller's frame: a canvas whose button row (the controller's UIButtonParent) holds the
// back button, wired to the controller.
void BuildFrame(Scene3DController* controller);

// The idle hand over the 3D view: gestures are given in the main camera's world and shown where
// they are seen on screen. `gesture` returns none while the scene waits for nothing.
struct Gesture3D {
  engine::Vector3 from{0.0f}, to{0.0f};
};
Common::Scripts::IdleHint* BuildHint(engine::GameObject* host, std::function<std::optional<Gesture3D>()> gesture);

}  // namespace SceneBuild3D
}  // namespace game::MavoCore3d
