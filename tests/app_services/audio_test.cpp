/*
 * Exercises the app's sound object on a null audio device, which records what would have been
 * played. The fixture puts two audio sources, the plugin manager and the audio handler on one game
 * object and steps a frame before a test begins. Tests then call the plugin or the handler and
 * read the result from the sources, the device's play records or its voices. The stored music and
 * sounds switches are shared state that decides which calls are heard. The screen size test at the
 * end needs none of this.
 */
#include <gtest/gtest.h>

#include "services/core/PlayerPrefsHandler.h"
#include "services/core/PluginManager.h"
#include "services/core/SetupResolution.h"
#include "engine/input/input.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::AudioHandler;
using game::CommonSound;
using game::PluginManager;
using game::PrefsAttribute;

namespace {
// Makes a mono clip of one constant sample value; what the tests use is its name and length. The
// default of 0.5 s at 22050 samples a second gives 11025 samples.
AudioClip* Tone(const char* name, float seconds = 0.5f) {
  return AudioClip::Create(name, std::vector<int16_t>(static_cast<size_t>(22050 * seconds), 1000), 1, 22050);
}

class AudioHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Played() and the voice checks read the null device, so it has to be the chosen one before a
    // sound starts.
    AudioSystem::SetPreferredDevice(AudioDeviceKind::Null);
    auto* go = GameObject::Create("PluginManager");
    {
      BuildScope scope;
      // The order of the two sources matters: the handler takes the first as its music source and
      // the second for effects, as the first test checks.
      music = go->AddComponent<AudioSource>();
      music->playOnAwake = false;
      fx = go->AddComponent<AudioSource>();
      fx->playOnAwake = false;
      plugin = go->AddComponent<PluginManager>();
      audio = go->AddComponent<AudioHandler>();
      // Just these two sounds have a clip. CommonSound::Error is left out, and a test below relies
      // on that.
      audio->commonSounds = {{CommonSound::MainAppBgMusic, Tone("menu", 3)}, {CommonSound::ButtonClick, Tone("click")}};
    }
    // The handler picks up its sources and the app settings are applied during this frame, so a
    // test that skipped it would find them unset.
    h.Step();
  }
  const std::vector<AudioPlayRecord>& Played() { return AudioSystem::Get().nullDevice()->played(); }
  test::Harness h;
  AudioSource *music = nullptr, *fx = nullptr;
  PluginManager* plugin = nullptr;
  AudioHandler* audio = nullptr;
};
}  // namespace

TEST_F(AudioHandlerTest, StartTakesTheTwoSourcesAndAppliesTheAppSettings) {
  EXPECT_EQ(audio->bgAudioSource(), music);
  EXPECT_EQ(audio->soundsAudioSource(), fx);
  EXPECT_FLOAT_EQ(music->volume, 0.85f);
  EXPECT_EQ(Application::targetFrameRate(), 300);
  EXPECT_FALSE(Input::multiTouchEnabled());
  EXPECT_EQ(Application::sleepTimeout(), Application::NeverSleep);
  EXPECT_TRUE(h.LogContains("App configuration\nBackground thread priority: HIGH"));
  EXPECT_EQ(PluginManager::Instance(), plugin);
  EXPECT_EQ(AudioHandler::Instance(), audio);
}

TEST_F(AudioHandlerTest, TheSoundsSwitchGatesEffectsButNotMusic) {
  // The sounds switch is tried by two routes, through the plugin and on the handler directly, and
  // neither may reach the device.
  game::PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, false);
  plugin->PlaySound(CommonSound::ButtonClick);
  audio->PlaySoundWithVariation(audio->GetCommonAudioClip(CommonSound::ButtonClick));
  EXPECT_TRUE(Played().empty());
  // PlayBgMusic plays whatever clip the source already holds, so the test sets one first.
  music->clip = audio->GetCommonAudioClip(CommonSound::MainAppBgMusic);
  audio->PlayBgMusic();
  EXPECT_TRUE(music->isPlaying()) << "no switch test for PlayBgMusic";

  game::PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, true);
  plugin->PlaySound(CommonSound::ButtonClick);
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ(Played().back().clip, "click");
  EXPECT_TRUE(Played().back().oneShot);
  plugin->PlaySound(CommonSound::Error);  // no table entry: nothing
  EXPECT_EQ(Played().back().clip, "click");
}

TEST_F(AudioHandlerTest, TheSourcesPlayThroughTheAppGroupsAndTheSwitchesStillGateThem) {
  EXPECT_EQ(music->outputAudioMixerGroup.get(), AudioMixer::Music());
  EXPECT_EQ(fx->outputAudioMixerGroup.get(), AudioMixer::Effects());
  music->clip = audio->GetCommonAudioClip(CommonSound::MainAppBgMusic);
  audio->PlayBgMusic();
  plugin->PlaySound(CommonSound::ButtonClick);
  // A level of -20 dB is a factor of 10^(-20/20) = 0.1, so the click at volume 1 ends at gain 0.1.
  // The music group is untouched and keeps its source volume of 0.85.
  AudioMixer::Effects()->set_volumeDb(-20);
  h.Step();
  auto& voices = AudioSystem::Get().nullDevice()->voices();
  // The music was started first, so it is voice 0 and the click is voice 1.
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_NEAR(voices[0].params.gain, 0.85f, 1e-5f) << "music at 0 dB";
  EXPECT_NEAR(voices[1].params.gain, 0.1f, 1e-5f) << "the click through the quieter effects group";
  game::PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, false);
  // A click is already on record by now, so the test compares counts where an emptiness check
  // would fail.
  size_t before = Played().size();
  plugin->PlaySound(CommonSound::ButtonClick);
  EXPECT_EQ(Played().size(), before) << "the sounds switch still gates effects";
  game::PlayerPrefsHandler::SetPrefValue(PrefsAttribute::MusicStatus, false);
  audio->ChangeBgMusic(audio->GetCommonAudioClip(CommonSound::ButtonClick));
  EXPECT_FALSE(music->isPlaying()) << "and the music switch music";
}

TEST_F(AudioHandlerTest, MusicSwitchOffLeavesTheNewClipOnThePausedSource) {
  game::PlayerPrefsHandler::SetPrefValue(PrefsAttribute::MusicStatus, false);
  // With the music switch off, the default music is still put on the source but not started.
  // PlayBgSound then starts that clip without asking the switch.
  plugin->PlayDefaultBgMusic();
  EXPECT_EQ(music->clip.get(), audio->GetCommonAudioClip(CommonSound::MainAppBgMusic));
  EXPECT_FALSE(music->isPlaying());
  plugin->PlayBgSound();
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioHandlerTest, VariationStaysInRange) {
  AudioClip* click = audio->GetCommonAudioClip(CommonSound::ButtonClick);
  // Volume and pitch are random on each call, so many draws are checked against the limits: 0.65
  // to 1 for volume, and 1 plus or minus 0.35 for pitch.
  for (int i = 0; i < 200; ++i) {
    audio->PlaySoundWithVariation(click);
    EXPECT_GE(fx->volume, 0.65f);
    EXPECT_LE(fx->volume, 1.0f);
    EXPECT_GE(fx->pitch, 0.65f);
    EXPECT_LE(fx->pitch, 1.35f);
  }
  // A plain effect has to put both values back, or it would sound with the last variation drawn.
  audio->PlaySound(click);
  EXPECT_FLOAT_EQ(fx->pitch, 1.0f);
  EXPECT_FLOAT_EQ(fx->volume, 1.0f);
}

TEST_F(AudioHandlerTest, AStopFadeStillStopsAnEffectStartedRightAfterIt) {
  // Three seconds long, so the clip cannot run out during the 0.7 s this test advances; if the
  // source stops, the fade stopped it.
  AudioClip* longClick = Tone("long", 3);
  audio->PlaySound(longClick);
  audio->StopSound(0.5f);
  audio->PlaySound(longClick);
  EXPECT_FLOAT_EQ(fx->volume, 1.0f) << "the new effect starts at full volume";
  // 0.3 s is inside the 0.5 s fade, and the further 0.4 s brings the total to 0.7 s, past its end.
  h.Advance(0.3);
  EXPECT_LT(fx->volume, 1.0f);
  EXPECT_TRUE(fx->isPlaying());
  h.Advance(0.4);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FLOAT_EQ(fx->volume, 1.0f) << "set back after the fade";
}

TEST_F(AudioHandlerTest, FadesOfMusicVolumeAndFadeIn) {
  audio->SetBgAudioVolume(0.2f);
  h.Advance(0.6);
  EXPECT_NEAR(music->volume, 0.2f, 1e-4);
  audio->PlaySound(audio->GetCommonAudioClip(CommonSound::ButtonClick), 0.25f);
  EXPECT_FLOAT_EQ(fx->volume, 0.0f);
  h.Advance(0.3);
  EXPECT_NEAR(fx->volume, 1.0f, 1e-4);
}

TEST_F(AudioHandlerTest, ASecondAppObjectDestroysItselfAndTheFirstKeepsPlaying) {
  plugin->PlayDefaultBgMusic();
  auto* dup = GameObject::Create("PluginManager2");
  dup->AddComponent<PluginManager>();
  // The Ref turns false once the object is destroyed; the raw pointer dup would still look valid
  // and must not be used after the step.
  Ref<GameObject> dupRef(dup);
  h.Step();
  EXPECT_FALSE(dupRef);
  EXPECT_EQ(PluginManager::Instance(), plugin);
  EXPECT_TRUE(music->isPlaying());
}

TEST(SetupResolution, CapsTheHeightAt1024) {
  // 2048 is twice the cap, so both sides are halved and the shape is kept. In the next case the
  // width of 1280 is over 1024, but the height of 720 is not, so nothing changes.
  EXPECT_EQ(game::SetupResolution::CappedSize(1536, 2048), Vector2Int(768, 1024));
  EXPECT_EQ(game::SetupResolution::CappedSize(1280, 720), Vector2Int(1280, 720));
}
