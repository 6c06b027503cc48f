/*
 * Registers listeners with AudioSystem and forwards the global pause and volume to it. The getters
 * only look the system up and fall back to not paused and full volume, while the setters create it
 * if needed.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

namespace engine {

AudioListener::AudioListener() { AudioSystem::Get().AddListener(this); }

AudioListener::~AudioListener() {
  if (Runtime::Current())
    if (AudioSystem* sys = AudioSystem::Find()) sys->RemoveListener(this);
}

bool AudioListener::pause() {
  AudioSystem* sys = AudioSystem::Find();
  return sys && sys->paused();
}

void AudioListener::set_pause(bool paused) { AudioSystem::Get().SetPaused(paused); }

float AudioListener::volume() {
  AudioSystem* sys = AudioSystem::Find();
  return sys ? sys->volume() : 1.0f;
}

void AudioListener::set_volume(float v) { AudioSystem::Get().SetVolume(v); }

}  // namespace engine
