/*
 * Plays the shared feedback sounds through the audio handler, dropping a repeat of the same sound
 * within one frame while different sounds may still play together.
 */
#include "templates/helpers/FeedbackSounds.h"

#include <cstdint>

#include "services/audio/AudioHandler.h"
#include "engine/core/time.h"

namespace game::MavoBase::GameTemplates::UtilityScripts::FeedbackSounds {

namespace {
void Once(CommonSound sound) {
  // Starting at -1 lets a sound asked for on frame 0 be heard.
  static int64_t lastFrame[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int64_t& last = lastFrame[static_cast<int>(sound) & 7];
  const int64_t frame = engine::Time::frameCount();
  if (last == frame) return;
  last = frame;
  if (auto* audio = AudioHandler::Instance()) audio->PlaySound(audio->GetCommonAudioClip(sound));
}
}  // namespace

void Right() { Once(CommonSound::RightFeedback); }
void Wrong() { Once(CommonSound::WrongFeedback); }
void Pick() { Once(CommonSound::ItemPick); }

}  // namespace game::MavoBase::GameTemplates::UtilityScripts::FeedbackSounds
