/*
 * Joins the pizza's mechanics to their steps: listeners added in Awake or Start turn game events
 * into sounds, dabs and the end of a step. The steps share the pizza through saved pictures, so a
 * layer has to be saved before a later step loads it. Hint offers a gesture while there is
 * something to do and nothing once the step is finished.
 */
#include "games/pizza_store/PizzaSteps.h"

#include "engine/tween/tween.h"

namespace game::PizzaStore {

using namespace engine;

void SauceStep::Start() {
  auto* game = _game.get();
  if (!game) return;
  game->OnColliderUsed.AddListener(this, [this](Collider2D* c) {
    if (!c) return;
    // The dab that lies on the spot grows in.
    if (Transform* t = c->transform(); t->childCount() > 0) {
      GameObject* dab = t->GetChild(0)->gameObject();
      dab->SetActive(true);
      dab->transform()->set_localScale({0.2f, 0.2f, 1});
      tween::Scale(dab->transform(), 1.0f, 0.25f).SetEase(Ease::OutBack);
    }
    Sound("Pop");
  });
  game->OnPointerDown.AddListener(this, [this] { Sound("Stir"); });
  game->OnGameComplete.AddListener(this, [this] {
    Sound("Ding");
    Finish(1.5f);
  });
}

std::optional<SauceStep::Gesture> SauceStep::Hint() const {
  auto* game = _game.get();
  if (!game || game->Complete() || Finished()) return std::nullopt;
  // Points at the first spot still enabled; the disabled ones are passed over.
  for (const auto& c : game->Colliders())
    if (c && c->enabled()) {
      const Vector3 to = c->transform()->position();
      return Gesture{Vector3(_workCentre, 0), to};
    }
  return std::nullopt;
}

void CheeseStep::Awake() {
  // The sequence starts the mini-game in the frame it wakes it, before any Start.
  if (auto* m = _miniGame.get()) m->onGameInit.AddListener(this, [this] {
      if (_game) _game->OnGameInit();
    });
}

void CheeseStep::Start() {
  auto* game = _game.get();
  if (!game) return;
  game->OnCheeseGrated.AddListener(this, [this] { Sound("Sprinkle"); });
}

void CheeseStep::OnFinishTapped() {
  auto* game = _game.get();
  // A tap counts after the grating is complete and before the step has finished, so a second tap
  // neither saves nor finishes again.
  if (!game || !game->Complete() || Finished()) return;
  // Saved before finishing, because the toppings step loads this layer as it starts.
  if (auto* save = _save.get()) save->SaveSprite();
  Sound("ButtonClick");
  Finish(0.8f);
}

std::optional<CheeseStep::Gesture> CheeseStep::Hint() const {
  auto* game = _game.get();
  if (!game || !game->Ready() || Finished()) return std::nullopt;
  // The grater's own hand is still showing the way.
  if (game->_hand && game->_hand->activeSelf()) return std::nullopt;
  if (game->Complete()) {
    if (!_finishButton) return std::nullopt;
    const Vector3 p = _finishButton->transform()->position();
    // Start and end are the same point, which makes the gesture a tap on the button, not a stroke.
    return Gesture{p, p};
  }
  const Vector3 c(_workCentre, 0);
  return Gesture{c + Vector3(-2, 1, 0), c + Vector3(2, -1, 0)};
}

void ToppingsStep::Start() {
  // Loaded ahead of the base step's own start, so the cheese is in place when decorating begins.
  if (auto* cheese = _cheese.get()) cheese->LoadSprite();
  DecoratingStep::Start();
}

void ServedStep::Start() {
  // This step has no task for the child: it shows the layers and finishes by itself.
  for (auto& layer : _layers)
    if (layer) layer->LoadSprite();
  Sound("Ding");
  Finish(3.0f);
}

}  // namespace game::PizzaStore
