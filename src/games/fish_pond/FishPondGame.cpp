/*
 * Swims the fish each frame and turns taps into the steps of a catch. A tapped fish is marked
 * hooked and its transform goes to the rod; when the rod reports a landing, OnLanded resets the
 * rod, stops the fish's own motion, hops it to the basket and fills a star. A busy rod or a
 * finished round makes both kinds of tap do nothing. The last star sets the finished flag and ends
 * the round.
 */
#include "games/fish_pond/FishPondGame.h"

#include <cmath>

#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/PlayScene.h"
#include "services/audio/AudioHandler.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace game::FishPond {

using namespace engine;
namespace U = MavoBase::GameTemplates::UtilityScripts;
namespace Sounds = U::FeedbackSounds;

namespace {
void PlayCooking(const char* name) {
  if (auto* audio = AudioHandler::Instance()) audio->PlaySound(AudioClip::Load(std::string("Audio/Cooking/") + name));
}
}  // namespace

void PondFish::Start() {
  _baseY = transform()->position().y;
  _phase = Random::Range(0.0f, 6.28f);
}

void PondFish::Update() {
  const float dt = static_cast<float>(Time::deltaTime());
  _time += dt;
  Transform* p = picture.get();
  // Returns before any position is written, so the swim no longer moves a fish once it is hooked.
  if (hooked) {
    // Wriggling on the hook.
    if (p) p->set_localEulerAngles({0, 0, 18.0f * std::sin(_time * 22.0f)});
    return;
  }
  Vector3 at = transform()->position();
  at.x += direction * speed * dt;
  // The heading is tested along with the bound: a fish still past maxX just after turning already
  // heads back, so it does not flip again each frame and stick there.
  if ((at.x > maxX && direction > 0) || (at.x < minX && direction < 0)) direction = -direction;
  at.y = _baseY + 0.12f * std::sin(_time * 2.0f + _phase);
  transform()->set_position(at);
  // The drawing looks left: turned round when swimming right.
  if (p) p->set_localScale({direction > 0 ? -1.0f : 1.0f, 1, 1});
}

void FishPondRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void FishPondRound::OnFishTapped(PondFish* picked) {
  if (_finished || !picked || picked->hooked || !rod || rod->Catching()) return;
  picked->hooked = true;
  Sounds::Pick();
  PlayCooking("whoosh");
  rod->CatchFish(picked->transform());
}

void FishPondRound::OnWaterTapped(Vector3 at) {
  if (_finished || (rod && rod->Catching())) return;
  ++_misses;
  Sounds::Wrong();
  PlayCooking("bubble");
  if (SpriteRenderer* r = ripple.get()) {
    Transform* t = r->transform();
    // Growth runs on the transform and the fade on the renderer, so both are stopped; a second tap
    // within 0.6 seconds would otherwise fight the old tweens.
    tween::Kill(t);
    tween::Kill(r);
    t->set_position({at.x, at.y, -0.1f});
    t->set_localScale({0.3f, 0.3f, 1});
    r->set_color(Color(1, 1, 1, 0.9f));
    tween::Scale(t, 1.3f, 0.6f).SetEase(Ease::OutQuad);
    Ref<SpriteRenderer> sr = r;
    tween::ToAlpha(
        r, [sr] { return sr ? sr->color() : Color(); },
        [sr](Color c) {
          if (sr) sr->set_color(c);
        },
        0.0f, 0.6f);
  }
}

void FishPondRound::OnLanded(Transform* landed) {
  if (!landed || _finished) return;
  ++_landed;
  Sounds::Right();
  if (rod) rod->Reset();
  if (auto* f = landed->GetComponent<PondFish>()) {
    // Switched off first, as Update would go on setting the wriggle angle of a hooked fish after
    // it is levelled here.
    f->set_enabled(false);
    if (f->picture) f->picture->set_localEulerAngles({0, 0, 0});
  }
  // Off the hook and into the basket, in a hop.
  if (Transform* b = basket.get()) {
    // Each landing goes 0.01 nearer in z than the last, the third at -0.03 from the basket.
    const Vector3 to = b->position() + Vector3{Random::Range(-0.5f, 0.5f), 0.35f, -0.01f * static_cast<float>(_landed)};
    tween::Kill(landed);
    tween::Jump(landed, to, 1.2f, 1, HopSeconds);
    tween::Scale(landed, 0.6f, HopSeconds);
    Ref<Transform> l = landed;
    Ref<FishPondRound> self = this;
    tween::DelayedCall(HopSeconds, [l, self] {
      if (!l || !self) return;
      PlayCooking("pop");
      if (ParticleSystem* p = self->burst.get()) {
        p->transform()->set_position(l->position() + Vector3{0, 0.3f, -0.2f});
        p->Play();
      }
      if (self->basket) {
        tween::Kill(self->basket.get(), true);
        tween::PunchScale(self->basket.get(), {0.12f, -0.1f, 0}, 0.3f, 6, 0.5f);
      }
    });
  }
  // Fill returning false leaves the round open for more fish. With no star row, the first landing
  // ends it.
  if (starRow && !starRow->Fill()) return;
  _finished = true;
  U::EndRound(_miniGame.get(), EndDelaySeconds, "FishPond");
}

std::optional<Vector3> FishPondRound::FishToPick() const {
  if (_finished || !rod || rod->Catching()) return std::nullopt;
  // The one nearest the middle of the pond, where a finger reaches it easily.
  std::optional<Vector3> best;
  for (const Ref<PondFish>& f : fish) {
    if (!f || f->hooked) continue;
    const Vector3 p = f->transform()->position();
    // Measured from x = 3: of fish at 1.0 and 4.5 the second wins, 1.5 away against 2.0.
    if (!best || std::abs(p.x - 3.0f) < std::abs(best->x - 3.0f)) best = p;
  }
  return best;
}

}  // namespace game::FishPond
