#include <gtest/gtest.h>

#include "minigame/audio_player/AudioPlayer.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::DarazerIzod::AudioPlayer;

namespace {

// One second of quiet sound.
engine::AudioClip* Clip(const char* name) { return engine::AudioClip::Create(name, std::vector<int16_t>(44100, 100), 1, 44100); }

TEST(KeyedSoundPlayer, PlaysByIdLoopsAndStopsAndAnUnknownIdPlaysNothing) {
  test::Harness h;
  auto* go = GameObject::Create("Player");
  auto* source = go->AddComponent<AudioSource>();
  source->playOnAwake = false;
  auto* player = go->AddComponent<AudioPlayer>();
  player->_audioSource = source;
  player->_audioClips = {{"sizzle", Clip("sizzle")}, {"ding", Clip("ding")}, {"ding", Clip("second ding")}};
  h.Step();

  player->PlaySoundOnce("nothing");
  EXPECT_FALSE(source->isPlaying());

  player->PlaySoundOnce("ding");
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(source->clip);  // a one-shot leaves the source's own clip alone
  player->StopSound();

  player->PlaySoundLoop("ding");
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(source->clip->name(), "ding");  // the first entry with the id
  EXPECT_TRUE(source->loop);
  h.Advance(1.5);
  EXPECT_TRUE(source->isPlaying());  // looped past the clip's end

  player->StopSound();
  EXPECT_FALSE(source->loop);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
