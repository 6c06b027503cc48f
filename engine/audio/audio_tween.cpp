#include "engine/audio/audio_tween.h"

namespace engine::tween {
Tween Fade(AudioSource* source, float to, float duration) {
  // The tween calls these only while the source lives.
  return To<float>(source, [source] { return source->volume; }, [source](float v) { source->volume = v; }, to, duration);
}
}  // namespace engine::tween

namespace engine::tween {
Tween FadeDb(AudioMixerGroup* group, float toDb, float duration) {
  return To<float>(group, [group] { return group->volumeDb(); }, [group](float v) { group->set_volumeDb(v); }, toDb,
                   duration);
}
}  // namespace engine::tween
