/*
 * Runs one round of shooting at hanging fruit. Start hooks the round to the shooter's drag events
 * and to the counter's target; Update then sweeps the flying tomato's path for fruit until it
 * settles, and Landed scores the shot and rolls the tomato to its next place. Each pick raises the
 * counter, whose target event sets _finished and ends the round. While _rolling or _finished is
 * set, no flight is tracked and ready() is false.
 */
#include "games/snack_shot/SnackShotRound.h"

#include <algorithm>
#include <cmath>

#include "templates/helpers/FeedbackSounds.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

namespace game::SnackShot {

using namespace engine;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

void SnackShotRound::Start() {
  _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>();
  if (shooter) {
    shooter->OnDragging.AddListener(this, [this] { ShowAim(); });
    shooter->OnDragEnd.AddListener(this, [this] {
      if (aim) aim->gameObject()->SetActive(false);
      // Raised at the release (still to be launched) and at the launch: one shot.
      if (shooter && shooter->_isLaunched) ++_shots;
    });
    // The first sweep starts here; left at 0, 0 it would cross fruit the tomato never passed.
    _last = Vector2(shooter->transform()->position());
  }
  if (counter) counter->onTargetReached.AddListener(this, [this](int v) { OnFinished(v); });
  if (shape) shape->InitializeSprites();
}

// Takes the first child of each point as its fruit. An enabled box is what marks fruit as hanging:
// the scene builds the boxes disabled and Pick disables them again, so fruit not yet shown and
// fruit already picked are both left out.
std::vector<Transform*> SnackShotRound::Hanging() const {
  std::vector<Transform*> out;
  Transform* groups = shape ? shape->_spawnPoints.get() : nullptr;
  if (!groups) return out;
  for (int g = 0; g < groups->childCount(); ++g)
    for (int p = 0; p < groups->GetChild(g)->childCount(); ++p) {
      Transform* point = groups->GetChild(g)->GetChild(p);
      if (point->childCount() == 0) continue;
      auto* box = point->GetChild(0)->GetComponent<BoxCollider2D>();
      if (box && box->enabled()) out.push_back(point->GetChild(0));
    }
  return out;
}

bool SnackShotRound::ready() const {
  return shooter && shooter->_isGrounded && shooter->_canPlay && !_rolling && !_finished;
}

void SnackShotRound::Update() {
  if (_finished || !shooter) return;
  const Vector2 at(shooter->transform()->position());
  if (!shooter->_isGrounded && !_rolling) {
    _airborne += Time::deltaTime();
    PickAlong(_last, at);
    const Rigidbody2D* body = shooter->_body.get();
    // With restY at -3.85 the tomato must be at -3.7 or lower and not falling faster than 0.5. The
    // quarter second keeps the launch, which begins at that same height, from counting as a
    // landing.
    if (_airborne > 0.25f && at.y <= restY + 0.15f && (!body || body->velocity().y > -0.5f)) Landed();
  }
  _last = at;
}

void SnackShotRound::PickAlong(Vector2 from, Vector2 to) {
  // The tomato covers more than its size in a frame: what lies between two frames counts too.
  const int steps = std::clamp(static_cast<int>(std::ceil(glm::length(to - from) / BallRadius)), 1, 50);
  // Steps are at most one radius long: 1.2 units give ceil(2.67) = 3 circles 0.4 apart. The list
  // is taken once per sweep, so the enabled test below is what stops fruit picked at one step from
  // being picked again at the next.
  const std::vector<Transform*> hanging = Hanging();
  for (int s = 1; s <= steps; ++s) {
    const Vector2 p = from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps));
    for (Collider2D* c : Physics2D::OverlapCircleAll(p, BallRadius))
      if (std::find(hanging.begin(), hanging.end(), c->transform()) != hanging.end() && c->enabled()) Pick(c->transform());
  }
}

void SnackShotRound::Pick(Transform* food) {
  // Goes first, because the box is what the sweep and Hanging go by.
  if (auto* box = food->GetComponent<BoxCollider2D>()) box->set_enabled(false);
  ++_pickedThisShot;
  Sounds::Right();
  if (food->childCount() > 0)
    if (auto* burst = food->GetChild(0)->GetComponent<ParticleSystem>()) {
      burst->gameObject()->SetActive(true);
      burst->Play();
    }
  tween::Kill(food);
  tween::Scale(food, 0.0f, 0.3f).SetEase(Ease::InBack);
  if (counter) counter->IncreaseValueBy(1);
}

void SnackShotRound::Landed() {
  shooter->SetIsGrounded(true);
  // Settling on the grass before the first shot is not a miss, hence the shot count.
  const bool wasShot = _airborne > 0 && _shots > 0;
  if (_pickedThisShot == 0 && wasShot) {
    ++_misses;
    Sounds::Wrong();
  }
  _pickedThisShot = 0;
  _airborne = 0;
  // Can be true here only if the round finished during this same Update, which otherwise returns
  // early. There is no next shot to roll for.
  if (_finished) return;
  // Under the lowest fruit still hanging, for the next shot.
  float x = shooter->transform()->position().x;
  Transform* next = nullptr;
  // Heights within 0.01 count as one row, and the leftmost fruit of the row wins: with fruit at
  // -2.4 and 2.4, both 0.2 high, the tomato rolls to -2.4.
  for (Transform* f : Hanging())
    if (!next || f->position().y < next->position().y - 0.01f ||
        (std::fabs(f->position().y - next->position().y) <= 0.01f && f->position().x < next->position().x))
      next = f;
  if (next) x = next->position().x;
  Rigidbody2D* body = shooter->_body.get();
  if (body) {
    body->set_velocity({0, 0});
    body->set_angularVelocity(0);
    // Kinematic during the roll, so gravity does not pull against the tween; OnComplete makes the
    // body dynamic again.
    body->set_bodyType(RigidbodyType2D::Kinematic);
  }
  _rolling = true;
  shooter->_canPlay = false;
  Transform* t = shooter->transform();
  t->set_rotation(Quat::identity());
  Ref<SnackShotRound> self = this;
  tween::Move(t, {x, restY, t->position().z}, RollSeconds).SetEase(Ease::InOutQuad).OnComplete([self] {
    if (!self || !self->shooter) return;
    if (Rigidbody2D* b = self->shooter->_body.get()) b->set_bodyType(RigidbodyType2D::Dynamic);
    self->_rolling = false;
    self->shooter->_canPlay = !self->_finished;
    self->_last = Vector2(self->shooter->transform()->position());
  });
}

void SnackShotRound::ShowAim() {
  LineRenderer* line = aim.get();
  if (!line || !shooter) return;
  const Vector2 d = shooter->_endPosition - shooter->_startPosition;
  if (glm::length(d) < 0.2f) {
    line->gameObject()->SetActive(false);
    return;
  }
  Vector2 dir = glm::normalize(d);
  // The line points upwards whichever way the finger went: a drag of 0, -2 gives 0, 1.
  if (dir.y < 0) dir = -dir;
  const Vector3 from = shooter->transform()->position();
  line->gameObject()->SetActive(true);
  line->SetPositions({from, from + Vector3{dir.x, dir.y, 0} * AimLength});
}

void SnackShotRound::OnFinished(int) {
  if (_finished) return;
  _finished = true;
  if (shooter) shooter->_canPlay = false;
  if (auto* miniGame = _miniGame.get())
    miniGame->EndGame(EndDelaySeconds);
  else
    log::Info("SnackShot: the shape is picked clean, without a mini-game to end");
}

std::optional<Common::Scripts::IdleHint::Gesture> SnackShotRound::HintGesture() const {
  if (!ready()) return std::nullopt;
  const std::vector<Transform*> hanging = Hanging();
  if (hanging.empty()) return std::nullopt;
  const Vector3 ball = shooter->transform()->position();
  Transform* nearest = hanging.front();
  for (Transform* f : hanging)
    if (glm::length(f->position() - ball) < glm::length(nearest->position() - ball)) nearest = f;
  Vector3 dir = nearest->position() - ball;
  dir.z = 0;
  // Normalizing a zero length would divide by zero, so fruit right on the tomato gives straight
  // up.
  dir = glm::length(dir) > 0 ? glm::normalize(dir) : Vector3{0, 1, 0};
  // A pull back towards the tomato from the fruit's side: the shot goes the other way along it.
  return Common::Scripts::IdleHint::Gesture{ball + dir * 2.2f, ball + dir * 0.8f};
}

}  // namespace game::SnackShot
