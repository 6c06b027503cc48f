/*
 * Lays out the pizza step: a pizza with three marked spots per topping kind, and a tray with a
 * bowl and three pieces per kind. Spots and pieces are gathered by kind into the topping game's
 * data, which has to be complete before that game's Start wires it. From then on the topping game
 * runs the dragging and counting, and its game-over event calls PizzaDone, which plays the stars
 * and ends the mini-game.
 */
#include "games/halloween_pizza/HalloweenPizzaScene.h"

#include <string>

#include "games/halloween_pizza/HalloweenPizzaToppingGame.h"
#include "minigame/MiniGame.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "services/core/PluginManager.h"
#include "templates/helpers/Rewards.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;
using namespace RecipeKit;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using MavoBase::GameUtils::Scripts::Basic::Container;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Shared by the pieces and their shadows, so a placed piece matches its mark. The colliders are
// derived from it too: a spot's circle has radius 0.675 and a piece's box is 2.025 on each side.
constexpr float kPieceHeight = 1.35f;
const Vector2 kPizzaAt{-2.4f, -0.4f};

// One topping kind. The spots stay within 2.5 units of the pizza's middle; the farthest, Bat's
// (2.3, -0.9), is about 2.47 away. BuildToppings counts to three on its own, so a change in the
// number of spots must be made there as well.
struct Kind {
  const char* name;
  const char* art;
  Vector2 spots[3];  // on the pizza, from its middle
  float trayY;
};
const Kind kKinds[] = {
    {"Pumpkin", "halloween_pizza.pumpkin", {{-1.9f, 1.5f}, {1.2f, -2.0f}, {2.2f, 0.9f}}, 3.0f},
    {"Ghost", "halloween_pizza.ghost", {{0.2f, 2.3f}, {-2.2f, -0.6f}, {0.6f, -0.2f}}, 0.0f},
    {"Bat", "halloween_pizza.bat", {{-0.9f, -2.2f}, {2.3f, -0.9f}, {-0.6f, 0.9f}}, -3.0f},
};
constexpr float kTrayX = 6.0f;

// A marked spot: the topping's shadow, taking the pieces of its kind.
Container* Spot(Transform* pizza, const Kind& kind, int n) {
  auto* spot = GameObject::Create(std::string(kind.name) + "Spot" + std::to_string(n + 1), pizza);
  spot->transform()->set_localPosition({kind.spots[n], 0});
  auto* shadow = Picture("Shadow", spot->transform(), kind.art, kPieceHeight, {0, 0}, Item + 1, Color(0.23f, 0.12f, 0.1f, 0.45f));
  tween::Scale(shadow->transform(), 1.12f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  spot->AddComponent<CircleCollider2D>()->set_radius(kPieceHeight * 0.5f);
  auto* container = spot->AddComponent<Container>();
  // A filled spot's mark goes for good (the spot itself comes and goes while pieces are held).
  Ref<SpriteRenderer> mark(shadow->GetComponent<SpriteRenderer>());
  // The renderer is disabled rather than the Shadow object, because that object is set active
  // again whenever a held piece of another kind is released; the mark stays invisible through
  // that.
  container->onHandleInteraction.AddPersistentListener([mark](Transform*) {
    if (mark) mark->set_enabled(false);
  });
  return container;
}

// One piece on the tray button, hidden until a finger takes it.
Draggable* Piece(Transform* tray, const Kind& kind, int n, Vector2 at, AudioClip* right, AudioClip* wrong) {
  // n goes into the name alone: the three pieces of a kind lie on the same point, stacked on one
  // another.
  auto* piece = Picture(std::string(kind.name) + std::to_string(n + 1), tray, kind.art, kPieceHeight, at, Item + 5);
  piece->AddComponent<BoxCollider2D>()->set_size({kPieceHeight * 1.5f, kPieceHeight * 1.5f});
  piece->AddComponent<SpriteRendererGroup>()->PopulateSpriteRenderersWithChildren();
  auto* drag = piece->AddComponent<Draggable>();
  drag->shouldScale = true;
  drag->draggingScale = 1.15f;
  drag->correctFeedbackClip = right;
  drag->incorrectFeedbackClip = wrong;
  drag->playCorrectFeedbackSound = drag->playIncorrectFeedbackSound = true;
  return drag;
}

// The last spot filled: stars over the pizza, a ding, and the step ends.
class PizzaDone : public Behaviour {
 public:
  Ref<ParticleSystem> stars;
  Ref<MavoBase::Core::Scripts::MiniGame> miniGame;
  Ref<Transform> pizza;
  Ref<AudioClip> ding;

  // The flag lets a repeated game-over event pass without a second burst, sound or EndGame call.
  // Each reference is tested on its own, so a missing sound or star system does not keep the step
  // from ending.
  void Finish() {
    if (_done) return;
    _done = true;
    if (stars) stars->Play();
    if (pizza) tween::PunchScale(pizza.get(), Vector3(0.12f), 0.6f);
    if (auto* plugins = PluginManager::Instance(); plugins && ding) plugins->PlaySound(ding.get());
    if (miniGame) miniGame->EndGame(2.0f);
  }

 private:
  bool _done = false;
};

// Works in two passes. The first makes every kind's spots and pieces; the second gives each kind
// the shadows of the other two, 2 x 3 = 6 objects, and so can run only once all the spots exist.
void BuildToppings(Transform* sequence) {
  StepObject step = StepRootObject("Toppings", sequence, "");
  Transform* root = step.object->transform();
  auto* game = step.object->AddComponent<HalloweenPizzaToppingGame>();

  auto* pizza = Picture("Pizza", root, "halloween_pizza.pizza", 8.4f, kPizzaAt, Table);
  auto* tray = GameObject::Create("Tray", root);
  AudioClip* right = AudioClip::Load("Audio/right_feedback");
  AudioClip* wrong = AudioClip::Load("Audio/wrong_feedback");

  // The order of the kinds fixes their index in _toppingData, which Start turns into the matching
  // tag: Pumpkin is 0, Ghost 1 and Bat 2.
  for (const Kind& kind : kKinds) {
    HalloweenPizzaToppingGame::ToppingData data;
    const Vector2 at{kTrayX, kind.trayY};
    // The bowl sits 0.3 below the tray point and its icon 0.75 above the bowl, which is 0.45 above
    // the point. The pieces are put at that same 0.45, so a piece appears where the icon is.
    auto* button = Picture(std::string(kind.name) + "Button", tray->transform(), "utensil.bowl", 2.3f, at + Vector2{0, -0.3f}, Item);
    Picture("Icon", button->transform(), kind.art, 1.2f, {0, 0.75f}, Item + 1);
    data.ToppingButton = button;
    // As many pieces as spots: a kind is complete when its count reaches its number of spots, and
    // each placed piece is locked there, so fewer pieces could never finish it.
    for (int n = 0; n < 3; ++n) {
      data.ToppingDraggables.emplace_back(Piece(tray->transform(), kind, n, at + Vector2{0, 0.45f}, right, wrong));
      data.ToppingContainers.emplace_back(Spot(pizza->transform(), kind, n));
    }
    game->_toppingData.push_back(std::move(data));
  }
  // While a piece is held only the spots of its own kind are marked.
  for (size_t g = 0; g < game->_toppingData.size(); ++g)
    for (size_t other = 0; other < game->_toppingData.size(); ++other)
      if (other != g)
        for (auto& spot : game->_toppingData[other].ToppingContainers)
          game->_toppingData[g].UnlikeContainers.emplace_back(spot->transform()->Find("Shadow")->gameObject());

  auto* done = step.object->AddComponent<PizzaDone>();
  done->stars = U::StarBurst("PizzaStars", pizza->transform(), 40, 5.0f, 0.5f, Color(1, 0.55f, 0.1f, 1), Color(0.75f, 0.45f, 1, 1));
  done->miniGame = step.miniGame;
  done->pizza = pizza->transform();
  done->ding = AudioClip::Load("Audio/Cooking/ding");
  game->OnGameOverEvent.AddPersistentListener<PizzaDone>(done, &PizzaDone::Finish);
}

}  // namespace

void BuildHalloweenPizzaScene(Scene&) {
  BuildSequence("HalloweenPizzaSequence", [](Transform* sequence) { BuildToppings(sequence); }, "halloween_pizza.night");
}

}  // namespace game
