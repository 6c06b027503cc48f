#pragma once
// Plays clips of its own list by a text id, for scene events ("PlaySoundOnce('sizzle')").
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace game::DarazerIzod {

class AudioPlayer : public engine::Behaviour {
 public:
  // One entry of the list.
  struct AudioClip {
    std::string ID;
    engine::Ref<engine::AudioClip> Clip;
  };

  std::vector<AudioClip> _audioClips;
  engine::Ref<engine::AudioSource> _audioSource;

  // Once, over whatever the source plays; an unknown id plays nothing.
  void PlaySoundOnce(std::string_view id);
  // As the source's looping clip.
  void PlaySoundLoop(std::string_view id);
  void StopSound();

 private:
  engine::AudioClip* Find(std::string_view id) const;
};

}  // namespace game::DarazerIzod
