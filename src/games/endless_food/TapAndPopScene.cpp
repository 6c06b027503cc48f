/*
 * Assembles the tap-and-pop game: a handler that holds the paths, picture sets and particles, a
 * starter bubble in the middle, and an idle hand. The handler gets Follower as its prefab, so a
 * spawned food arrives with its own spline controller, picture, fade copy and tap trigger. A press
 * on the picture runs the follower's OnTap, and the end of the spline runs OnReachedEnd. The
 * starter's press ends the tutorial and starts the game; the hand points at the starter while it
 * shows and at gliding foods afterwards.
 */
#include <optional>
#include <string>
#include <vector>

#include "games/endless_food/EndlessParts.h"
#include "games/endless_food/TapAndPop.h"
#include "minigame/recipe/SceneParts.h"
#include "templates/helpers/Rewards.h"
#include "engine/input/event_system.h"
#include "engine/kits/splines/splines.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::EndlessFood {

using namespace engine;
using MavoBase::GameTemplates::UtilityScripts::StarBurst;
using DarazerIzod::EndlessMiniGames::TapAndPop::Scripts::TapAndPopGameHandler;
using DarazerIzod::EndlessMiniGames::TapAndPop::Scripts::TapAndPopGamePathFollower;
using Common::Scripts::IdleHint;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using SpriteSet = MavoBase::GameTemplates::TappingGame::Scripts::PathFollowGameHandler::SpriteSet;

namespace {

constexpr float kSize = 2.1f;

// Paths that wander over the table and leave by a side; the foods join them where they come in.
const std::vector<std::vector<Vector3>>& Paths() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid. The
  // last point of each path lies at x = 11 or -11, well outside the 6.5 that the hint below
  // accepts.
  static const std::vector<std::vector<Vector3>> paths = {
      {{-5, 2.2f, 0}, {-1, 2.8f, 0}, {3.5f, 1, 0}, {5, -2, 0}, {1, -3, 0}, {-4, -2, 0}, {-11, -0.5f, 0}},
      {{4.5f, 2.5f, 0}, {0, 0.5f, 0}, {-4.5f, -1, 0}, {-2, -3, 0}, {3, -2.2f, 0}, {11, -1, 0}},
      {{-3, -2.8f, 0}, {0, 1.8f, 0}, {4.5f, 0.5f, 0}, {1.5f, -2.5f, 0}, {-2.5f, 0.8f, 0}, {-6, 2.6f, 0}, {-11, 2, 0}},
  };
  return paths;
}

// A gliding food: the picture, the copy that fades out after each change, and the taps.
GameObject* Follower() {
  auto* g = GameObject::Create("Food");
  auto* controller = g->AddComponent<splines::SplineController>();
  // The paths begin inside the table, for example at (-5, 2.2), while foods come in at an edge, so
  // the glide has to start from the food's own position.
  controller->joinFromCurrentPosition = true;
  auto* pictureObj = GameObject::Create("Picture", g->transform());
  auto* picture = pictureObj->AddComponent<SpriteRenderer>();
  picture->sortingOrder = 20;
  pictureObj->AddComponent<CircleCollider2D>()->set_radius(kSize * 0.6f);
  auto* fade = GameObject::Create("Fade", g->transform())->AddComponent<SpriteRenderer>();
  // Drawn one step above the picture, so the outgoing look covers the new one while it fades. It
  // starts with alpha 0 because nothing has changed yet.
  fade->sortingOrder = 21;
  fade->set_color(Color(1, 1, 1, 0));
  // The group fades the copy only: the new picture shows through it.
  auto* group = g->AddComponent<SpriteRendererGroup>();
  group->spriteRenderers = {fade};
  auto* follower = g->AddComponent<TapAndPopGamePathFollower>();
  follower->SetController(controller);
  follower->_spriteRenderer = picture;
  follower->_fadeSpriteRenderer = fade;
  follower->_maxTaps = 3;
  follower->_splineSpeed = 1.8f;
  follower->_audioOnDestroy = CookingSound("pop");
  pictureObj->AddComponent<EventTrigger>()
      ->Add(EventTriggerType::PointerDown)
      .AddPersistentListener<TapAndPopGamePathFollower>(
          follower, std::function<void(TapAndPopGamePathFollower&, PointerEventData*)>(
                        [picture = Ref<SpriteRenderer>(picture)](TapAndPopGamePathFollower& f, PointerEventData*) {
                          f.OnTap(picture.get());
                        }));
  controller->onEndReached.AddPersistentListener<TapAndPopGamePathFollower>(
      follower, std::function<void(TapAndPopGamePathFollower&)>([](TapAndPopGamePathFollower& f) { f.OnReachedEnd(); }));
  return g;
}

// The food the child taps to begin, waiting in the middle.
GameObject* Starter(Transform* parent, TapAndPopGameHandler* handler) {
  auto* g = GameObject::Create("Starter", parent);
  auto* bubble = g->AddComponent<SpriteRenderer>();
  bubble->set_sprite(Art::GetFitted("icon.bubble", {3.6f, 3.6f}));
  bubble->sortingOrder = 48;
  auto* food = GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
  food->set_sprite(Art::GetFitted("ingredient.corn", {2.2f, 2.2f}));
  food->sortingOrder = 49;
  g->AddComponent<CircleCollider2D>()->set_radius(1.8f);
  Ref<GameObject> self = g;
  g->AddComponent<EventTrigger>()
      ->Add(EventTriggerType::PointerDown)
      .AddPersistentListener<TapAndPopGameHandler>(
          handler, std::function<void(TapAndPopGameHandler&, PointerEventData*)>([self](TapAndPopGameHandler& h, PointerEventData*) {
            // A press that arrives when the tutorial is off is ignored, so it cannot start the
            // game a second time.
            if (!self || !h.IsTutorialOn()) return;
            h.PlayDestroyParticle(self->transform());
            if (auto* miniGame = h.GetComponent<MavoBase::Core::Scripts::MiniGame>()) miniGame->PlaySound(CookingSound("pop"));
            self->SetActive(false);
            h.StopTutorialAndStartGame();
          }));
  tween::Scale(g->transform(), 1.1f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  return g;
}

}  // namespace

void BuildTapAndPopScene(Scene&) {
  GameObject* game = EndlessGame("TapAndPop", "background.home");
  Transform* root = game->transform();
  auto* handler = game->AddComponent<TapAndPopGameHandler>();
  handler->spawnableObject = Prefab("Food", &Follower);

  auto* paths = GameObject::Create("Paths", root);
  for (size_t i = 0; i < Paths().size(); ++i) {
    auto* s = GameObject::Create("Path" + std::to_string(i + 1), paths->transform())->AddComponent<splines::Spline>();
    s->points = Paths()[i];
    handler->curves.emplace_back(s);
  }

  // Each raw food cooks into its dish at the first tap; the third tap pops it.
  struct Look {
    const char *raw, *dish;
    Color32 colour;
  };
  const Look looks[] = {
      {"ingredient.corn", "food.popcorn", Color32(255, 220, 80, 255)},
      {"ingredient.apples", "food.pie_apple", Color32(255, 120, 90, 255)},
      {"ingredient.cherries", "food.pie_cherry", Color32(230, 60, 110, 255)},
      {"ingredient.eggs", "food.fried_egg", Color32(255, 240, 150, 255)},
      {"ingredient.lemon", "food.lemonade", Color32(190, 240, 90, 255)},
      {"ingredient.dough", "food.pizza", Color32(255, 160, 60, 255)},
  };
  // Sets and colours are appended in the same pass because particleColor follows the set order:
  // entry 0 is corn with (255, 220, 80). Within a set the raw food is picture 0 and the dish
  // picture 1, so a new look needs both keys.
  for (const Look& l : looks) {
    SpriteSet set;
    for (const char* key : {l.raw, l.dish}) set.sprites.push_back(Art::GetFitted(key, {kSize, kSize}));
    handler->spriteSets.push_back(set);
    handler->particleColor.push_back(l.colour);
  }
  // The light burst is white at both ends, leaving its colour to the set's particleColor entry;
  // the pop burst has its own orange and yellow.
  handler->SetParticles(StarBurst("Light", root, 14, 2.5f, 0.4f, Color::white(), Color::white()),
                        StarBurst("Pop", root, 32, 4.5f, 0.55f, Color(1, 0.5f, 0.2f, 1), Color(1, 0.9f, 0.3f, 1)));
  Ref<TapAndPopGameHandler> ref = handler;
  handler->onTapOnTheFollower.AddListener(handler, [ref] {
    if (ref)
      if (auto* miniGame = ref->GetComponent<MavoBase::Core::Scripts::MiniGame>()) miniGame->PlaySound(CookingSound("bubble"));
  });
  GameObject* starter = Starter(root, handler);

  IdleHint* hint = Hand(game, 3.0f);
  Ref<GameObject> starterRef = starter;
  // Start and end of the gesture are the same point, so the hand stays on one spot instead of
  // dragging. An empty result means there is nothing to point at now.
  hint->gesture = [ref, starterRef]() -> std::optional<IdleHint::Gesture> {
    IdleHint::Gesture h;
    if (!ref) return std::nullopt;
    if (starterRef && starterRef->activeInHierarchy()) {
      h.from = h.to = starterRef->transform()->position();
      return h;
    }
    for (auto* f : ref->GetComponentsInChildren<TapAndPopGamePathFollower>()) {
      const Vector3 p = f->transform()->position();
      // Foods near or beyond the edge are passed over: one at (5, -2) qualifies, one at x = -7
      // does not. The first match in the returned list is taken.
      if (std::abs(p.x) < 6.5f && std::abs(p.y) < 3.5f) {
        h.from = h.to = p;
        return h;
      }
    }
    return std::nullopt;
  };
}

}  // namespace game::EndlessFood
