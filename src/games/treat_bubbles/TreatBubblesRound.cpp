#include "games/treat_bubbles/TreatBubblesRound.h"

#include <limits>

#include "templates/helpers/FeedbackSounds.h"
#include "templates/pop_moving_objects/PopMovingObject.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::TreatBubbles {

using namespace engine;
using MavoBase::GameTemplates::Pop_Moving_Objects::Scripts::PopMovingObject;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

void TreatBubblesRound::OnPopped(Transform* bubble, SpriteRenderer* treat) {
  if (!bubble) return;
  ++_popped;
  Sounds::Right();
  const Vector3 at = bubble->position();
  if (ParticleSystem* b = burst.get()) {
    b->transform()->set_position(at + Vector3{0, 0, -0.1f});
    b->Play();
  }
  if (!treat) return;
  // The bubble goes at the end of the frame; its treat is freed and hops out.
  auto* hop = GameObject::Create("Treat", transform());
  hop->transform()->set_position(at);
  hop->transform()->set_localScale(bubble->localScale());
  auto* picture = hop->AddComponent<SpriteRenderer>();
  picture->set_sprite(treat->sprite());
  picture->sortingOrder = treat->sortingOrder + 20;
  Ref<GameObject> g(hop);
  tween::MoveY(hop->transform(), 1.4f, HopSeconds).SetRelative().SetEase(Ease::OutQuad);
  tween::Scale(hop->transform(), 0.0f, HopSeconds).SetEase(Ease::InBack).OnComplete([g] {
    if (g) Destroy(g.get());
  });
}

void TreatBubblesRound::OnMiss(Vector3 at) {
  if (_finished) return;
  ++_misses;
  Sounds::Wrong();
  SpriteRenderer* r = ripple.get();
  if (!r) return;
  Transform* t = r->transform();
  tween::Kill(t, false);
  tween::Kill(r, false);
  t->set_position({at.x, at.y, t->position().z});
  t->set_localScale(Vector3(0.3f));
  r->set_color(Color(1, 0.45f, 0.4f, 0.9f));
  r->gameObject()->SetActive(true);
  tween::Scale(t, 1.0f, 0.45f).SetEase(Ease::OutQuad);
  Ref<SpriteRenderer> ref(r);
  tween::ToAlpha(
      r, [ref] { return ref ? ref->color() : Color::white(); },
      [ref](Color c) {
        if (ref) ref->set_color(c);
      },
      0.0f, 0.45f)
      .OnComplete([ref] {
        if (ref) ref->gameObject()->SetActive(false);
      });
}

void TreatBubblesRound::OnAllPopped() {
  if (_finished) return;
  _finished = true;
  if (auto* h = handler.get())
    h->EndGame(EndDelaySeconds);
  else
    log::Info("TreatBubbles: every bubble popped, without a mini-game to end");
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
    const float d = p.x * p.x + p.y * p.y;
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

}  // namespace game::TreatBubbles
