#pragma once
// Plays clips on its object. Several sources may share an object (music and effects).
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  Ref<AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; below 0 counts as 0, above 3 as 3
  bool mute = false;    // plays on silently
  bool playOnAwake = true;  // plays `clip` whenever the source is enabled
  // The mixer group it plays through (none: straight out).
  Ref<AudioMixerGroup> outputAudioMixerGroup;

  // Plays `clip` from its start (again, when it was playing). One-shots go on. Refused with a
  // log line while the source is disabled or its object inactive.
  void Play();
  // Holds every sound of this source where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Plays `clip` once over whatever else plays, at volume × volumeScale; never loops.
  void PlayOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale = 1.0f);

  // True while the clip or a one-shot plays (not while held by Pause).
  bool isPlaying() const;
  // Seconds into the clip (0 when it does not play).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
