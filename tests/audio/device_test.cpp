/*
 * Checks which audio device a run ends up on and that sources behave alike on both kinds. The
 * choice depends on process-wide state, namely the preferred device and two environment variables,
 * so each test sets these before creating its harness. The fixture keeps OpenAL on its silent
 * output and returns the preference to Auto afterwards. Tests then read the device name, the null
 * device's record and the harness log.
 */
#include <gtest/gtest.h>

#include "audio_fixture.h"

using namespace engine;
using audio_test::EnvGuard;

namespace {

// OpenAL runs on its silent "null" output here, so no test makes noise or needs a sound card.
class AudioDeviceChoice : public ::testing::Test {
 protected:
  // The guard `quiet_` is a member and so is already in force when this first opens OpenAL. A
  // machine where even that fails skips these tests instead of failing them.
  void SetUp() override {
    std::string error;
    if (!OpenOpenALDevice("", error)) GTEST_SKIP() << "OpenAL does not open even on its null output: " << error;
  }
  void TearDown() override { AudioSystem::SetPreferredDevice(AudioDeviceKind::Auto); }
  EnvGuard quiet_{"ALSOFT_DRIVERS", "null"};
};

std::string DeviceName() { return std::string(AudioSystem::Get().device().name()); }

}  // namespace

// A preference set in code beats COOKING_AUDIO_DEVICE, which beats a "dummy" SDL driver; with none
// of them OpenAL is used. An explicit "auto" still overrides the dummy driver, while the unknown
// word "speakers" is logged and ignored, so the dummy driver decides. The value is matched without
// regard to case.
TEST_F(AudioDeviceChoice, SettingThenEnvironmentThenDummyDriverChooseTheDevice) {
  struct Case {
    AudioDeviceKind preferred;
    const char* cookingDevice;
    const char* sdlDriver;
    const char* expect;
  };
  const Case cases[] = {
      {AudioDeviceKind::Auto, nullptr, "dummy", "null"},
      {AudioDeviceKind::Auto, nullptr, nullptr, "OpenAL"},
      {AudioDeviceKind::Auto, "null", nullptr, "null"},
      {AudioDeviceKind::Auto, "NULL", "pulse", "null"},
      {AudioDeviceKind::Auto, "openal", "dummy", "OpenAL"},
      {AudioDeviceKind::Auto, "auto", "dummy", "OpenAL"},
      {AudioDeviceKind::Auto, "speakers", "dummy", "null"},
      {AudioDeviceKind::Null, "openal", nullptr, "null"},
      {AudioDeviceKind::OpenAL, "null", "dummy", "OpenAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cookingDevice ? c.cookingDevice : "-") + " / " + (c.sdlDriver ? c.sdlDriver : "-"));
    EnvGuard a("COOKING_AUDIO_DEVICE", c.cookingDevice);
    EnvGuard b("SDL_AUDIODRIVER", c.sdlDriver);
    AudioSystem::SetPreferredDevice(c.preferred);
    // Created after the guards and the preference, which it must see, and destroyed before the
    // guards restore the environment.
    test::Harness h;
    EXPECT_EQ(DeviceName(), c.expect);
    EXPECT_EQ(AudioSystem::Get().nullDevice() != nullptr, std::string(c.expect) == "null");
    // The comparison yields 0 or 1, so the warning is expected once for "speakers" and not at all
    // otherwise.
    EXPECT_EQ(h.LogCount("COOKING_AUDIO_DEVICE is 'speakers'"), std::string(c.cookingDevice ? c.cookingDevice : "") == "speakers");
    // Null must be the chosen device here, not the fallback after a failed open.
    EXPECT_FALSE(h.LogContains("sounds play on the null device"));
  }
}

TEST_F(AudioDeviceChoice, NoSoundDeviceFallsBackToNullWithOneLogLine) {
  AudioSystem::SetPreferredDevice(AudioDeviceKind::OpenAL, "no such output");
  test::Harness h;
  auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
  // 2205 samples at 22050 Hz last 0.1 seconds. The steps below expect the source to be still
  // playing after five frames and finished after the sixth, so timing works on the fallback too.
  src->clip = AudioClip::Create("c", std::vector<int16_t>(2205), 1, 22050);
  src->Play();
  ASSERT_NE(AudioSystem::Get().nullDevice(), nullptr);
  EXPECT_EQ(h.LogCount("Audio: the OpenAL device 'no such output' did not open; sounds play on the null device"), 1);
  // Playing a sound after the fallback must not add a second line.
  EXPECT_EQ(h.logLines().size(), 1u);
  EXPECT_EQ(AudioSystem::Get().nullDevice()->played().size(), 1u);
  h.Step(5);
  EXPECT_TRUE(src->isPlaying());
  h.Step(1);
  EXPECT_FALSE(src->isPlaying());
}

// Drives OpenAL through looping, overlapping one-shots, mute, pause, volume, a clip swap and a
// destroyed clip, checking play state and that no unexpected error is logged.
TEST_F(AudioDeviceChoice, OpenALPlaysWithTheSameStateAsTheNullDevice) {
  AudioSystem::SetPreferredDevice(AudioDeviceKind::OpenAL);
  test::Harness h;
  ASSERT_EQ(DeviceName(), "OpenAL");
  AudioClip* music = AudioClip::Load("Audio/menu_music");
  AudioClip* click = AudioClip::Load("Audio/button_click");
  AudioClip* silent = AudioClip::Load("Audio/missing");
  auto* go = GameObject::Create("PluginManager");
  auto* musicSrc = go->AddComponent<AudioSource>();
  auto* fx = go->AddComponent<AudioSource>();
  musicSrc->clip = music;
  musicSrc->loop = true;
  musicSrc->volume = 0.85f;
  musicSrc->Play();
  // Pitch shortens playing time: at 1.3 a clip ends after its length divided by 1.3.
  fx->pitch = 1.3f;
  fx->PlayOneShot(click);
  fx->PlayOneShot(click, 0.5f);
  fx->PlayOneShot(silent);
  h.Step(2);
  fx->mute = true;
  musicSrc->Pause();
  // The listener is paused on top of the source's own pause, and both have to be lifted before the
  // music goes on.
  AudioListener::set_pause(true);
  h.Step(2);
  AudioListener::set_pause(false);
  musicSrc->UnPause();
  fx->mute = false;
  AudioListener::set_volume(0.5f);
  h.Advance(0.2);
  EXPECT_FALSE(fx->isPlaying()) << "the clicks ended after their length / pitch";
  EXPECT_TRUE(musicSrc->isPlaying());
  for (int i = 0; i < 40; ++i) fx->PlayOneShot(click);  // more at once than some outputs have voices
  h.Step();
  // The source that played the clip is stopped before the clip is destroyed.
  fx->Stop();
  Destroy(click);
  // The clip is replaced while the old one is still looping, and Play then starts the new one.
  musicSrc->clip = AudioClip::Load("Audio/game_music");
  musicSrc->Play();
  h.Step(3);
  fx->PlayOneShot(AudioClip::Load("Audio/item_pick"));
  // Torn down while sounds play.
  for (auto& l : h.logLines())
    if (l.text.find("Audio/missing") == std::string::npos) {
      // The missing clip is loaded on purpose, so its line is left out and any other error fails
      // the test.
      EXPECT_NE(l.level, log::Level::Error) << l.text;
    }
}
