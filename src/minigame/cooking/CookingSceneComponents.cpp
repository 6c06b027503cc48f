/*
 * Independent behaviours that react to engine callbacks: physics contacts, start, late update and
 * enabling. They share no state with each other; the audio one works with AudioHandler and the
 * stored sound and music settings, the rest act on their own fields or on the object they touch.
 */
#include "minigame/cooking/CookingSceneComponents.h"

#include "minigame/touch/Draggable.h"
#include "services/core/PlayerPrefsHandler.h"
#include "services/audio/AudioHandler.h"

namespace game {

void BlockInteraction::OnTriggerEnter2D(engine::Collider2D* other) {
  engine::GameObject* go = other ? other->gameObject() : nullptr;
  if (go && go->GetComponent<MavoBase::GameUtils::Scripts::Draggable>()) go->SetActive(false);
}

void BlockInteraction::OnTriggerExit2D(engine::Collider2D* other) {
  engine::GameObject* go = other ? other->gameObject() : nullptr;
  if (!go || !go->GetComponent<MavoBase::GameUtils::Scripts::Draggable>()) return;
  // Hiding the object ends its contact too; that exit must not show it again at once, or it
  // would blink on and off every physics step.
  if (!go->activeSelf()) return;
  go->SetActive(true);
}

void AudioSourceMuter::Start() {
  bool soundsOn = PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus);
  bool musicOn = PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus);
  _audioSource = GetComponent<engine::AudioSource>();
  // The setting is read only here; a silenced source goes on playing at zero volume.
  if (_audioSource && !(_isSfx ? soundsOn : musicOn)) _audioSource->volume = 0.0f;
  PlayCustomBGMusic();
}

void AudioSourceMuter::PlayCustomBGMusic() {
  if (_isSfx || !_audioSource) return;
  if (auto* audio = AudioHandler::Instance()) {
    // The handler gets the scene's clip and is paused at once, because the scene's own source does
    // the playing.
    audio->ChangeBgMusic(_audioSource->clip.get());
    audio->PauseBgMusic();
  }
  _audioSource->Play();
}

void AudioSourceMuter::PlayDefaultBGMusic() {
  if (auto* audio = AudioHandler::Instance()) audio->PlayDefaultBgMusic();
}

void CookingDecorationHandler::Start() { OnSetupEvent.Invoke(); }

void CookingDecorationHandler::EnableObject(engine::GameObject* object) {
  // Null, or an object that is not in the list, hides all of them.
  for (auto& o : _allObjects)
    if (o) o->SetActive(o.get() == object);
}

void FollowObject::Awake() {
  // The offset points from this object to the target, hence the subtraction in LateUpdate: with
  // the target at x 5 and this object at 3 it is 2, and a target moved to 9 puts this object at 7.
  // An offset set by hand needs the same sign.
  if (CalculateOffsetDuringRuntime && ObjectToFollow)
    FollowOffset = ObjectToFollow->position() - transform()->position();
}

void FollowObject::LateUpdate() {
  if (ObjectToFollow) transform()->set_position(ObjectToFollow->position() - FollowOffset);
}

void StickerOnEnable::OnEnable() { OnEnableEvent.Invoke(); }
void StickerOnEnable::OnDisable() { OnDisableEvent.Invoke(); }

}  // namespace game
