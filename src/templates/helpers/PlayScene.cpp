#include "templates/helpers/PlayScene.h"

#include <vector>

#include "minigame/GameSequenceHandler.h"
#include "minigame/touch/IdleHint.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

engine::GameObject* BuildPlayRoot(const char* name, const char* backgroundKey) {
  if (engine::Camera* cam = engine::Camera::main())
    if (!cam->GetComponent<engine::Physics2DRaycaster>()) cam->gameObject()->AddComponent<engine::Physics2DRaycaster>();
  auto* root = engine::GameObject::Create(name);
  auto* bg = engine::GameObject::Create("Background", root->transform())->AddComponent<engine::SpriteRenderer>();
  bg->set_sprite(engine::Art::GetFitted(backgroundKey, {18, 10.2f}));
  bg->set_sortingLayerName("Background");
  bg->sortingOrder = -10;
  Common::Scripts::BuildHandTutorial(root->transform());
  return root;
}

void PlayRoundsInTurn(engine::GameObject* root, int rounds) {
  auto* handler = root->AddComponent<MavoBase::Core::Scripts::GameSequenceHandler>();
  handler->_miniGameTemplates = std::vector<engine::Prefab>(static_cast<size_t>(rounds));
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
