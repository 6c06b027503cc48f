/*
 * Drives audio sources through starts, pauses, stops, one-shots, loops, pitch changes and
 * destruction, and compares what a source says of itself with what the recording device holds. The
 * device gives two views: voices() is what it holds now, paused voices included, while played()
 * lists the starts and keeps them after the sound has ended. Calls on a source show in isPlaying()
 * at once, but positions move and sounds run out only as the harness steps. Frames last 0.05 s
 * unless a test swaps the harness, so a clip advances by 0.05 s times the pitch in a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"

using namespace engine;
using audio_test::AudioTest;

namespace {

// The calls a script can make on its source. Step is the one that lets time pass.
enum class Do { Play, Pause, UnPause, Stop, OneShot, Step };
struct Op {
  Do what;
  int frames;     // for Step
  // True while the clip or a one-shot sounds, false while the source is paused.
  bool playing;   // isPlaying afterwards
  // Position in the main clip. One-shots do not move it, so scripts made of one-shots alone expect
  // 0 throughout.
  float time;     // time afterwards
};
// One row of the table: a new source with this pitch and loop flag goes through ops in order, so
// what an op expects rests on the ops before it.
struct Script {
  const char* name;
  float pitch;
  bool loop;
  // In the loop script 24 frames are 1.2 s, which wraps to 0.2, and 40 more are two whole rounds.
  // A one-shot of 0.25 s at pitch 2 lasts 0.125 s, so it ends on the third frame. A clip that has
  // ended reports time 0.
  std::vector<Op> ops;
};

// Main clip 1 s, one-shot 0.25 s, frames of 0.05 s.
const std::vector<Script> kScripts = {
    {"pause holds the position",
     1, false,
     {{Do::Play, 0, true, 0}, {Do::Step, 4, true, 0.2f}, {Do::Pause, 0, false, 0.2f}, {Do::Step, 10, false, 0.2f},
      {Do::UnPause, 0, true, 0.2f}, {Do::Step, 4, true, 0.4f}}},
    {"play restarts from the start",
     1, false,
     {{Do::Play, 0, true, 0}, {Do::Step, 6, true, 0.3f}, {Do::Play, 0, true, 0}, {Do::Step, 2, true, 0.1f}}},
    {"play while paused restarts and plays",
     1, false,
     {{Do::Play, 0, true, 0}, {Do::Step, 4, true, 0.2f}, {Do::Pause, 0, false, 0.2f}, {Do::Play, 0, true, 0},
      {Do::Step, 2, true, 0.1f}}},
    {"the clip ends after its length",
     1, false,
     {{Do::Play, 0, true, 0}, {Do::Step, 19, true, 0.95f}, {Do::Step, 1, false, 0}, {Do::UnPause, 0, false, 0}}},
    {"pitch 2 ends it in half the time",
     2, false,
     {{Do::Play, 0, true, 0}, {Do::Step, 9, true, 0.9f}, {Do::Step, 1, false, 0}}},
    {"pitch 0.5 takes twice as long",
     0.5f, false,
     {{Do::Play, 0, true, 0}, {Do::Step, 39, true, 0.975f}, {Do::Step, 1, false, 0}}},
    {"a loop wraps around",
     1, true,
     {{Do::Play, 0, true, 0}, {Do::Step, 24, true, 0.2f}, {Do::Step, 40, true, 0.2f}}},
    {"a looping clip at pitch 2 wraps twice as often",
     2, true,
     {{Do::Play, 0, true, 0}, {Do::Step, 13, true, 0.3f}}},
    {"stop ends the clip and its one-shots",
     1, false,
     {{Do::Play, 0, true, 0}, {Do::OneShot, 0, true, 0}, {Do::Step, 2, true, 0.1f}, {Do::Stop, 0, false, 0},
      {Do::Step, 1, false, 0}}},
    {"one-shots overlap and keep the source playing",
     1, false,
     {{Do::OneShot, 0, true, 0}, {Do::Step, 2, true, 0}, {Do::OneShot, 0, true, 0}, {Do::Step, 3, true, 0},
      {Do::Step, 1, true, 0}, {Do::Step, 1, false, 0}}},
    {"a one-shot at pitch 2 ends in half its length",
     2, false,
     {{Do::OneShot, 0, true, 0}, {Do::Step, 2, true, 0}, {Do::Step, 1, false, 0}}},
    {"a one-shot never loops",
     1, true,
     {{Do::OneShot, 0, true, 0}, {Do::Step, 5, false, 0}}},
    {"pause holds one-shots too",
     1, false,
     {{Do::OneShot, 0, true, 0}, {Do::Step, 2, true, 0}, {Do::Pause, 0, false, 0}, {Do::Step, 20, false, 0},
      {Do::UnPause, 0, true, 0}, {Do::Step, 2, true, 0}, {Do::Step, 1, false, 0}}},
    {"a one-shot goes on through a restart of the clip",
     1, false,
     {{Do::Play, 0, true, 0}, {Do::Step, 18, true, 0.9f}, {Do::OneShot, 0, true, 0.9f}, {Do::Play, 0, true, 0},
      {Do::Step, 5, true, 0.25f}, {Do::Stop, 0, false, 0}}},
};

// Gives the op's name for the failure trace. The switch has no default, so a compiler can warn
// about a value added to Do and left out here.
const char* Name(Do d) {
  switch (d) {
    case Do::Play: return "Play";
    case Do::Pause: return "Pause";
    case Do::UnPause: return "UnPause";
    case Do::Stop: return "Stop";
    case Do::OneShot: return "PlayOneShot";
    case Do::Step: return "Step";
  }
  return "?";
}

}  // namespace

// The scripts share the two clips, but each runs on a source of its own that is destroyed
// afterwards, so no sound carries over into the next script.
TEST_F(AudioTest, PlayPauseStopAndOneShotStateTable) {
  AudioClip* main = Clip("main", 1.0);
  AudioClip* shot = Clip("shot", 0.25);
  for (const Script& s : kScripts) {
    SCOPED_TRACE(s.name);
    AudioSource* src = Source("Speaker", main);
    src->pitch = s.pitch;
    src->loop = s.loop;
    for (size_t i = 0; i < s.ops.size(); ++i) {
      const Op& op = s.ops[i];
      // The index tells apart ops of the same kind within one script.
      SCOPED_TRACE(std::to_string(i) + ": " + Name(op.what));
      switch (op.what) {
        case Do::Play: src->Play(); break;
        case Do::Pause: src->Pause(); break;
        case Do::UnPause: src->UnPause(); break;
        case Do::Stop: src->Stop(); break;
        case Do::OneShot: src->PlayOneShot(shot); break;
        case Do::Step: h->Step(op.frames); break;
      }
      EXPECT_EQ(src->isPlaying(), op.playing);
      EXPECT_NEAR(src->time(), op.time, 1e-4);
    }
    DestroyImmediate(src->gameObject());
    // Some scripts, such as the looping ones, end with a voice still sounding, so the empty list
    // really comes from the destruction.
    h->Step();
    EXPECT_TRUE(device().voices().empty()) << "a destroyed source leaves no voice behind";
  }
}

TEST_F(AudioTest, EndsOnTheFrameWhereLengthOverPitchHasPassed) {
  // 0.5 s clip at 60 frames a second: the frame count where it ends is 30 / pitch.
  test::HarnessOptions o;
  // Frees the old harness first. Assigning straight away would build the second one while the
  // first is still alive.
  h.reset();
  h = std::make_unique<test::Harness>(o);
  struct Case {
    float pitch;
    int frames;
  };
  // A length of 0.5 s over pitch 1.25 is 0.4 s, or 24 frames. Over 0.8 it is 0.625 s, or 37.5
  // frames, so the sound is still there after 37 and gone after 38.
  for (Case c : {Case{1, 30}, Case{2, 15}, Case{0.5f, 60}, Case{1.25f, 24}, Case{0.8f, 38}}) {
    // The main clip and a one-shot must end on the same frame.
    for (bool oneShot : {false, true}) {
      SCOPED_TRACE("pitch " + std::to_string(c.pitch) + (oneShot ? " one-shot" : " clip"));
      AudioClip* clip = Clip("half", 0.5);
      AudioSource* src = Source("S", clip);
      src->pitch = c.pitch;
      if (oneShot)
        src->PlayOneShot(clip);
      else
        src->Play();
      // 0.8 does not divide evenly: it ends on the first frame past 0.625 s.
      h->Step(c.frames - 1);
      // Checking one frame before the end and again on it pins the end to a single frame.
      EXPECT_TRUE(src->isPlaying());
      h->Step();
      EXPECT_FALSE(src->isPlaying());
      DestroyImmediate(src->gameObject());
    }
  }
}

TEST_F(AudioTest, PitchChangedWhilePlayingAppliesFromThen) {
  AudioSource* src = Source("S", Clip("one", 1.0));
  src->Play();
  h->Step(10);  // 0.5 s in
  src->pitch = 2;
  // The position adds up frame by frame at the pitch of the moment. Taking the whole 0.7 s at
  // pitch 2 would give 1.4 and end the clip too early.
  h->Step(4);  // + 0.4
  EXPECT_NEAR(src->time(), 0.9f, 1e-4);
  EXPECT_TRUE(src->isPlaying());
  // The fifth frame at pitch 2 adds the last 0.1 and reaches the clip's length.
  h->Step(1);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, SoundKeepsItsOwnClockWhenGameTimeStops) {
  AudioSource* src = Source("S", Clip("one", 0.5));
  // At scale 0 game time stands still, yet the clip must advance 0.05 s a frame and end on the
  // tenth.
  Time::set_timeScale(0);
  src->Play();
  h->Step(9);
  EXPECT_NEAR(src->time(), 0.45f, 1e-4);
  h->Step(1);
  EXPECT_FALSE(src->isPlaying());
  // The scale is set through a static call, not on this source, so it is put back at the end.
  Time::set_timeScale(1);
}

TEST_F(AudioTest, NullDeviceRecordsWhatWasPlayed) {
  AudioClip* music = Clip("theme", 2.0);
  AudioClip* click = Clip("click", 0.1);
  AudioSource* src = Source("Speaker", music);
  src->volume = 0.8f;
  src->pitch = 1.2f;
  src->loop = true;
  // These frames make the first two starts carry the time 0.15: a record holds the moment of the
  // start, not a position in the clip.
  h->Step(3);
  src->Play();
  // The one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
  src->PlayOneShot(click, 0.5f);
  h->Step(2);
  src->volume = 2.0f;  // clamped to 1
  src->pitch = 1;
  src->PlayOneShot(click);

  // A record keeps the values from the moment of its start, so rec[0] still has volume 0.8 and
  // pitch 1.2 after the source was changed.
  const auto& rec = device().played();
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[0].clip, "theme");
  EXPECT_EQ(rec[0].source, "Speaker");
  EXPECT_FLOAT_EQ(rec[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(rec[0].pitch, 1.2f);
  EXPECT_FALSE(rec[0].oneShot);
  EXPECT_TRUE(rec[0].loop);
  EXPECT_NEAR(rec[0].time, 0.15, 1e-9);

  EXPECT_EQ(rec[1].clip, "click");
  EXPECT_FLOAT_EQ(rec[1].volume, 0.4f);
  EXPECT_TRUE(rec[1].oneShot);
  EXPECT_FALSE(rec[1].loop) << "one-shots never loop";
  EXPECT_NEAR(rec[1].time, 0.15, 1e-9);

  EXPECT_FLOAT_EQ(rec[2].volume, 1.0f);
  EXPECT_FLOAT_EQ(rec[2].pitch, 1.0f);
  EXPECT_NEAR(rec[2].time, 0.25, 1e-9);

  // The first click has ended (0.1 s at pitch 1.2 < 0.1 s passed); the music and the new click play.
  ASSERT_EQ(device().voices().size(), 2u);
  EXPECT_EQ(device().voices()[0].clip, "theme");
  EXPECT_EQ(device().voices()[1].clip, "click");
}

TEST_F(AudioTest, MuteListenerVolumeAndEnabledListenerReachTheDeviceGain) {
  AudioSource* src = Source("S", Clip("tone", 5.0));
  src->volume = 0.5f;
  src->Play();
  src->PlayOneShot(Clip("blip", 5.0), 0.5f);
  // Steps one frame before reading, so a change made just above has reached the device. The order
  // is that of the starts: the clip, then the one-shot.
  auto gains = [&] {
    h->Step();
    std::vector<float> g;
    for (auto& v : device().voices()) g.push_back(v.params.gain);
    return g;
  };
  // Halves and quarters are exact in binary floats, so plain equality works here.
  EXPECT_EQ(gains(), (std::vector<float>{0.5f, 0.25f}));
  src->mute = true;
  EXPECT_EQ(gains(), (std::vector<float>{0, 0}));
  EXPECT_TRUE(src->isPlaying()) << "a muted source plays on";
  src->mute = false;
  // The listener volume scales both voices on top of their own gains.
  AudioListener::set_volume(0.5f);
  EXPECT_EQ(gains(), (std::vector<float>{0.25f, 0.125f}));
  AudioListener::set_volume(1);

  // Up to here there was no listener, and the sound came through in full. Adding an enabled one
  // changes nothing.
  auto* ear = GameObject::Create("Camera")->AddComponent<AudioListener>();
  EXPECT_EQ(gains(), (std::vector<float>{0.5f, 0.25f}));
  ear->set_enabled(false);
  EXPECT_EQ(gains(), (std::vector<float>{0, 0})) << "listeners exist but none is enabled";
  ear->set_enabled(true);
  EXPECT_EQ(gains(), (std::vector<float>{0.5f, 0.25f}));
  // With no listener left the sound is heard again, unlike with one that is there but disabled.
  DestroyImmediate(ear->gameObject());
  EXPECT_EQ(gains(), (std::vector<float>{0.5f, 0.25f}));
}

// Two holds work side by side, the source's own Pause and the listener's. A voice moves on when
// neither holds it.
TEST_F(AudioTest, ListenerPauseHoldsEverySoundAndResumes) {
  AudioSource* a = Source("A", Clip("a", 1.0));
  AudioSource* b = Source("B", Clip("b", 1.0));
  a->Play();
  b->Play();
  h->Step(4);
  b->Pause();
  AudioListener::set_pause(true);
  EXPECT_TRUE(AudioListener::pause());
  h->Step(10);
  EXPECT_NEAR(a->time(), 0.2f, 1e-4);
  EXPECT_TRUE(a->isPlaying()) << "the source itself was not paused";
  for (auto& v : device().voices()) EXPECT_TRUE(v.paused) << v.clip;
  // Started while the listener is paused: held from the start.
  AudioSource* c = Source("C", Clip("c", 1.0));
  c->Play();
  // Read before a frame has passed: the voice starts out paused, so not even its first 0.05 s
  // slips through.
  EXPECT_TRUE(device().voices().back().paused);
  h->Step(2);
  EXPECT_NEAR(c->time(), 0, 1e-6);

  AudioListener::set_pause(false);
  // Lifting the pause reaches the voices without a Step. They stand in the order of their starts:
  // A, B, C.
  EXPECT_FALSE(device().voices()[0].paused);
  EXPECT_TRUE(device().voices()[1].paused) << "B stays held by its own Pause";
  EXPECT_FALSE(device().voices()[2].paused);
  h->Step(2);
  EXPECT_NEAR(a->time(), 0.3f, 1e-4);
  EXPECT_NEAR(b->time(), 0.2f, 1e-4);
  EXPECT_NEAR(c->time(), 0.1f, 1e-4);
}

TEST_F(AudioTest, EnabledFlagActiveObjectAndPlayOnAwake) {
  AudioClip* clip = Clip("loop", 1.0);
  // Built inactive, the way a scene holds a source for later: it plays once the object is shown.
  GameObject* go = GameObject::Create("Jingle");
  // Hidden before the source is added, so that it cannot start before it has its clip and loop
  // flag.
  go->SetActive(false);
  auto* src = go->AddComponent<AudioSource>();
  src->clip = clip;
  src->loop = true;
  EXPECT_TRUE(device().played().empty());
  go->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(device().played().size(), 1u);

  src->set_enabled(false);
  // Disabling ends the sound instead of holding it, so enabling later is a new start and a second
  // entry in played().
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(device().voices().empty());
  // Leaves just the two refused calls below for the log count.
  h->ClearLog();
  src->Play();
  src->PlayOneShot(clip);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(h->LogCount("cannot play while the source is disabled"), 2);
  EXPECT_EQ(device().played().size(), 1u);

  src->set_enabled(true);  // plays on enable again
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(device().played().size(), 2u);
  go->SetActive(false);
  EXPECT_FALSE(src->isPlaying());

  // With playOnAwake off, showing the object starts nothing and the count of starts stays at two.
  src->playOnAwake = false;
  go->SetActive(true);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(device().played().size(), 2u);
}

TEST_F(AudioTest, SeveralSourcesOnOneObjectAddedAtRunTime) {
  GameObject* go = GameObject::Create("PluginManager");
  h->Step();
  auto* music = go->AddComponent<AudioSource>();
  auto* effects = go->AddComponent<AudioSource>();
  EXPECT_EQ(go->GetComponents<AudioSource>(), (std::vector<AudioSource*>{music, effects}));
  EXPECT_FALSE(music->isPlaying()) << "no clip yet, so nothing played on awake";
  music->clip = Clip("music", 3.0);
  music->loop = true;
  music->Play();
  // Both one-shots sound together. After three frames, 0.15 s, the click is over, but the 0.3 s
  // pick keeps the source playing.
  effects->PlayOneShot(Clip("click", 0.1));
  effects->PlayOneShot(Clip("pick", 0.3));
  h->Step(3);
  EXPECT_TRUE(effects->isPlaying());
  effects->Stop();
  EXPECT_FALSE(effects->isPlaying());
  EXPECT_TRUE(music->isPlaying()) << "stopping one source leaves the other alone";
  music->Pause();
  effects->PlayOneShot(Clip("click", 0.1));
  EXPECT_TRUE(effects->isPlaying());
  EXPECT_FALSE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.15f, 1e-4);

  // A source destroyed mid-sound takes its voices with it.
  Destroy(effects);
  h->Step();
  ASSERT_EQ(device().voices().size(), 1u);
  EXPECT_EQ(device().voices()[0].clip, "music");
}

TEST_F(AudioTest, ANewClipOnAPlayingSourceEndsTheOldOne) {
  AudioSource* src = Source("Music", Clip("menu", 5.0));
  src->Play();
  h->Step(2);
  src->Pause();
  // Setting the clip takes effect at once: the held voice and its position of 0.1 s are dropped,
  // so UnPause finds nothing to resume.
  src->clip = Clip("game", 5.0);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0, 1e-6);
  src->UnPause();
  EXPECT_FALSE(src->isPlaying()) << "nothing is held for the new clip";
  h->Step();
  EXPECT_TRUE(device().voices().empty());
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(device().played().back().clip, "game");
}

TEST_F(AudioTest, DestroyedClipEndsItsVoicesAndLoadsAfresh) {
  AudioClip* clip = AudioClip::Load("Audio/button_click");
  AudioSource* src = Source("S", clip);
  src->loop = true;
  src->Play();
  // The source still has this clip set and is looping it, so the sound would not run out by
  // itself.
  Destroy(clip);
  h->Step();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(device().voices().empty());
  EXPECT_FALSE(src->clip);
  AudioClip* again = AudioClip::Load("Audio/button_click");
  // The old pointer is compared but not followed, since its clip is gone. A different address
  // shows that Load made a new clip instead of handing back the destroyed one.
  EXPECT_NE(again, clip);
  EXPECT_GT(again->samples(), 0);
}
