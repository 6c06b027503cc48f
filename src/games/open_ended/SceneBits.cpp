/*
 * Builds the parts the open-ended scenes have in common. A picture is fetched from Art by key and
 * height and then goes through Sprite, which makes the object and its renderer.
 * SequenceWithOneGame makes the root, the backdrop and the mini-game object. HideHintAtTheEnd
 * looks for the MiniGame component on the object it is given, so it has to run after that object
 * has one.
 */
#include "games/open_ended/SceneBits.h"

#include <memory>

#include "minigame/GameSequenceHandler.h"
#include "minigame/MiniGame.h"
#include "minigame/cooking/CookingSoundsHandler.h"
#include "templates/helpers/Rewards.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_data.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"

namespace game::OpenEnded {

using namespace engine;

SpriteRenderer* Sprite(const std::string& name, Transform* parent, std::shared_ptr<engine::Sprite> sprite, Vector2 at,
                       int order) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_localPosition({at, 0});
  auto* r = g->AddComponent<SpriteRenderer>();
  r->set_sprite(std::move(sprite));
  r->sortingOrder = order;
  return r;
}

SpriteRenderer* Picture(const std::string& name, Transform* parent, const std::string& key, float height, Vector2 at,
                        int order) {
  return Sprite(name, parent, Art::Get(key, height), at, order);
}

AudioClip* OwnSound(const std::string& name) { return AudioClip::Load("Audio/OpenEnded/" + name); }

// Gives null when no asset of that name is packaged. The pointer is borrowed from the asset, so
// callers don't own it.
AudioClip* CookingSound(const std::string& name) {
  SoundsAsset* asset = SoundsAsset::Packaged(name);
  return asset ? asset->audioClip.get() : nullptr;
}

ParticleSystem* Sparkle(const std::string& name, Transform* parent, int count, Color a, Color b) {
  return MavoBase::GameTemplates::UtilityScripts::StarBurst(name, parent, count, 3.5f, 0.45f, a, b);
}

void GiveCustomerAnimator(GameObject* customer) {
  auto* animator = customer->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(AnimatorData::Load("Animators/OpenEnded/Customer"));
}

Common::Scripts::IdleHint* AddIdleHint(Transform* parent,
                                       std::function<std::optional<Common::Scripts::IdleHint::Gesture>()> gesture) {
  Common::Scripts::HandTutorial* tutorial = Common::Scripts::BuildHandTutorial(parent);
  // The glint is a child of "Hand" and so moves with it. Without a child of that name there is no
  // glint, but the hint still works.
  if (Transform* hand = tutorial->transform()->Find("Hand")) {
    auto* tip = GameObject::Create("Tip", hand)->AddComponent<SpriteRenderer>();
    tip->set_sprite(Art::GetFitted("icon.sparkle", {0.45f, 0.45f}));
    tip->set_sortingLayerName("Foreground");
    tip->sortingOrder = 499;
  }
  auto* hint = tutorial->gameObject()->AddComponent<Common::Scripts::IdleHint>();
  hint->gesture = std::move(gesture);
  hint->idleSeconds = 5.0f;
  return hint;
}

// Does nothing when the object has no MiniGame or the hint is null. The hint itself is the
// listener's target and comes back as `b`, so nothing needs to be captured.
void HideHintAtTheEnd(GameObject* game, Behaviour* hint) {
  auto* miniGame = game->GetComponent<MavoBase::Core::Scripts::MiniGame>();
  if (!miniGame || !hint) return;
  miniGame->onGameComplete.AddPersistentListener<Behaviour>(
      hint, std::function<void(Behaviour&)>([](Behaviour& b) { b.set_enabled(false); }));
}

GameObject* SequenceWithOneGame(const std::string& sequence, const std::string& game, const std::string& backdrop) {
  // The raycaster is added only where the camera lacks one, so a second scene built on the same
  // camera doesn't stack another.
  if (Camera* cam = Camera::main())
    if (!cam->GetComponent<Physics2DRaycaster>()) cam->gameObject()->AddComponent<Physics2DRaycaster>();
  auto* root = GameObject::Create(sequence);
  auto* bg = root->AddComponent<SpriteRenderer>();
  bg->set_sprite(Art::GetFitted(backdrop, {18, 10.2f}));
  bg->set_sortingLayerName("Background");
  auto* handler = root->AddComponent<MavoBase::Core::Scripts::GameSequenceHandler>();
  // One default-made Prefab gives the template list a length of one, matching the single game
  // object created below.
  handler->_miniGameTemplates = std::vector<Prefab>(1);
  auto* g = GameObject::Create(game, root->transform());
  g->AddComponent<MavoBase::Core::Scripts::MiniGame>();
  return g;
}

}  // namespace game::OpenEnded
