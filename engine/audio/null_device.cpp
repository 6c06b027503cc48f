/*
 * Stands in for a real output by recording starts and keeping each voice's latest parameters and
 * pause state, without producing sound. Entries in played_ stay after Stop, while voices_ holds
 * only current voices; calls with an unknown id do nothing.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

namespace engine {

AudioDevice::Voice NullAudioDevice::Start(const AudioVoiceStart& s) {
  std::string clip = s.clip ? s.clip->name() : std::string();
  // Copies the name here because the next push moves it away.
  played_.push_back({clip, s.source, s.volume, s.params.pitch, s.oneShot, s.params.loop, s.time});
  Voice id = next_++;
  voices_.push_back({id, std::move(clip), s.params, s.paused});
  return id;
}

NullAudioDevice::VoiceState* NullAudioDevice::Find(Voice v) {
  for (auto& x : voices_)
    if (x.id == v) return &x;
  return nullptr;
}

void NullAudioDevice::Set(Voice v, const AudioVoiceParams& params) {
  if (auto* x = Find(v)) x->params = params;
}

void NullAudioDevice::Pause(Voice v) {
  if (auto* x = Find(v)) x->paused = true;
}

void NullAudioDevice::Resume(Voice v) {
  if (auto* x = Find(v)) x->paused = false;
}

void NullAudioDevice::Stop(Voice v) {
  std::erase_if(voices_, [v](const VoiceState& x) { return x.id == v; });
}

}  // namespace engine
