// The director stepping a timeline: activation, signals at their times, the end in each wrap
// mode, camera shots handed to the brain, animation sampled, and the packaged JSON form.
#include "engine/kits/timeline/timeline.h"

#include <gtest/gtest.h>

#include "engine/kits/camerarig/camerarig.h"
#include "engine/kits/timeline/timeline_data.h"
#include "engine/testing/harness.h"

using namespace engine;
using namespace engine::timeline;

namespace {

// Quarter-second frames: every playhead position below is exact.
class Director : public ::testing::Test {
 protected:
  void SetUp() override {
    prop = GameObject::Create("Prop");
    director = GameObject::Create("Timeline")->AddComponent<PlayableDirector>();
    // The playhead is read inside the callback, so each entry records the time the director showed
    // while raising the cue, not the time after the step.
    director->signalReceived.AddListener([this](std::string s) { signals.push_back(s + "@" + std::to_string(director->time())); });
    director->reachedEnd.AddListener([this](PlayableDirector*) { ++ends; });
    director->stopped.AddListener([this](PlayableDirector*) { ++stops; });
  }
  // Three seconds: the prop shows from 1 to 2; cues at 0, 1.5 and the very end.
  std::shared_ptr<TimelineAsset> Basic() {
    auto a = std::make_shared<TimelineAsset>("Basic");
    // This reference is used again after the second AddTrack, so adding a track must leave earlier
    // ones at their address.
    auto& act = a->AddTrack(TrackKind::Activation, "Show");
    act.AddClip(1, 1);
    auto& cues = a->AddTrack(TrackKind::Signal, "Cues");
    // The markers are added out of order on purpose: the order in which they are raised must come
    // from their times.
    cues.AddMarker(1.5, "mid");
    cues.AddMarker(0, "start");
    cues.AddMarker(3, "end");
    // Two of the tests drop the returned pointer, so from here on the director itself has to keep
    // the asset alive.
    director->set_playableAsset(a);
    director->SetGenericBinding(&act, prop);
    return a;
  }
  test::Harness h{test::HarnessOptions{.frameSeconds = 0.25}};
  GameObject* prop = nullptr;
  PlayableDirector* director = nullptr;
  std::vector<std::string> signals;
  int ends = 0, stops = 0;
};

// Builds the text the listener records. Both use std::to_string, so the six decimals match and the
// strings can be compared whole.
std::string At(const char* name, double t) { return std::string(name) + "@" + std::to_string(t); }

TEST_F(Director, PlaysActivationAndSignalsOnceEachThenStopsAndPutsTheObjectBack) {
  auto asset = Basic();
  EXPECT_DOUBLE_EQ(director->duration(), 3);
  director->Play();
  // The first step after Play evaluates time 0 without advancing, so n steps lead to (n - 1) *
  // 0.25 seconds. That is why later tests write 1 + 12 for three seconds.
  h.Step();
  EXPECT_EQ(director->time(), 0) << "the frame of Play shows the start";
  EXPECT_FALSE(prop->activeSelf()) << "no clip covers 0";
  EXPECT_EQ(signals, std::vector<std::string>{At("start", 0)});
  h.Step(4);
  EXPECT_EQ(director->time(), 1);
  EXPECT_TRUE(prop->activeSelf());
  h.Step(4);
  EXPECT_EQ(director->time(), 2);
  EXPECT_FALSE(prop->activeSelf()) << "the clip ends at 2";
  // Three steps lead to 2.75, one frame short of the end; nothing may be reported yet.
  h.Step(3);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(director->state(), PlayState::Playing);
  h.Step();
  // The last entry reads 3 although the playhead is back at 0 by now: the end cue is raised before
  // the stop resets the time.
  EXPECT_EQ(signals, (std::vector<std::string>{At("start", 0), At("mid", 1.5), At("end", 3)}));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(director->state(), PlayState::Paused);
  EXPECT_EQ(director->time(), 0);
  // The clip had left the prop inactive at 2, so being active again can only come from the stop
  // restoring it.
  EXPECT_TRUE(prop->activeSelf()) << "reverted to how it was before playing";
  h.Step(8);
  EXPECT_EQ(signals.size(), 3u) << "nothing more once stopped";
}

TEST_F(Director, LoopingRaisesEveryCueOnEveryLapAndHoldingStaysOnTheLastFrame) {
  Basic();
  director->extrapolationMode = DirectorWrapMode::Loop;
  director->Play();
  h.Step(1 + 12 + 6);  // start, a lap, half a lap
  EXPECT_DOUBLE_EQ(director->time(), 1.5);
  EXPECT_EQ(signals, (std::vector<std::string>{At("start", 0), At("mid", 1.5), At("end", 3), At("start", 0),
                                               At("mid", 1.5)}))
      << "the end and the next start are both raised as the lap wraps";
  // A lap counts as reaching the end but not as stopping, so the two counters part here.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(stops, 0);

  signals.clear();
  // Stopping first makes the next Play begin at 0 in the new mode rather than go on from 1.5.
  director->Stop();
  director->extrapolationMode = DirectorWrapMode::Hold;
  director->Play();
  // Twelve steps after the start reach 3, and the eight others must stay there without raising the
  // end cue again.
  h.Step(1 + 12 + 8);
  EXPECT_EQ(director->time(), 3);
  EXPECT_EQ(director->state(), PlayState::Playing);
  // Holding is still playing, so the prop keeps the state of the last frame and is not put back.
  EXPECT_TRUE(prop->activeSelf() == false);
  EXPECT_EQ(signals.size(), 3u) << "held: the end cue once";
  EXPECT_EQ(ends, 2);
  director->Play();
  h.Step(2);
  EXPECT_EQ(director->time(), 0.25) << "playing a held timeline starts it over";
}

TEST_F(Director, PauseHoldsSeekingSkipsCuesAndDeactivatingStops) {
  Basic();
  director->Play();
  h.Step(3);
  director->Pause();
  h.Step(4);
  EXPECT_EQ(director->time(), 0.5);
  director->Resume();
  // Unlike Play, Resume advances on its very first step: 0.5, then 0.75, then 1.
  h.Step(2);
  EXPECT_EQ(director->time(), 1);
  EXPECT_TRUE(prop->activeSelf());
  // Seeking moves the playhead without raising what lies between, and the single step from 2.75 to
  // 3 ends the play.
  director->set_time(2.75);
  h.Step();
  EXPECT_EQ(stops, 1) << "ran on to its end from there";
  EXPECT_EQ(signals, (std::vector<std::string>{At("start", 0), At("end", 3)})) << "the mid cue was jumped over";
  // The state to return to is taken anew by each play. Switching the prop off here makes it differ
  // from the first play, when it was active.
  prop->SetActive(false);
  director->Play();
  h.Step(6);
  EXPECT_TRUE(prop->activeSelf());
  // No step follows: the stop, the restored prop and the reset time must all be in place when
  // SetActive returns.
  director->gameObject()->SetActive(false);
  EXPECT_EQ(stops, 2);
  EXPECT_FALSE(prop->activeSelf()) << "put back as it was when this play began";
  EXPECT_EQ(director->time(), 0);
  h.Step(4);
  EXPECT_FALSE(prop->activeSelf());
  // Set while the object is inactive, so the activation on the next line is what starts the play.
  director->playOnAwake = true;
  director->gameObject()->SetActive(true);
  EXPECT_EQ(director->state(), PlayState::Playing) << "activation plays it";
}

TEST_F(Director, CameraShotsReachTheBoundBrainAndOverlapsBlend) {
  auto* brain = GameObject::Create("Main Camera")->AddComponent<camerarig::CameraBrain>();
  // The brain's own blend is a plain cut, so a position between two cameras can only come from the
  // overlap of the clips.
  brain->SetDefaultBlend(camerarig::BlendDefinition::Style::Cut, 0);
  auto vcam = [](const char* name, float x, int priority) {
    auto* v = GameObject::Create(name)->AddComponent<camerarig::VirtualCamera>();
    v->transform()->set_position({x, 0, -10});
    v->priority = priority;
    return v;
  };
  auto* wide = vcam("Wide", 0, 1);
  auto* close = vcam("Close", 8, 2);
  // It has the highest priority but no clip, so it is live only when the timeline does not steer
  // the brain.
  auto* idle = vcam("Idle", -8, 50);
  auto a = std::make_shared<TimelineAsset>();
  auto& shots = a->AddTrack(TrackKind::CameraRig, "Shots");
  // Clips name their cameras. "WideShot" matches no object and is resolved by SetReferenceValue
  // below, while "Close" has no such entry and is found as the object of that name.
  shots.AddClip(0, 2).camera = "WideShot";
  shots.AddClip(1, 2).camera = "Close";
  director->Play(a);
  // References and bindings are set after Play but before the first step, in time for the first
  // frame that is evaluated.
  director->SetReferenceValue("WideShot", wide);
  for (TimelineTrack* t : a->GetOutputTracks())
    if (t->kind() == TrackKind::CameraRig) director->SetGenericBinding(t, brain);
  auto x = [&] { return brain->transform()->position().x; };
  h.Step(3);
  EXPECT_EQ(x(), 0) << "the wide shot, not the highest priority";
  h.Step(4);
  // The clips overlap from 1 to 2, so at 1.5 each has half the weight and x is half way between 0
  // and 8.
  EXPECT_DOUBLE_EQ(director->time(), 1.5);
  EXPECT_FLOAT_EQ(x(), 4) << "half way through the overlap";
  h.Step(4);
  EXPECT_EQ(x(), 8);
  EXPECT_EQ(brain->ActiveVirtualCamera(), close);
  // From 2.5 the second of these steps reaches the end at 3 and stops the timeline; the third
  // leaves the brain a further frame on its own.
  h.Step(3);
  EXPECT_EQ(director->state(), PlayState::Paused);
  EXPECT_EQ(brain->ActiveVirtualCamera(), idle) << "the rig goes back to priorities";
  EXPECT_EQ(x(), -8);
}

TEST_F(Director, AnimationClipsAreSampledFromTheirClipInAndHoldAfterTheirEnd) {
  auto clip = std::make_shared<AnimationClip>("Slide");
  // The value is twice the curve's time. At 1.5 s the clip is read at (1.5 - 1) + 0.5 = 1, which
  // gives 2.
  clip->SetCurve<Transform>("", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 4));
  auto a = std::make_shared<TimelineAsset>();
  auto& track = a->AddTrack(TrackKind::Animation, "Slide");
  // The track finds its object by name here, without a call to SetGenericBinding.
  track.bindTo = "Prop";
  auto& c = track.AddClip(1, 1);
  c.animationClip = clip;
  c.clipIn = 0.5;
  // The clip ends at 2. The longer duration keeps the timeline playing past it, so the held value
  // can be seen at 3 s.
  a->set_duration(4);
  director->Play(a);
  h.Step(1 + 6);
  EXPECT_FLOAT_EQ(prop->transform()->localPosition().x, 2) << "1.5 s: half a second in from 0.5";
  h.Step(6);
  EXPECT_FLOAT_EQ(prop->transform()->localPosition().x, 3) << "held at the clip's end (1.5 into it)";
}

TEST(TimelineJson, ReadsEveryTrackKindAndReportsWhatItLeavesOut) {
  test::Harness h;
  // The data mixes good entries with faulty ones; a faulty entry must be reported without losing
  // the rest of the timeline.
  auto a = TimelineData::Parse(R"({"name": "Show", "duration": "long", "tracks": [
    {"type": "activation", "name": "Sparkles", "bind": "Sparkles", "postPlayback": "inactive",
     "clips": [{"start": 1, "end": 3}]},
    {"type": "animation", "name": "Glide", "clips": [{"start": 0.5, "clip": {"length": 2,
      "curves": [{"path": "", "property": "localPosition.y", "keys": [[0, 0], [2, 1]]}]}}]},
    {"type": "camera", "name": "Shots", "clips": [{"start": 0, "duration": 2, "camera": "Wide"}, {"start": 5}]},
    {"type": "signal", "name": "Cues", "markers": [{"time": 2.5, "name": "Pop"}, 7]},
    {"type": "sound", "name": "Music"}
  ]})", "test");
  ASSERT_EQ(a->tracks().size(), 4u);
  EXPECT_EQ(a->name(), "Show");
  // The other tracks end at 3 or earlier, so the 5 comes from the camera clip that starts there:
  // it is reported for lacking a camera but still counts towards the length.
  EXPECT_DOUBLE_EQ(a->duration(), 5) << "a wrong duration is left to the tracks' end";
  auto* act = a->FindTrack("Sparkles");
  EXPECT_EQ(act->kind(), TrackKind::Activation);
  EXPECT_EQ(act->postPlayback, PostPlayback::Inactive);
  EXPECT_EQ(act->bindTo, "Sparkles");
  // The clip gives an end instead of a duration: 3 - 1 = 2.
  EXPECT_DOUBLE_EQ(act->clips[0].duration, 2);
  auto* glide = a->FindTrack("Glide");
  ASSERT_TRUE(glide->clips[0].animationClip);
  EXPECT_DOUBLE_EQ(glide->clips[0].duration, 2) << "an animation clip's own length";
  EXPECT_EQ(a->FindTrack("Shots")->clips[0].camera, "Wide");
  EXPECT_EQ(a->FindTrack("Cues")->markers.size(), 1u);
  EXPECT_TRUE(h.LogContains("unknown track type \"sound\""));
  EXPECT_TRUE(h.LogContains("\"duration\" is not a number"));
  EXPECT_TRUE(h.LogContains("a camera clip without \"camera\""));
  // Messages locate an entry by indices from zero: the fourth track, its second marker, which is
  // the bare 7.
  EXPECT_TRUE(h.LogContains("tracks[3].markers[1]: not an object"));

  // Text that cannot be parsed yields an empty asset and not a null pointer, so callers can use
  // the result without a check.
  auto bad = TimelineData::Parse("[1, 2", "broken");
  EXPECT_TRUE(bad->tracks().empty());
  EXPECT_TRUE(h.LogContains("Timeline data broken: not a JSON object"));
  auto missing = TimelineData::Load("Timelines/NoSuchTimeline");
  EXPECT_TRUE(missing->tracks().empty());
  EXPECT_TRUE(h.LogContains("no file"));
  // A path that climbs out with ".." is turned down with a message of its own, and the caller
  // again gets an empty asset.
  EXPECT_TRUE(TimelineData::Load("../../etc/passwd")->tracks().empty());
  EXPECT_TRUE(h.LogContains("refused the path"));
  // Drops what the Load calls may have cached, so tests that run later do not meet it.
  TimelineData::ClearCache();
}

}  // namespace
