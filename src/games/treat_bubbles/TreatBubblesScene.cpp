/*
 * Builds the kitchen with two rounds, each a switched-off object holding its own walls, bubbles,
 * star panel and effects. Pops go from a bubble's PopMovingObject to its TreatBubblesRound, and a
 * full star panel calls OnAllPopped on the same round. Taps on a wall go through the free OnMiss,
 * which passes them to the active round. The bubbles are also listed in the handler's
 * movingObjects, where the round looks for one to hint at.
 */
#include "games/treat_bubbles/TreatBubblesScene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/treat_bubbles/TreatBubblesRound.h"
#include "minigame/StarProgressPanel.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/AnchorToSide.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/helpers/TapEffects.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "templates/pop_moving_objects/PopMovingObject.h"
#include "templates/pop_moving_objects/PopMovingObjectsHandler.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using MavoBase::Core::Scripts::StarProgressPanel;
using MavoBase::GameTemplates::Pop_Moving_Objects::Scripts::PopMovingObject;
using MavoBase::GameTemplates::Pop_Moving_Objects::Scripts::PopMovingObjectsHandler;
using TreatBubbles::TreatBubblesRound;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kBubbleSize = 2.3f;
constexpr float kTreatSize = 1.45f;
// The play area: the view below the star row.
constexpr float kHalfWidth = 8.9f;
// The vertical limits are not centred on zero, because the star row takes up the top of the view.
constexpr float kTop = 2.7f;
constexpr float kBottom = -5.0f;

struct Round {
  const char* name;
  std::vector<std::pair<const char*, const char*>> treats;  // object name, art key
};

// The static keeps one material, made on the first call and shared by the walls and bubbles of
// both rounds.
std::shared_ptr<PhysicsMaterial2D> Bouncy() {
  static auto material = std::make_shared<PhysicsMaterial2D>("Bouncy", 0.0f, 1.0f);
  return material;
}

// A tap that missed the bubbles, on the round in play.
void OnMiss(Vector3 at) {
  // Both rounds exist from the start, so without the active check a miss would also count for the
  // one not in play.
  for (auto* r : FindObjectsOfType<TreatBubblesRound>())
    if (r->gameObject()->activeInHierarchy()) r->OnMiss(at);
}

// A wall of the play area, off the edge of the view so the bubbles turn back just inside it.
void Wall(Transform* parent, const char* name, Vector2 at, Vector2 size) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_position({at.x, at.y, 0});
  auto* box = g->AddComponent<BoxCollider2D>();
  box->set_size(size);
  box->set_sharedMaterial(Bouncy());
  // The wall under the stars is in view: a tap there is a miss too.
  g->AddComponent<EventTrigger>()->Add(EventTriggerType::PointerDown).AddPersistentListener(
      std::function<void(PointerEventData*)>([](PointerEventData* e) {
        if (e) OnMiss(e->pointerCurrentRaycast.worldPosition);
      }));
}

// A bubble: a body that floats without gravity or spin, the treat inside, the bubble in front.
GameObject* Bubble(Transform* parent, const char* name, const char* art, Vector3 at, TreatBubblesRound* round) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_position(at);
  auto* body = g->AddComponent<Rigidbody2D>();
  body->set_gravityScale(0.0f);
  auto* bubble = g->AddComponent<SpriteRenderer>();
  bubble->set_sprite(Art::GetFitted("icon.bubble", {kBubbleSize, kBubbleSize}));
  bubble->sortingOrder = 10;
  auto* circle = g->AddComponent<CircleCollider2D>();
  // The radius is 1.081 against 1.15 for half the picture, so bubbles touch slightly inside their
  // drawn edge.
  circle->set_radius(kBubbleSize * 0.47f);
  circle->set_sharedMaterial(Bouncy());
  // As a child of the bubble the treat drifts along with it until the pop.
  auto* treat = GameObject::Create("Treat", g->transform())->AddComponent<SpriteRenderer>();
  treat->set_sprite(Art::GetFitted(art, {kTreatSize, kTreatSize}));
  // In front of the bubble's film, so it stays bright.
  treat->sortingOrder = 11;
  auto* object = g->AddComponent<PopMovingObject>();
  // The listener holds Refs and turns them into pointers only when the pop comes; OnPopped ignores
  // a null bubble.
  object->onPopped.AddPersistentListener<TreatBubblesRound>(
      round, std::function<void(TreatBubblesRound&)>(
                 [b = Ref<Transform>(g->transform()), t = Ref<SpriteRenderer>(treat)](TreatBubblesRound& r) {
                   r.OnPopped(b.get(), t.get());
                 }));
  return g;
}

// The stars along the top, below the game screen's buttons.
StarProgressPanel* Stars(Transform* parent) {
  StarProgressPanel* panel = U::StarPanel(parent, 1.0f, Color(0.25f, 0.2f, 0.3f, 0.45f));
  panel->gameObject()->AddComponent<U::WorldSpaceHorizontalLayoutGroup>()->_itemSize = 1.2f;
  auto* anchor = panel->gameObject()->AddComponent<U::AnchorToSide>();
  anchor->_anchorY = U::AnchorToSide::AnchorY::Top;
  anchor->_offset = {0, -1.55f};
  return panel;
}

GameObject* BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // Switched off before anything is added, so the round is not in play while it is being built.
  g->SetActive(false);
  auto* handler = g->AddComponent<PopMovingObjectsHandler>();
  // Slow enough for a toddler's finger to catch up.
  handler->minMaxSpeed = {1.1f, 2.0f};
  auto* round = g->AddComponent<TreatBubblesRound>();
  round->handler = handler;

  auto* walls = GameObject::Create("Walls", g->transform());
  const float r2 = kBubbleSize * 0.5f;
  // Each wall is 1 thick and its centre lies 0.5 outside the limit, so its inner face is exactly
  // on it: the left one spans -9.9 to -8.9. The length of 20 makes the walls overlap at the
  // corners and leaves no gap for a bubble.
  Wall(walls->transform(), "Left", {-kHalfWidth - 0.5f, 0}, {1, 20});
  Wall(walls->transform(), "Right", {kHalfWidth + 0.5f, 0}, {1, 20});
  Wall(walls->transform(), "Top", {0, kTop + 0.5f}, {20, 1});
  Wall(walls->transform(), "Bottom", {0, kBottom - 0.5f}, {20, 1});

  // Spread over the area at first, in two rows.
  const size_t n = r.treats.size();
  for (size_t i = 0; i < n; ++i) {
    // The centres keep half a bubble plus 0.4 away from the side walls, which leaves 14.7 of
    // width, cut into n equal cells with a bubble in the middle of each. With four treats a cell
    // is 3.675 wide and x runs from -5.5125 to 5.5125.
    const float x = -kHalfWidth + r2 + 0.4f + (2 * kHalfWidth - 2 * r2 - 0.8f) * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    // The rows are 3.2 apart, more than a bubble's 2.3, so neighbours start clear of each other
    // however narrow the cells get.
    const float y = (i % 2 == 0) ? 0.6f : -2.6f;
    handler->movingObjects.emplace_back(Bubble(g->transform(), r.treats[i].first, r.treats[i].second, {x, y, 0}, round)->transform());
  }
  // The panel has to be in place before the next statement adds a listener to it.
  handler->starProgressPanel = Stars(g->transform());
  handler->starProgressPanel->onTargetReached.AddPersistentListener<TreatBubblesRound>(
      round, std::function<void(TreatBubblesRound&)>([](TreatBubblesRound& rr) { rr.OnAllPopped(); }));

  round->burst = U::StarBurst("Burst", g->transform(), 24, 3.5f, 0.45f, Color(1, 0.85f, 0.3f, 1), Color(0.6f, 0.9f, 1, 1));
  round->ripple = U::BuildRipple(g->transform(), 1.8f, 30);

  U::HintFrom(round, &TreatBubblesRound::BubbleToPop);
  return g;
}

}  // namespace

void BuildTreatBubblesScene(Scene&) {
  auto* root = U::BuildPlayRoot("TreatBubblesSequence", "background.kitchen");
  // A round added here needs no other change: the count passed on and the loop both follow this
  // list. The treats of a round may differ in number, as the spacing is worked out from it.
  const std::vector<Round> rounds = {
      {"Sweets",
       {{"Cupcake", "food.cupcake"}, {"Donut", "food.donut"}, {"Cookie", "food.cookie"}, {"IceCream", "food.ice_cream"}}},
      {"Fruit",
       {{"Strawberry", "ingredient.berries"},
        {"Banana", "ingredient.banana"},
        {"Cherries", "ingredient.cherries"},
        {"Grapes", "ingredient.grapes"},
        {"Orange", "ingredient.orange"}}},
  };
  U::CatchMissedTapsFor<TreatBubblesRound>(root);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
  for (const Round& r : rounds) BuildRound(root->transform(), r);
}

}  // namespace game
