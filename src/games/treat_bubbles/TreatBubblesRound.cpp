/*
 * Keeps the score of one round and answers each pop or miss with sound and effects. Once
 * OnAllPopped sets _finished, misses and idle hints stop, while a pop still counts, so the last
 * pop and the full stars may come in either order.
 */
#include "games/treat_bubbles/TreatBubblesRound.h"

#include <limits>

#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/TapEffects.h"
#include "templates/pop_moving_objects/PopMovingObject.h"

namespace game::TreatBubbles {

using namespace engine;
using MavoBase::GameTemplates::Pop_Moving_Objects::Scripts::PopMovingObject;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
namespace U = MavoBase::GameTemplates::UtilityScripts;

void TreatBubblesRound::OnPopped(Transform* bubble, SpriteRenderer* treat) {
  if (!bubble) return;
  ++_popped;
  Sounds::Right();
  const Vector3 at = bubble->position();
  if (ParticleSystem* b = burst.get()) {
    b->transform()->set_position(at + Vector3{0, 0, -0.1f});
    b->Play();
  }
  // The bubble goes at the end of the frame; its treat is freed and hops out.
  U::HopAway(transform(), treat, at, bubble->localScale(), 20, 1.4f, HopSeconds);
}

void TreatBubblesRound::OnMiss(Vector3 at) {
  if (_finished) return;
  ++_misses;
  Sounds::Wrong();
  U::PlayRipple(ripple.get(), at);
}

void TreatBubblesRound::OnAllPopped() {
  // A second call must not ask for the round's end again.
  if (_finished) return;
  _finished = true;
  U::EndRound(handler.get(), EndDelaySeconds, "TreatBubbles");
}

std::optional<Vector3> TreatBubblesRound::BubbleToPop() const {
  if (_finished || !handler) return std::nullopt;
  std::optional<Vector3> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Ref<Transform>& t : handler->movingObjects) {
    if (!t) continue;
    auto* object = t->GetComponent<PopMovingObject>();
    if (!object || object->Popped()) continue;
    const Vector3 p = t->position();
    // The squared distance from the world origin is enough to compare: a bubble at (-1, 2) gives 5
    // and beats one at (3, 0) with 9.
    const float d = p.x * p.x + p.y * p.y;
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

}  // namespace game::TreatBubbles
