#pragma once
// Volume fades of audio sources on the tween library.
#include "engine/audio/audio_source.h"
#include "engine/tween/tween.h"

namespace engine::tween {
// Fades `source->volume` to `to` over `duration` (the tween's target is the source). An earlier
// fade on the same source is not killed: both run, and the newer one writes last each frame.
Tween Fade(AudioSource* source, float to, float duration);
// Moves a mixer group's volume to `toDb` decibels over `duration` (the group is the target).
Tween FadeDb(AudioMixerGroup* group, float toDb, float duration);
}  // namespace engine::tween
