/*
 * Runs one round by polling the manager's characters and answering taps. Update matches each
 * picture's visibility to its character's height, a hole tap goes to the character up there or
 * counts as a miss, and OnPicked fills a star, animates the pick and ends the round after the last
 * one. Once _finished is set, taps, picks and hints are ignored, though Update keeps running.
 */
#include "games/veggie_patch/VeggiePatchGame.h"

#include "templates/helpers/FeedbackSounds.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::VeggiePatch {

using namespace engine;
using MavoBase::GameTemplates::WhackAMole::Character;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

void VeggiePatchRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void VeggiePatchRound::Update() {
  MavoBase::GameTemplates::WhackAMole::WhackAMoleManager* m = manager.get();
  if (!m) return;
  // A picture at rest in its hole is masked out; hiding it keeps it from taking taps and
  // tells a scripted run which vegetables are out.
  for (size_t i = 0; i < pictures.size() && i < m->_characters.size(); ++i) {
    SpriteRenderer* picture = pictures[i].get();
    Character* c = m->_characters[i].get();
    if (!picture || !c) continue;
    const int hole = c->PositionOccupied;
    // The margin keeps a character level with its hole from counting as out: at a hole with y 0.2
    // it must be above 0.21.
    const bool out = hole >= 0 && hole < static_cast<int>(m->_positions.size()) &&
                     c->transform()->position().y > m->_positions[static_cast<size_t>(hole)].y + 0.01f;
    if (picture->gameObject()->activeSelf() != out) picture->gameObject()->SetActive(out);
  }
}

Character* VeggiePatchRound::UpAt(int index) const {
  if (!manager) return nullptr;
  for (const Ref<Character>& c : manager->_characters)
    if (c && c->PositionOccupied == index && c->AcceptInput) return c.get();
  return nullptr;
}

void VeggiePatchRound::OnHoleTapped(int index) {
  if (_finished) return;
  if (Character* c = UpAt(index)) {
    c->OnTap();
    return;
  }
  ++_misses;
  Sounds::Wrong();
  if (index >= 0 && index < static_cast<int>(mounds.size()))
    if (Transform* mound = mounds[static_cast<size_t>(index)].get()) {
      tween::Kill(mound, true);
      tween::PunchScale(mound, {0.12f, -0.1f, 0.0f}, 0.35f, 6, 0.5f);
    }
}

void VeggiePatchRound::OnPicked(Character* character) {
  if (!character || _finished) return;
  Sounds::Right();
  ++_picked;
  // The star row decides when the round is over; without one, `last` stays false and play goes on.
  const bool last = starRow ? starRow->Fill() : false;
  Transform* t = character->transform();
  if (ParticleSystem* b = burst.get()) {
    b->transform()->set_position(t->position() + Vector3{0, 0.9f, -0.1f});
    b->Play();
  }
  // A hop up out of the soil, then gone; the hole comes free when it has left.
  tween::Kill(t, true);
  // The callback runs PickSeconds later, so it holds a Ref and checks it again in case the
  // character is gone.
  Ref<Character> ref(character);
  tween::MoveY(t, 1.2f, PickSeconds).SetRelative().SetEase(Ease::OutQuad);
  tween::Scale(t, 0.0f, PickSeconds).SetEase(Ease::InBack).OnComplete([ref] {
    if (Character* c = ref.get()) c->FreePosition();
  });
  if (!last) return;
  // Set before the delayed end, so taps during those 1.5 seconds change nothing.
  _finished = true;
  if (auto* miniGame = _miniGame.get())
    miniGame->EndGame(EndDelaySeconds);
  else
    log::Info("VeggiePatch: every vegetable picked, without a mini-game to end");
}

std::optional<Vector3> VeggiePatchRound::PickablePoint() const {
  if (_finished || !manager) return std::nullopt;
  for (size_t i = 0; i < pictures.size() && i < manager->_characters.size(); ++i) {
    Character* c = manager->_characters[i].get();
    SpriteRenderer* picture = pictures[i].get();
    // The picture's position is returned, not the character's, because the picture hangs below it.
    if (c && picture && c->AcceptInput && picture->gameObject()->activeInHierarchy()) return picture->transform()->position();
  }
  return std::nullopt;
}

}  // namespace game::VeggiePatch
