/*
 * Builds the objects that the endless food scenes have in common. EndlessGame makes the root, with
 * its camera, backdrop and sequence handler, and returns the inactive mini-game object, which then
 * serves as parent for what a scene adds. The other helpers attach a hand, an idle hint or an
 * animated character to an object passed in, or load a clip by name.
 */
#include "games/endless_food/EndlessParts.h"

#include <vector>

#include "minigame/GameSequenceHandler.h"
#include "minigame/recipe/SceneParts.h"
#include "engine/anim/animator_data.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game::EndlessFood {

using namespace engine;
using MavoBase::Core::Scripts::GameSequenceHandler;
using MavoBase::Core::Scripts::MiniGame;
using Common::Scripts::IdleHint;

GameObject* EndlessGame(const std::string& name, const std::string& backdropKey) {
  RecipeKit::PrepareCamera();
  auto* root = GameObject::Create(name + "Sequence");
  RecipeKit::Backdrop(root->transform(), backdropKey, {18, 10.2f});
  auto* game = GameObject::Create(name, root->transform());
  game->AddComponent<MiniGame>()->playConfettiOnEnd = false;
  game->SetActive(false);
  auto* sequence = root->AddComponent<GameSequenceHandler>();
  // One default entry stands for the one mini-game, which is built in place under the root and not
  // from a prefab.
  sequence->_miniGameTemplates = std::vector<Prefab>(1);
  return game;
}

GameObject* HandPicture(const std::string& name, Transform* parent) {
  auto* hand = GameObject::Create(name, parent);
  auto* picture = GameObject::Create("Picture", hand->transform())->AddComponent<SpriteRenderer>();
  // The fingertip is the picture's pivot.
  picture->set_sprite(Art::Get("icon.hand", 2.0f, {0.3f, 0.95f}));
  picture->set_sortingLayerName("Foreground");
  picture->sortingOrder = 200;
  return hand;
}

IdleHint* Hand(GameObject* game, float idleSeconds) {
  Common::Scripts::BuildHandTutorial(game->transform());
  auto* hint = game->AddComponent<IdleHint>();
  hint->idleSeconds = idleSeconds;
  return hint;
}

GameObject* Monster(const std::string& name, Transform* parent, const std::string& colour, float height, int order) {
  auto* g = GameObject::Create(name, parent);
  auto* pose = GameObject::Create("Pose", g->transform());
  const std::string key = "endless.monster_" + colour;
  // With "pink", Body gets endless.monster_pink and Chew gets endless.monster_pink_chew. Both are
  // fitted to the same box with the pivot at the bottom middle, so the feet stay put when the
  // pictures change.
  for (const auto& [child, art] : {std::pair<const char*, std::string>{"Body", key}, {"Chew", key + "_chew"}}) {
    auto* r = GameObject::Create(child, pose->transform())->AddComponent<SpriteRenderer>();
    r->set_sprite(Art::GetFitted(art, {height, height}, {0.5f, 0.0f}));
    r->sortingOrder = order;
  }
  auto* animator = g->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(AnimatorData::Load("Animators/EndlessFood/Monster"));
  return g;
}

// The name is joined to the folder path as it stands, so it must match a clip's name there.
AudioClip* Sound(const std::string& name) { return AudioClip::Load("Audio/EndlessFood/" + name); }

AudioClip* CookingSound(const std::string& name) { return AudioClip::Load("Audio/Cooking/" + name); }

}  // namespace game::EndlessFood
