/*
 * Builds a button for each body part and changes the outfit of a part when given its ID. The ID
 * links the two steps: Initialize stores it as the button's tag, and OnTapSpriteChange looks the
 * part up by it. The character controller at the end works apart from this and deals with animator
 * states.
 */
#include "templates/tap_dress_up/TapAndDressUpGameHandler.h"

#include "common/extensions/AnimatorExtensions.h"
#include "engine/core/log.h"
#include "engine/tween/tween_animation.h"
#include "minigame/screenshots/ScreenShotManager.h"
#include "minigame/touch/Tappable.h"

namespace game::MavoBase::GameTemplates::TapDressUpGame::Scripts {

using namespace engine;

void TapAndDressUpGameHandler::Initialize() {
  // Logged once here; the loop then skips every part, so no buttons are made.
  if (!tappableButtonTemplate) log::Error("Add tappable Button Reference in the inspector");
  for (const BodyPartCollection& part : customizableBodyParts) {
    if (!tappableButtonTemplate) continue;
    GameObject* button = Instantiate(tappableButtonTemplate, ButtonPanelParent.get());
    if (!button) continue;
    button->set_name("Tappable_" + part.ID);
    if (button->transform()->childCount() > 0)
      if (auto* icon = button->transform()->GetChild(0)->GetComponent<SpriteRenderer>()) icon->set_sprite(part.bodyPartIcon);
    if (auto* tappable = button->GetComponent<GameUtils::Scripts::Tappable>()) tappable->tagToCompare = part.ID;
    _buttons.emplace_back(button);
  }
}

void TapAndDressUpGameHandler::OnTapSpriteChange(const std::string& id) {
  const BodyPartCollection* part = nullptr;
  // The first part with the ID wins, so a later duplicate would never be dressed.
  for (const BodyPartCollection& c : customizableBodyParts)
    if (c.ID == id) {
      part = &c;
      break;
    }
  if (!part) return;
  // Also keeps the modulo below from dividing by zero.
  if (part->customizableSprites.empty()) {
    log::Warning("TapAndDressUpGameHandler: the part " + id + " has no outfits to change to");
    return;
  }
  const size_t count = part->customizableSprites.size();
  // The counter wraps by this part's own number of outfits: at 5, a part with 3 outfits gets index
  // 2 and a part with 2 gets index 1.
  const CustomizableSprites& outfit = part->customizableSprites[static_cast<size_t>(_currentIndex) % count];
  // An outfit without sprites is an unset entry: the part keeps what it wears.
  if (!outfit.spriteSet.empty())
    for (const IndividualParts& piece : part->bodyParts)
      for (size_t k = 0; k < piece.bodyPart.size(); ++k) {
        // Sprite indices start at 0 again for each piece. Too few sprites end this piece with its
        // remaining renderers unchanged, and the next piece is still dressed; surplus sprites are
        // ignored.
        if (k >= outfit.spriteSet.size()) {
          log::Warning("TapAndDressUpGameHandler: an outfit of " + id + " has fewer sprites than the part has renderers");
          break;
        }
        if (SpriteRenderer* r = piece.bodyPart[k].get()) r->set_sprite(outfit.spriteSet[k]);
      }
  // An unset outfit still advances the counter and raises the event, so the next tap moves past
  // it. An unknown ID or a part without outfits has returned earlier and does neither.
  ++_currentIndex;
  onPointerDown.Invoke();
}

void TapAndDressUpGameHandler::OnGameComplete() {
  if (Transform* panel = ButtonPanelParent.get())
    if (auto* anim = panel->GetComponent<TweenAnimation>()) anim->Play();
  if (ParticleSystem* sparkle = itemSparkle.get()) {
    // The sparkle's object may be switched off until the end, so it is activated before it plays.
    sparkle->gameObject()->SetActive(true);
    sparkle->Play();
  }
}

void TapAndDressUpGameHandler::TakeScreenShot() {
  if (auto* shots = GameUtils::Scripts::ScreenShotManager::Instance())
    shots->TakeScreenshotAndSave(true);
  else
    log::Warning("TapAndDressUpGameHandler: no screenshot manager in the scene; no picture taken");
}

void DressUpCharacterController::Start() { _anim = gameObject()->GetComponentInChildren<Animator>(); }

void DressUpCharacterController::PlayAnimation(const std::string& animId) {
  Animator* anim = _anim.get();
  if (!anim || Library::Extensions::AnimatorExtensions::IsPlaying(anim, animId, 0)) return;
  anim->Play(animId, 0);
}

}  // namespace game::MavoBase::GameTemplates::TapDressUpGame::Scripts
