/*
 * Builds the whole food-popping scene in code: objects, components and the listeners that join
 * them. BuildFoodPopScene lays down one set of splines and makes a round from each entry in its
 * list, and every round gets the same splines but its own pictures. Touches and path ends reach
 * the game only through listeners: a finger on a food's picture calls FoodPopFollower::OnTap, the
 * end of a path calls OnReachedEnd, and the starter bubble calls OnStarterTapped. Each round is
 * left switched off once it is wired, and the sequence on the root plays them in turn.
 */
#include "games/food_pop/FoodPopScene.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/food_pop/FoodPopGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "engine/input/event_system.h"
#include "engine/kits/splines/splines.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FoodPop::FoodPopFollower;
using FoodPop::FoodPopGameHandler;
using MavoBase::Core::Scripts::MiniGame;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// A food's tap circle and soap bubble are both worked out from this size, so changing it keeps the
// three in proportion.
constexpr float kPictureSize = 2.2f;
// The row has one star per burst, so this is also how many foods must burst before a round ends.
constexpr int kStars = 4;

// The names and keys are plain pointers, which is fine for the string literals used below; text
// built at run time would have to outlive the round.
struct Round {
  const char* name;
  // Each tap moves a food's picture on to the next set.
  std::vector<std::vector<std::string>> sets;
  const char* starterPicture;
};

// Paths that wander over the table and leave by a side; the foods come on from any edge and
// join them at their first point. They keep below the row of stars and clear of the corner
// buttons.
const std::vector<std::vector<Vector3>>& Paths() {
  // Built once, on the first call. The last point of each path lies far out, at x 11 or -11 or at
  // y -8, so a food nobody taps drifts out of view before its path ends. The fourth path passes
  // its first point (2, -3) again just before it drops away.
  static const std::vector<std::vector<Vector3>> paths = {
      {{-5, 2, 0}, {-1, 2.8f, 0}, {3.5f, 1, 0}, {5, -2, 0}, {1, -3, 0}, {-4, -2, 0}, {-11, -0.5f, 0}},
      {{4.5f, 2.5f, 0}, {0, 0.5f, 0}, {-4.5f, -1, 0}, {-2, -3, 0}, {3, -2.2f, 0}, {11, -1, 0}},
      {{-3, -2.8f, 0}, {0, 1.8f, 0}, {4.5f, 0.5f, 0}, {1.5f, -2.5f, 0}, {-2.5f, 0.8f, 0}, {-6, 1.2f, 0}, {-11, 0.6f, 0}},
      {{2, -3, 0}, {-5, -0.5f, 0}, {-2, 2.6f, 0}, {2.5f, 2, 0}, {5.5f, -0.5f, 0}, {2, -3, 0}, {0, -8, 0}},
  };
  return paths;
}

Gradient TrailOf(Color c) {
  // The first list holds the colour keys and the second the opacity keys: the trail starts in the
  // given colour at 0.85 and turns white as it fades to nothing.
  return Gradient({{c, 0.0f}, {Color(1, 1, 1, 1), 1.0f}}, {{0.85f, 0.0f}, {0.0f, 1.0f}});
}

// A drifting food: its picture answers a finger as soon as it touches it.
GameObject* Food() {
  auto* g = GameObject::Create("Food");
  auto* controller = g->AddComponent<splines::SplineController>();
  controller->joinFromCurrentPosition = true;
  auto* group = g->AddComponent<SortingGroup>();
  auto* trail = g->AddComponent<TrailRenderer>();
  trail->time = 0.8f;
  trail->startWidth = 0.9f;
  trail->endWidth = 0.05f;
  trail->minVertexDistance = 0.05f;
  auto* pictureObj = GameObject::Create("Picture", g->transform());
  auto* picture = pictureObj->AddComponent<SpriteRenderer>();
  picture->sortingOrder = 1;
  // The radius is 2.2 * 0.6 = 1.32, a little more than half the picture's 2.2, so a touch that
  // lands just beside the food still counts.
  pictureObj->AddComponent<CircleCollider2D>()->set_radius(kPictureSize * 0.6f);
  // A soap bubble round the food, for the pop.
  auto* bubble = GameObject::Create("Bubble", g->transform())->AddComponent<SpriteRenderer>();
  bubble->set_sprite(Art::GetFitted("icon.bubble", {kPictureSize * 1.3f, kPictureSize * 1.3f}));
  bubble->set_color(Color(1, 1, 1, 0.55f));
  auto* follower = g->AddComponent<FoodPopFollower>();
  // The follower drives parts made above, so they must exist before they are handed over here.
  follower->SetParts(controller, picture, trail, group);
  auto* trigger = pictureObj->AddComponent<EventTrigger>();
  // The trigger sits on the picture because the collider is there, while the call goes to the
  // follower on the parent.
  trigger->Add(EventTriggerType::PointerDown)
      .AddPersistentListener<FoodPopFollower>(follower, std::function<void(FoodPopFollower&, PointerEventData*)>(
                                                            [picture = Ref<SpriteRenderer>(picture)](FoodPopFollower& f, PointerEventData*) {
                                                              f.OnTap(picture.get());
                                                            }));
  // A food that gets to the end of its path without bursting is handed back to its follower here.
  controller->onEndReached.AddPersistentListener<FoodPopFollower>(
      follower, std::function<void(FoodPopFollower&)>([](FoodPopFollower& f) { f.OnReachedEnd(); }));
  return g;
}

GameObject* Starter(Transform* parent, FoodPopGameHandler* handler, const char* pictureKey) {
  auto* g = GameObject::Create("Starter", parent);
  auto* bubble = g->AddComponent<SpriteRenderer>();
  bubble->set_sprite(Art::GetFitted("icon.bubble", {3.6f, 3.6f}));
  // High orders keep the bubble, and the food one step above it, in front of the drifting foods
  // and the rest of the round.
  bubble->sortingOrder = 48;
  auto* food = GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
  food->set_sprite(Art::GetFitted(pictureKey, {2.2f, 2.2f}));
  food->sortingOrder = 49;
  food->transform()->set_localPosition({0, 0, -0.01f});
  // Half of the bubble's 3.6, so the whole bubble can be tapped and nothing outside it.
  g->AddComponent<CircleCollider2D>()->set_radius(1.8f);
  g->AddComponent<EventTrigger>()
      ->Add(EventTriggerType::PointerDown)
      .AddPersistentListener<FoodPopGameHandler>(
          handler, std::function<void(FoodPopGameHandler&, PointerEventData*)>(
                       [](FoodPopGameHandler& h, PointerEventData*) { h.OnStarterTapped(); }));
  return g;
}

GameObject* BuildRound(Transform* parent, const Round& r, const std::vector<Ref<splines::Spline>>& curves) {
  auto* g = GameObject::Create(r.name, parent);
  g->AddComponent<MiniGame>();
  auto* handler = g->AddComponent<FoodPopGameHandler>();
  // The handler gets the function that builds a food, not a finished one, so each spawn can have
  // its own parts and listeners.
  handler->spawnableObject = Prefab("Food", &Food);
  handler->curves = curves;
  for (const auto& keys : r.sets) {
    MavoBase::GameTemplates::TappingGame::Scripts::PathFollowGameHandler::SpriteSet set;
    // The order of the sets matters: the first is what a new food can show, and taps move it on
    // through the later ones.
    for (const std::string& key : keys) set.sprites.push_back(Art::GetFitted(key, {kPictureSize, kPictureSize}));
    handler->spriteSets.push_back(set);
  }
  handler->trailGradients = {TrailOf(Color(1.0f, 0.55f, 0.2f, 1)), TrailOf(Color(1.0f, 0.4f, 0.7f, 1)),
                             TrailOf(Color(0.35f, 0.75f, 1.0f, 1)), TrailOf(Color(0.55f, 0.85f, 0.3f, 1)),
                             TrailOf(Color(1.0f, 0.85f, 0.2f, 1))};
  handler->SetParticles(
      U::StarBurst("Sparkle", g->transform(), 10, 2.5f, 0.3f, Color(1, 1, 0.6f, 1), Color(1, 0.85f, 0.3f, 1)),
      U::StarBurst("Burst", g->transform(), 30, 4.0f, 0.5f, Color(1, 0.5f, 0.2f, 1), Color(1, 0.9f, 0.3f, 1)));
  handler->starter = Starter(g->transform(), handler, r.starterPicture);

  // The row of stars at the top that fills with every burst.
  handler->starRow = U::StarRow::Build(g->transform(), kStars);
  // A child who waits is shown the bubble to tap, then a food.
  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  // The hint keeps a Ref and tests it on each call, so it gives no gesture once the handler is
  // gone.
  Ref<FoodPopGameHandler> self(handler);
  hint->gesture = [self]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!self || self->Finished()) return std::nullopt;
    if (self->starter && self->starter->activeInHierarchy()) {
      const Vector3 p = self->starter->transform()->position();
      // Start and end are the same point, which makes the gesture a tap on the spot instead of a
      // stroke.
      return Common::Scripts::IdleHint::Gesture{p, p};
    }
    for (FoodPopFollower* food : FindObjectsOfType<FoodPopFollower>()) {
      const Vector3 p = food->transform()->position();
      // One well inside the screen, not one still coming on.
      if (std::abs(p.x) < 5.0f && std::abs(p.y) < 2.8f) return Common::Scripts::IdleHint::Gesture{p, p};
    }
    return std::nullopt;
  };
  // Switched off last, when all the wiring is done.
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildFoodPopScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodPopSequence", "background.selection");

  auto* paths = GameObject::Create("Paths", root->transform());
  std::vector<Ref<splines::Spline>> curves;
  for (size_t i = 0; i < Paths().size(); ++i) {
    auto* s = GameObject::Create("Path" + std::to_string(i + 1), paths->transform())->AddComponent<splines::Spline>();
    s->points = Paths()[i];
    // The splines hang under the root, not under a round, so they stay active while rounds are
    // switched on and off.
    curves.emplace_back(s);
  }

  // Each starter picture is also in its round's first set, so the bubble shows a food the child
  // will then meet.
  const std::vector<Round> rounds = {
      {"FruitPop",
       {{"ingredient.apples", "ingredient.orange", "ingredient.pear"},
        {"ingredient.banana", "ingredient.grapes", "ingredient.cherries"},
        {"ingredient.watermelon", "ingredient.pineapple", "ingredient.lemon"}},
       "ingredient.apples"},
      {"SweetPop",
       {{"food.cupcake", "food.cookie", "food.donut"},
        {"food.cake", "food.ice_cream", "food.ice_cream_scoops"},
        {"food.pie_apple", "food.pie_cherry", "food.popcorn"}},
       "food.cupcake"},
      {"LunchPop",
       {{"food.pizza", "food.burger", "food.hot_dog"},
        {"food.fries", "food.spaghetti", "food.fried_egg"},
        {"ingredient.carrot", "ingredient.tomato", "ingredient.corn"}},
       "food.pizza"},
  };
  // The count is taken from the list, so a round added there is played without a change here.
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
  for (const Round& r : rounds) BuildRound(root->transform(), r, curves);
}

}  // namespace game
