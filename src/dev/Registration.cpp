/*
 * Builds the 2D kitchen stage (camera, event system, background picture) and ties five scene names
 * to the functions that build them. BuildTracingScene starts from this stage and adds its own
 * objects; the 3D and rig scenes set up their own camera instead.
 */
#include "dev/KitScenes.h"

#include "common/UiBuild.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game::KitScenes {
engine::Camera* BuildKitStage() {
  using namespace engine;
  Camera* camera = UiBuild::MainCamera(Color(0.98f, 0.92f, 0.85f, 1));
  // Half the view's height, so 7.2 units are visible, which is the height the background below is
  // fitted to.
  camera->orthographicSize = 3.6f;
  camera->gameObject()->AddComponent<Physics2DRaycaster>();
  if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto* bg = GameObject::Create("Background")->AddComponent<SpriteRenderer>();
  bg->set_sprite(Art::GetFitted("background.kitchen", {12.8f, 7.2f}));
  bg->sortingOrder = -10;
  return camera;
}
}  // namespace game::KitScenes

namespace game {
void RegisterKitScenes() {
  engine::SceneManager::RegisterScene("PhotoModeScene", -1, KitScenes::BuildPhotoModeScene);
  engine::SceneManager::RegisterScene("TracingScene", -1, KitScenes::BuildTracingScene);
  engine::SceneManager::RegisterScene("Physics3DTest", -1, KitScenes::BuildPhysics3DScene);
  engine::SceneManager::RegisterScene("RigTest", -1, KitScenes::BuildRigScene);
  engine::SceneManager::RegisterScene("Render3DTest", -1, KitScenes::BuildRender3DScene);
}
}  // namespace game
