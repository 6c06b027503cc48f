#pragma once
// The ear of the scene, and the global audio switches. While listener components exist but
// none of them is enabled (and active), nothing is heard; without any listener, sound plays.
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  AudioListener();
  ~AudioListener() override;

  // Holds every sound of the run (positions freeze; isPlaying stays as it was).
  static bool pause();
  static void set_pause(bool paused);
  // Master volume, 0..1.
  static float volume();
  static void set_volume(float v);
};

}  // namespace engine
