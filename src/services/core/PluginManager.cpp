/*
 * Keeps one persistent object that applies the run-time settings and passes sound requests on to
 * the AudioHandler beside it. Awake elects the first instance and switches later copies off; Start
 * then looks up the handler. Until that lookup has succeeded the sound methods do nothing, so an
 * earlier request is dropped, not queued.
 */
#include "services/core/PluginManager.h"

#include "services/core/Log.h"
#include "engine/input/input.h"

namespace game {

void PluginManager::Awake() {
  if (instance_) {
    // The copy's audio handler must not start either.
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  // The root is marked, not just this object, so the parents it hangs from stay with it across
  // scene loads.
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
  engine::Application::set_backgroundLoadingPriority(engine::Application::ThreadPriority::High);
  engine::Application::set_targetFrameRate(300);
  engine::Input::set_multiTouchEnabled(false);
  engine::Application::set_sleepTimeout(engine::Application::NeverSleep);
  Log::ToConsole(
      "App configuration\nBackground thread priority: HIGH\nTarget frame rate: MAX\nMultitouch enabled: FALSE\n"
      "Sleep mode: NEVER SLEEP",
      false);
}

void PluginManager::Start() { _audioHandler = GetComponent<AudioHandler>(); }

void PluginManager::OnDestroy() {
  // A rejected copy is destroyed too; without this comparison it would clear the pointer to the
  // live instance.
  if (instance_.get() == this) instance_ = nullptr;
}

// The same handler maps the enum value to a clip and plays it, so one null test covers both steps.
void PluginManager::PlaySound(CommonSound sound) {
  if (AudioHandler* a = Audio()) a->PlaySound(a->GetCommonAudioClip(sound));
}
void PluginManager::PlaySound(engine::AudioClip* clip) {
  if (AudioHandler* a = Audio()) a->PlaySound(clip);
}
void PluginManager::PlaySound(engine::AudioClip* clip, float fadeInDuration) {
  if (AudioHandler* a = Audio()) a->PlaySound(clip, fadeInDuration);
}
void PluginManager::PlaySoundWithVariation(engine::AudioClip* clip) {
  if (AudioHandler* a = Audio()) a->PlaySoundWithVariation(clip);
}
void PluginManager::StopSound() {
  if (AudioHandler* a = Audio()) a->StopSound();
}
void PluginManager::StopSound(float fadeDuration) {
  if (AudioHandler* a = Audio()) a->StopSound(fadeDuration);
}
void PluginManager::PlayBgSound() {
  if (AudioHandler* a = Audio()) a->PlayBgMusic();
}
void PluginManager::PauseBgMusic() {
  if (AudioHandler* a = Audio()) a->PauseBgMusic();
}
void PluginManager::PlayDefaultBgMusic() {
  if (AudioHandler* a = Audio()) a->PlayDefaultBgMusic();
}
void PluginManager::ChangeBgSound(engine::AudioClip* clip) {
  if (AudioHandler* a = Audio()) a->ChangeBgMusic(clip);
}
void PluginManager::SetBgAudioVolume(float volume) {
  if (AudioHandler* a = Audio()) a->SetBgAudioVolume(volume);
}

}  // namespace game
