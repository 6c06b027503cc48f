/*
 * Passes sound requests on to the PluginManager and drops them when there is none. CanPlaySound
 * holds back only the three methods that start a sound; stops and background changes go through
 * regardless, so a muted handler can still silence what is playing.
 */
#include "minigame/MiniGameAudioHandler.h"

#include "services/core/PluginManager.h"

namespace game::MavoBase::Core::Scripts {

void MiniGameAudioHandler::PlaySound(engine::AudioClip* clip) {
  if (auto* p = PluginManager::Instance(); p && CanPlaySound) p->PlaySound(clip);
}
void MiniGameAudioHandler::PlaySoundWithVariation(engine::AudioClip* clip) {
  if (auto* p = PluginManager::Instance(); p && CanPlaySound) p->PlaySoundWithVariation(clip);
}
void MiniGameAudioHandler::PlaySoundWithFading(engine::AudioClip* clip, float fadeInDuration) {
  if (auto* p = PluginManager::Instance(); p && CanPlaySound) p->PlaySound(clip, fadeInDuration);
}
void MiniGameAudioHandler::StopSound() {
  if (auto* p = PluginManager::Instance()) p->StopSound();
}
void MiniGameAudioHandler::StopSoundWithFading(float fadeDuration) {
  if (auto* p = PluginManager::Instance()) p->StopSound(fadeDuration);
}
void MiniGameAudioHandler::PlayBgSound(engine::AudioClip* clip) {
  if (auto* p = PluginManager::Instance()) p->ChangeBgSound(clip);
}

// Works through the handlers it finds, so with none present nothing is stopped.
void MiniGameAudioHandler::StopAll() {
  for (auto* h : engine::FindObjectsOfType<MiniGameAudioHandler>()) h->StopSound();
}

}  // namespace game::MavoBase::Core::Scripts
