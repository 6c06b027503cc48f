/*
 * Polls for contact between this object's box and the vehicle's, and answers the first touch once.
 * Init supplies the vehicle's side of the test, so no touch can be found before it has run. Update
 * does the polling and hands over to Interact, whose branch follows _isPickable; _processed then
 * shuts Update off for good.
 */
#include "templates/driving_two_lanes/InteractableObject.h"

#include "services/audio/AudioHandler.h"
#include "templates/driving_two_lanes/DTLManager.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes {

using namespace engine;
using GameUtils::Scripts::SpriteRendererGroup;

void InteractableObject::Init(DTLManager* manager, BoxCollider2D* interactionCollider,
                              SpriteRendererGroup* spriteRendererGroup, bool isPickable) {
  _manager = manager;
  _vehicleInteractionCol = interactionCollider;
  _spriteRendererGroup = spriteRendererGroup;
  _isPickable = isPickable;
  // The flags are taken here once, so a sound or particle assigned after Init is not played.
  _playPickSound = static_cast<bool>(_pickUpSound);
  _playHitSound = static_cast<bool>(_hitSound);
  _playPickParticle = static_cast<bool>(_pickUpParticle);
  _playHitParticle = static_cast<bool>(_hitParticle);
}

void InteractableObject::Update() {
  if (_processed) return;
  BoxCollider2D* own = _selfInteractionCol.get();
  BoxCollider2D* vehicle = _vehicleInteractionCol.get();
  // A missing box leaves _processed false, so the test is simply tried again on the next frame.
  if (!own || !vehicle || !own->IsTouching(vehicle)) return;
  Interact();
}

void InteractableObject::Interact() {
  AudioHandler* audio = AudioHandler::Instance();
  if (_isPickable) {
    if (_playPickSound && audio) audio->PlaySound(_pickUpSound.get());
    if (_playPickParticle)
      if (ParticleSystem* p = _pickUpParticle.get()) p->Play();
  } else {
    if (_playHitSound && audio) audio->PlaySound(_hitSound.get());
    if (_playHitParticle)
      if (ParticleSystem* p = _hitParticle.get()) p->Play();
    if (SpriteRendererGroup* group = _spriteRendererGroup.get()) {
      // The callbacks run up to 0.3 seconds later, so they hold a Ref and test it before each use.
      Ref<SpriteRendererGroup> g = group;
      auto paint = [g](Color c) {
        return [g, c] {
          if (g) g->set_Color(c);
        };
      };
      const Color red(1, 0, 0, 1), white(1, 1, 1, 1);
      // Red at once, white at 0.1 s, red at 0.2 s and white at 0.3 s. The blink ends on white
      // whatever colour the group had before.
      paint(red)();
      tween::NewSequence()
          .AppendInterval(BlinkSeconds)
          .AppendCallback(paint(white))
          .AppendInterval(BlinkSeconds)
          .AppendCallback(paint(red))
          .AppendInterval(BlinkSeconds)
          .AppendCallback(paint(white));
    }
  }
  if (GameObject* graphics = _graphics.get()) graphics->SetActive(false);
  if (DTLManager* manager = _manager.get()) {
    if (_isPickable)
      manager->OnPickObject.Invoke();
    else
      manager->OnHitObject.Invoke();
  }
  // Set last, so a listener of either event still reads Processed() as false.
  _processed = true;
}

}  // namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes
