/*
 * Fills four candy sticks one after another. A CandyButton tap reaches SetFruitSprite, which has
 * CreateCandy spawn a stick if there is none, puts the candy in the next slot and drops it to the
 * spot CalculateLandingPosition works out. OnNextStickButton hides a full stick and spawns the
 * next, or after the fourth raises AfterStickComplete. currentStickIndex and currentCandyIndex say
 * where the next candy goes. Hidden sticks stay in spawnedSticks, from which SetFinalStickPos and
 * ShowFinalCandies bring them back, so those two belong after the filling.
 */
#include "games/sugar_candy/SugerCandyGameHandler.h"

#include <string>

#include "games/sugar_candy/SugerCandyObject.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;

namespace {

// The picture of `list[index]`, or none for a pick outside the list.
std::shared_ptr<Sprite> Pick(const std::vector<std::shared_ptr<Sprite>>& list, int index) {
  // The index is tested as a signed number, so a negative pick is caught before the cast below
  // would turn it into a huge one.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    log::Warning("SugerCandyGameHandler: pick " + std::to_string(index) + " is not among " + std::to_string(list.size()) +
                 " pictures");
    return nullptr;
  }
  return list[static_cast<size_t>(index)];
}

// Switched off, given its new picture and switched on again, so that it is drawn anew.
void Swap(SpriteRenderer* r, const std::shared_ptr<Sprite>& sprite) {
  // Without a new picture the old one stays, so a pick outside the list leaves the renderer
  // untouched.
  if (!r || !sprite) return;
  r->set_enabled(false);
  r->set_sprite(sprite);
  r->set_enabled(true);
}

float HalfHeight(const SpriteRenderer* r) {
  if (!r || !r->sprite()) return 0.0f;
  return r->sprite()->bounds().extents.y * r->transform()->localScale().y;
}

}  // namespace

SugerCandyObject* SugerCandyGameHandler::CurrentStick() const {
  if (currentStickIndex < 0 || currentStickIndex >= StickCount) return nullptr;
  return spawnedSticks[static_cast<size_t>(currentStickIndex)].get();
}

bool SugerCandyGameHandler::CurrentStickFull() const {
  SugerCandyObject* s = CurrentStick();
  return s && currentCandyIndex >= static_cast<int>(s->finalFruit.size());
}

void SugerCandyGameHandler::GetActiveBG() { Swap(bgSprite.get(), Pick(bgSprites, bgIndex)); }

void SugerCandyGameHandler::GetActiveStick() {
  if (SugerCandyObject* s = CurrentStick()) Swap(s->stick.get(), Pick(stickSprites, stickIndex));
}

void SugerCandyGameHandler::GetActiveRibbon() {
  if (SugerCandyObject* s = CurrentStick()) Swap(s->ribbon.get(), Pick(ribbonSprites, ribbonIndex));
}

void SugerCandyGameHandler::SetFruitSprite(const SpriteRenderer* candy, int toppingIndex) {
  // Every stick done: the taps have nothing to fill.
  if (currentStickIndex >= StickCount) return;
  if (!CurrentStick()) {
    CreateCandy();
    GetActiveStick();
    GetActiveRibbon();
  }
  SugerCandyObject* stick = CurrentStick();
  // A failed spawn drops this tap; the stick index has not moved, so the next tap tries again.
  if (!stick) return;
  if (CurrentStickFull()) {
    log::Info("Stick Full!");
    return;
  }
  const int s = currentCandyIndex;
  SugerCandyObject::FinalFruit& slot = stick->finalFruit[static_cast<size_t>(s)];
  if (SpriteRenderer* c = slot.candyObject.get()) {
    // The picture goes on before the landing place is worked out, since HalfHeight measures it.
    c->set_sprite(candy ? candy->sprite() : nullptr);
    c->gameObject()->SetActive(true);
    if (SpriteRenderer* fruit = slot.mainSprite.get()) fruit->set_sprite(Pick(finalFruits, toppingIndex));
    c->transform()->set_localPosition({0.0f, dropHeight, 0.0f});
    tween::LocalMove(c->transform(), CalculateLandingPosition(s, c), dropTime).SetEase(Ease::OutBounce);
  }
  // Counted even when the slot has no candy renderer, so a gap cannot keep the stick from filling
  // up.
  ++currentCandyIndex;
}

void SugerCandyGameHandler::CreateCandy() {
  if (currentStickIndex > StickCount - 1) {
    log::Info("All 4 sticks completed → NEXT GAME STEP");
    return;
  }
  GameObject* copy = FruitTemplate ? Instantiate(FruitTemplate, transform()) : nullptr;
  SugerCandyObject* stick = copy ? copy->GetComponent<SugerCandyObject>() : nullptr;
  if (!stick) {
    log::Error("SugerCandyGameHandler: the stick template makes no SugerCandyObject");
    return;
  }
  spawnedSticks[static_cast<size_t>(currentStickIndex)] = stick;
  currentCandyIndex = 0;
  log::Info("Spawned Stick: " + std::to_string(currentStickIndex + 1));
}

// Works down to slot 0 by recursion, then adds for each candy half the height below, half its own
// and extraSpacing. With half heights of 0.5 and a spacing of 0.1, slot 0 lands at -5.6, slot 1 at
// -4.5 and slot 2 at -3.4. Above a slot without a candy renderer the stack starts again at
// FirstCandyY.
Vector3 SugerCandyGameHandler::CalculateLandingPosition(int slot, const SpriteRenderer* candy) const {
  SugerCandyObject* stick = CurrentStick();
  if (slot <= 0 || !stick || slot > static_cast<int>(stick->finalFruit.size())) return {0.0f, FirstCandyY, 0.0f};
  const SpriteRenderer* below = stick->finalFruit[static_cast<size_t>(slot - 1)].candyObject.get();
  if (!below) return {0.0f, FirstCandyY, 0.0f};
  // Where the candy below will rest, so that a tap during its fall stacks on its landing place.
  Vector3 at = CalculateLandingPosition(slot - 1, below);
  at.x = below->transform()->localPosition().x;
  at.z = below->transform()->localPosition().z;
  at.y += HalfHeight(below) + HalfHeight(candy) + extraSpacing;
  return at;
}

void SugerCandyGameHandler::OnNextStickButton() {
  SugerCandyObject* stick = CurrentStick();
  if (!stick) return;
  if (!CurrentStickFull()) {
    log::Info("Stick not full yet!");
    return;
  }
  if (stick->fruitSpawnPos)
    if (auto* mark = stick->fruitSpawnPos->GetComponent<SpriteRenderer>()) mark->set_enabled(false);
  stick->gameObject()->SetActive(false);
  // After the fourth stick the index stays at StickCount, so CurrentStick gives null, further
  // presses return early and AfterStickComplete is raised once.
  ++currentStickIndex;
  if (currentStickIndex < StickCount) {
    CreateCandy();
    return;
  }
  log::Info("All sticks done! Starting transition...");
  AfterStickComplete.Invoke();
}

void SugerCandyGameHandler::SetFinalStickPos() {
  for (size_t i = 0; i < finalstickparent.size() && i < spawnedSticks.size(); ++i) {
    SugerCandyObject* stick = spawnedSticks[i].get();
    Transform* place = finalstickparent[i].get();
    if (!stick || !place) continue;
    Transform* t = stick->transform();
    // The world placement is kept on reparenting, so rotation and scale are reset below; the local
    // position, set last, puts the stick at the origin of its place.
    t->SetParent(place, true);
    stick->gameObject()->SetActive(true);
    t->set_position({0, 0, 0});
    t->set_localRotation(Quat::identity());
    t->set_localScale({1, 1, 1});
    t->set_localPosition({0, 0, 0});
  }
}

void SugerCandyGameHandler::ShowFinalCandies() {
  for (auto& stick : spawnedSticks) {
    if (!stick) continue;
    for (auto& slot : stick->finalFruit) {
      if (slot.mainSprite) slot.mainSprite->gameObject()->SetActive(true);
      if (slot.candyObject) slot.candyObject->set_enabled(false);
    }
  }
}

void CandyButton::AssignSprites() {
  if (handler) handler->SetFruitSprite(image.get(), toppingIndex);
}

}  // namespace game
