/*
 * Declares the singleton that other code calls for music and effects, together with the table that
 * maps named sounds to clips. Callers can pass a clip of their own or use a named helper, which
 * finds its clip in the table.
 */
#pragma once
// Background music and sound effects on the two audio sources of the app-wide object.
#include <cstdint>
#include <vector>

#include "common/SingletonBehaviour.h"
#include "engine/audio/audio.h"

namespace game {

// The values are written out, so moving a name within the list does not change its number.
enum class CommonSound : int32_t {
  MainAppBgMusic = 0,
  PlayButtonClick = 1,
  ButtonClick = 2,
  RightFeedback = 3,
  WrongFeedback = 4,
  ItemPick = 5,
  InGameBGMusic = 6,
  Error = 7,
};

class AudioHandler : public Orbly::GameUtils::SingletonBehaviour<AudioHandler> {
 public:
  struct AudioPairs {
    // An entry whose name is left unset counts as MainAppBgMusic.
    CommonSound name = CommonSound::MainAppBgMusic;
    engine::Ref<engine::AudioClip> audioClip;
  };

  static constexpr float AUDIO_VARIATION_MULTIPLIER = 0.35f;
  // The common sound table (scene data).
  std::vector<AudioPairs> commonSounds;

  void Start() override;

  void PlaySound(engine::AudioClip* clip);
  void PlaySoundWithVariation(engine::AudioClip* clip);
  void PlaySound(engine::AudioClip* clip, float fadeInDuration);
  void StopSound();
  void StopSound(float fadeDuration);
  void PlayBgMusic();
  void PauseBgMusic();
  void ChangeBgMusic(engine::AudioClip* clip);
  void SetBgAudioVolume(float volume);
  engine::AudioClip* GetCommonAudioClip(CommonSound sound) const;
  void PlayDefaultBgMusic();
  void PlayInGameBgMusic();
  void PlayWrongSound();
  void PlayRightSound();
  void PlayButtonClickSound();
  void ButtonClickSound();
  void PlayItemTapSound();

  // Null before Start has run, or when the object lacks the source, so callers must check.
  engine::AudioSource* bgAudioSource() const { return _bgAudioSource.get(); }
  engine::AudioSource* soundsAudioSource() const { return _soundsAudioSource.get(); }

 private:
  engine::Ref<engine::AudioSource> _bgAudioSource;
  engine::Ref<engine::AudioSource> _soundsAudioSource;
};

}  // namespace game
