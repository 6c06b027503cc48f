/*
 * Runs one round of a catching game. Update moves the basket under the held finger and retires
 * fruit that has reached the ground, while OnCatch counts what the basket takes and fills the
 * stars. A Dynamic body marks a fruit as still falling, so switching it to Kinematic removes it
 * from Falling and a miss is counted once. Full stars set _finished, which stops both paths.
 */
#include "games/fruit_basket/FruitBasketGame.h"

#include <algorithm>
#include <vector>

#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/PlayScene.h"
#include "engine/input/input.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace game::FruitBasket {

using namespace engine;
namespace U = MavoBase::GameTemplates::UtilityScripts;
namespace Sounds = U::FeedbackSounds;

void FruitBasketRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void FruitBasketRound::Update() {
  if (_finished) return;
  FollowFinger();
  DropMissed();
}

void FruitBasketRound::FollowFinger() {
  Camera* cam = Camera::main();
  Transform* b = basket ? basket->transform() : nullptr;
  if (!cam || !b || !Input::GetMouseButton(0)) return;
  const Vector3 finger = cam->ScreenToWorldPoint(Input::mousePosition());
  Vector3 p = b->position();
  // Only x follows the finger: at x = 9 with halfWidth 7 the basket stops at 7.
  p.x = std::clamp(finger.x, -halfWidth, halfWidth);
  b->set_position(p);
}

// The fruit still falling: children of the spawner with a moving body.
namespace {
// Returns a separate list, so callers can change bodies or remove fruit without disturbing the
// walk over the children.
std::vector<Transform*> Falling(const Transform* spawner) {
  std::vector<Transform*> out;
  if (!spawner) return out;
  for (int i = 0; i < spawner->childCount(); ++i) {
    Transform* t = spawner->GetChild(i);
    auto* body = t->GetComponent<Rigidbody2D>();
    if (body && body->bodyType() == RigidbodyType2D::Dynamic) out.push_back(t);
  }
  return out;
}
}  // namespace

void FruitBasketRound::DropMissed() {
  for (Transform* t : Falling(spawner ? spawner->transform() : nullptr)) {
    if (t->position().y > groundY) continue;
    // A miss: it sinks into the grass.
    ++_missed;
    Sounds::Wrong();
    auto* body = t->GetComponent<Rigidbody2D>();
    // A kinematic body keeps its velocity, so without this the fruit would go on sliding down.
    body->set_velocity({0, 0});
    body->set_bodyType(RigidbodyType2D::Kinematic);
    U::ShrinkAway(t);
  }
}

void FruitBasketRound::OnCatch(Collider2D* fruit) {
  if (!fruit || _finished || !basket) return;
  const int before = basket->Counter();
  basket->HandleObject(fruit);
  // An unchanged counter means the basket did not take the fruit, so it earns no star.
  if (basket->Counter() == before) return;
  ++_caught;
  Sounds::Right();
  if (ParticleSystem* b = burst.get()) {
    b->transform()->set_position(basket->transform()->position() + Vector3{0, 0.8f, -0.1f});
    b->Play();
  }
  // Completing the old punch first restores the normal scale; otherwise quick catches would start
  // from a stretched basket.
  tween::Kill(basket->transform(), true);
  tween::PunchScale(basket->transform(), {0.15f, -0.12f, 0.0f}, 0.3f, 6, 0.5f);
  // With no star row, the first catch ends the round.
  if (starRow && !starRow->Fill()) return;
  _finished = true;
  if (spawner) {
    spawner->StopAllCoroutines();
    // What still falls shrinks away.
    for (Transform* t : Falling(spawner->transform())) {
      t->GetComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
      U::ShrinkAway(t);
    }
  }
  U::EndRound(_miniGame.get(), EndDelaySeconds, "FruitBasket");
}

std::optional<Vector3> FruitBasketRound::FruitToCatch() const {
  if (_finished || !basket) return std::nullopt;
  Transform* lowest = nullptr;
  // Fruit at 3.0 or higher is ignored; of fruit at 4, 1 and -2, the one at -2 is chosen.
  for (Transform* t : Falling(spawner ? spawner->transform() : nullptr))
    if (t->position().y < 3.0f && (!lowest || t->position().y < lowest->position().y)) lowest = t;
  if (!lowest) return std::nullopt;
  Vector3 to = basket->transform()->position();
  to.x = std::clamp(lowest->position().x, -halfWidth, halfWidth);
  return to;
}

}  // namespace game::FruitBasket
