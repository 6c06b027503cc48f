/*
 * Gives the bakery steps their sounds, a single ending and a sound for misplaced presses; where
 * the sound handler or mini-game is not set, that part is skipped. DecoratingStep counts the
 * spawner's landed stamps, and at _forDone of them the done button grows in. Its tap saves the
 * painting, hides the palette and calls Finish, after which the step gives no more hints.
 */
#include "minigame/bakery/BakeryStep.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace game::Bakery {

using namespace engine;

void BakeryStep::Sound(const char* name) {
  if (auto* s = _sounds.get()) s->PlaySound(name);
}

void BakeryStep::Finish(float delay) {
  if (_finished) return;
  // Set before the sound and EndGame, so a call made from within either returns at once.
  _finished = true;
  Sound("CorrectFeedback");
  if (auto* m = _miniGame.get()) m->EndGame(delay);
}

void BakeryStep::Update() {
  if (_finished || !Input::GetMouseButtonDown(0)) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  const Vector3 s = Input::mousePosition();
  const Vector3 w = cam->ScreenToWorldPoint({s.x, s.y, 0});
  const bool onTable = std::abs(w.x - _tableCentre.x) < _tableHalfSize.x && std::abs(w.y - _tableCentre.y) < _tableHalfSize.y;
  // The extra 0.3 forgives near misses: with radius 3, a press 3.2 units from the centre stays
  // silent.
  if (onTable && Vec2::Distance({w.x, w.y}, _workCentre) > _workRadius + 0.3f) Sound("WrongFeedback");
}

void DecoratingStep::Start() {
  if (GameObject* palette = _palette.get()) palette->SetActive(true);
  // Scaled to zero rather than switched off, so that the later tween alone brings it into view.
  if (GameObject* done = _doneButton.get()) done->transform()->set_localScale({0, 0, 1});
  auto* spawner = _spawner.get();
  if (!spawner) return;
  spawner->BeforeSpawnEvent.AddListener(this, [this] { Sound(_throwSound.c_str()); });
  spawner->AfterSpawnEvent.AddListener(this, [this] {
    Sound(_landSound.c_str());
    // Equality starts the tween just once: with _forDone at 4, the fourth stamp grows the button
    // and the fifth leaves it alone.
    if (++_stamped == _forDone)
      if (GameObject* done = _doneButton.get()) tween::Scale(done->transform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
  });
}

void DecoratingStep::OnDisable() {
  if (GameObject* palette = _palette.get()) palette->SetActive(false);
}

void DecoratingStep::OnDoneTapped() {
  if (_stamped < _forDone || Finished()) return;
  if (auto* save = _save.get()) save->SaveSprite();
  if (GameObject* palette = _palette.get()) palette->SetActive(false);
  Sound("ButtonClick");
  Finish(0.8f);
}

std::optional<BakeryStep::Gesture> DecoratingStep::Hint() const {
  if (Finished() || !_spawner || !_spawner->PaintManager() || !_spawner->PaintManager()->Initialized())
    return std::nullopt;
  if (_stamped >= _forDone && _doneButton) {
    const Vector3 p = _doneButton->transform()->position();
    return Gesture{p, p};
  }
  const Vector3 c = _spawner->transform()->position() + Vector3(0.6f, 0.6f, 0);
  return Gesture{c, c};
}

}  // namespace game::Bakery
