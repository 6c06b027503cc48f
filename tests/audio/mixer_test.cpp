// Mixer groups: gains in decibels down the group tree reaching the device, exposed volumes,
// fades in dB, and the app's own groups.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_fixture.h"
#include "engine/audio/audio_tween.h"

using namespace engine;
using audio_test::AudioTest;

namespace {

// A step of 20 dB is a factor of ten, so -20 dB gives 0.1. The floor of -80 dB counts as silence
// and gives 0 instead of 0.0001.
TEST(MixerLevels, DecibelsTurnIntoGainsAndBack) {
  struct Case {
    float db, gain;
  } cases[] = {{0, 1}, {-20, 0.1f}, {20, 10}, {-6.0206f, 0.5f}, {-80, 0}, {-120, 0}};
  for (const auto& c : cases) EXPECT_NEAR(AudioMixerGroup::DbToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
  EXPECT_NEAR(AudioMixerGroup::GainToDb(0.5f), -6.0206f, 1e-3f);
  EXPECT_EQ(AudioMixerGroup::GainToDb(0), AudioMixerGroup::kMinDb);
  auto mixer = AudioMixer::Create("Test");
  AudioMixerGroup* g = mixer->AddGroup("Loud");
  // The setter holds the level between -80 and 20 dB, so 35 becomes 20, and it turns NaN into 0
  // dB.
  for (auto [in, held] : {std::pair{35.0f, 20.0f}, {-200.0f, -80.0f}, {std::nanf(""), 0.0f}}) {
    g->set_volumeDb(in);
    EXPECT_EQ(g->volumeDb(), held);
  }
}

// Follows the gain of one voice through the tree Master/Music/Drums while levels, mute and the
// mixer itself change.
TEST_F(AudioTest, ASourceIsHeardThroughItsGroupAndEveryGroupAboveIt) {
  auto mixer = AudioMixer::Create("Kitchen");
  AudioMixerGroup* music = mixer->AddGroup("Music");
  AudioMixerGroup* drums = mixer->AddGroup("Drums", music);
  AudioSource* src = Source("Band", Clip("beat", 10));
  src->volume = 0.5f;
  src->outputAudioMixerGroup = drums;
  src->Play();
  h->Step();
  // The tests step a frame between a change and this reading. With at(0) a missing voice throws
  // instead of reading past the end.
  auto gain = [&] { return device().voices().at(0).params.gain; };
  EXPECT_NEAR(gain(), 0.5f, 1e-5f) << "0 dB all the way up";
  music->set_volumeDb(-6.0206f);
  mixer->master()->set_volumeDb(-20);
  h->Step();
  // Source 0.5, Music 0.5, master 0.1 and Drums at 0 dB, a factor of 1: the product is 0.025.
  EXPECT_NEAR(gain(), 0.5f * 0.5f * 0.1f, 1e-5f);
  mixer->master()->mute = true;
  h->Step();
  EXPECT_EQ(gain(), 0) << "a muted parent silences its children";
  mixer->master()->mute = false;
  drums->set_volumeDb(-80);
  h->Step();
  EXPECT_EQ(gain(), 0);
  EXPECT_TRUE(src->isPlaying()) << "silenced, still playing";
  drums->set_volumeDb(0);
  // The source still has drums as its output when the groups go with their mixer. Its own volume
  // of 0.5 is then all that counts, although the master stood at -20 dB.
  mixer.reset();
  h->Step();
  EXPECT_NEAR(gain(), 0.5f, 1e-5f) << "a group that is gone no longer counts";
}

TEST_F(AudioTest, ExposedVolumesAndDecibelFadesDriveTheAppGroups) {
  AudioMixer* app = AudioMixer::App();
  EXPECT_EQ(AudioMixer::Music()->path(), "Master/Music");
  EXPECT_EQ(AudioMixer::Effects()->parent(), app->master());
  AudioSource* fx = Source("Fx", Clip("ding", 10));
  fx->outputAudioMixerGroup = AudioMixer::Effects();
  fx->Play();
  EXPECT_TRUE(app->SetFloat("EffectsVolume", -20));
  float db = 0;
  EXPECT_TRUE(app->GetFloat("EffectsVolume", db));
  EXPECT_EQ(db, -20);
  h->Step();
  EXPECT_NEAR(device().voices().at(0).params.gain, 0.1f, 1e-5f);
  // An unknown name makes both calls return false, and the log names the parameter that was asked
  // for.
  EXPECT_FALSE(app->SetFloat("SpeechVolume", -3));
  EXPECT_TRUE(h->LogContains("no exposed parameter \"SpeechVolume\""));
  EXPECT_FALSE(app->GetFloat("SpeechVolume", db));

  bool done = false;
  // The fade starts from the -20 dB set above and is linear in decibels, not in gain: halfway to
  // -80 is -50 dB, a gain of about 0.003.
  tween::FadeDb(AudioMixer::Effects(), -80, 1).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  h->Step(10);
  EXPECT_NEAR(AudioMixer::Effects()->volumeDb(), -50, 1e-3f);
  EXPECT_NEAR(device().voices().at(0).params.gain, AudioMixerGroup::DbToGain(-50), 1e-6f);
  h->Step(10);
  EXPECT_TRUE(done);
  EXPECT_EQ(device().voices().at(0).params.gain, 0);
}

// A query is compared with the last names of a group's path: "Music" finds Master/Music and
// Master/BgMusic/Music, but "usic" would cut a name in two.
TEST(MixerGroups, AreFoundByTheEndOfTheirPathOnWholeNames) {
  auto mixer = AudioMixer::Create("Find");
  AudioMixerGroup* music = mixer->AddGroup("Music");
  AudioMixerGroup* bg = mixer->AddGroup("BgMusic");
  AudioMixerGroup* inner = mixer->AddGroup("Music", bg);
  EXPECT_EQ(mixer->FindMatchingGroups("Music"), (std::vector<AudioMixerGroup*>{music, inner}));
  EXPECT_EQ(mixer->FindMatchingGroups("Master/Music"), (std::vector<AudioMixerGroup*>{music}));
  EXPECT_EQ(mixer->FindMatchingGroups("BgMusic/Music"), (std::vector<AudioMixerGroup*>{inner}));
  EXPECT_TRUE(mixer->FindMatchingGroups("usic").empty());
  // The four are the master and the three groups added above.
  EXPECT_EQ(mixer->FindMatchingGroups("").size(), 4u);
  auto other = AudioMixer::Create("Other");
  // The group lands under its own mixer's master, so the two trees stay apart.
  EXPECT_EQ(mixer->AddGroup("Stray", other->master())->parent(), mixer->master()) << "a parent of another mixer";
}

}  // namespace
