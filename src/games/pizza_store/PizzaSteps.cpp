#include "games/pizza_store/PizzaSteps.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace game::PizzaStore {

using namespace engine;
using Gesture = Common::Scripts::IdleHint::Gesture;

void PizzaStep::Sound(const char* name) {
  if (auto* s = _sounds.get()) s->PlaySound(name);
}

void PizzaStep::Finish(float delay) {
  if (_finished) return;
  _finished = true;
  Sound("CorrectFeedback");
  if (auto* m = _miniGame.get()) m->EndGame(delay);
}

void PizzaStep::Update() {
  if (_finished || !Input::GetMouseButtonDown(0)) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  const Vector3 s = Input::mousePosition();
  const Vector3 w = cam->ScreenToWorldPoint({s.x, s.y, 0});
  // The table round the pizza; the buttons at the sides are not part of it.
  const bool onTable = std::abs(w.x) < 5.8f && w.y > -4.8f && w.y < 3.4f;
  if (onTable && Vec2::Distance({w.x, w.y}, _pizzaCentre) > _pizzaRadius + 0.3f) Sound("WrongFeedback");
}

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

std::optional<Gesture> SauceStep::Hint() const {
  auto* game = _game.get();
  if (!game || game->Complete() || Finished()) return std::nullopt;
  for (const auto& c : game->Colliders())
    if (c && c->enabled()) {
      const Vector3 to = c->transform()->position();
      return Gesture{Vector3(_pizzaCentre, 0), to};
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
  if (!game || !game->Complete() || Finished()) return;
  if (auto* save = _save.get()) save->SaveSprite();
  Sound("ButtonClick");
  Finish(0.8f);
}

std::optional<Gesture> CheeseStep::Hint() const {
  auto* game = _game.get();
  if (!game || !game->Ready() || Finished()) return std::nullopt;
  // The grater's own hand is still showing the way.
  if (game->_hand && game->_hand->activeSelf()) return std::nullopt;
  if (game->Complete()) {
    if (!_finishButton) return std::nullopt;
    const Vector3 p = _finishButton->transform()->position();
    return Gesture{p, p};
  }
  const Vector3 c(_pizzaCentre, 0);
  return Gesture{c + Vector3(-2, 1, 0), c + Vector3(2, -1, 0)};
}

void ToppingsStep::Start() {
  if (GameObject* palette = _palette.get()) palette->SetActive(true);
  if (auto* cheese = _cheese.get()) cheese->LoadSprite();
  if (GameObject* done = _doneButton.get()) done->transform()->set_localScale({0, 0, 1});
  auto* spawner = _spawner.get();
  if (!spawner) return;
  spawner->BeforeSpawnEvent.AddListener(this, [this] { Sound("Whoosh"); });
  spawner->AfterSpawnEvent.AddListener(this, [this] {
    Sound("Pop");
    if (++_stamped == kToppingsForDone)
      if (GameObject* done = _doneButton.get()) tween::Scale(done->transform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
  });
}

void ToppingsStep::OnDisable() {
  if (GameObject* palette = _palette.get()) palette->SetActive(false);
}

void ToppingsStep::OnDoneTapped() {
  if (_stamped < kToppingsForDone || Finished()) return;
  if (auto* save = _save.get()) save->SaveSprite();
  if (GameObject* palette = _palette.get()) palette->SetActive(false);
  Sound("ButtonClick");
  Finish(0.8f);
}

std::optional<Gesture> ToppingsStep::Hint() const {
  if (Finished() || !_spawner || !_spawner->PaintManager() || !_spawner->PaintManager()->Initialized())
    return std::nullopt;
  if (_stamped >= kToppingsForDone && _doneButton) {
    const Vector3 p = _doneButton->transform()->position();
    return Gesture{p, p};
  }
  const Vector3 c(_pizzaCentre + Vector2(0.8f, 0.6f), 0);
  return Gesture{c, c};
}

void ServedStep::Start() {
  for (auto& layer : _layers)
    if (layer) layer->LoadSprite();
  Sound("Ding");
  Finish(3.0f);
}

}  // namespace game::PizzaStore
