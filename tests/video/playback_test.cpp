/*
 * Plays short generated clips through a VideoPlayer and checks what a game sees of them: position,
 * events, texture colours and the sound source. Most tests write a clip, build a player with
 * MakePlayer, start it with one step and then move the clock on. A step is 0.05 s and a clip frame
 * 0.1 s, so two steps move the picture by one frame and the default clip lasts twenty. Loop events
 * and errors collect in the fixture's loopTimes and errors. Two tests decode on a worker thread
 * instead of the main one.
 */
#include <gtest/gtest.h>

#include "video_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

using namespace engine;
using namespace video_test;

namespace {

// Ten steps are half the clip's length, yet the event is counted once and the time stays at zero:
// preparing does not start the clock.
TEST_F(VideoTest, PrepareReportsTheClipOnceAndShowsNothingUntilPlay) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4");
  int prepared = 0;
  p->prepareCompleted += [&](VideoPlayer* who) {
    EXPECT_EQ(who, p);
    ++prepared;
  };
  p->Prepare();
  h->Step(10);
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(p->isPrepared());
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->frameCount(), 10u);
  EXPECT_FLOAT_EQ(p->frameRate(), 10.0f);
  EXPECT_DOUBLE_EQ(p->length(), 1.0);
  EXPECT_EQ(p->width(), 64);
  EXPECT_DOUBLE_EQ(p->time(), 0.0);
  EXPECT_TRUE(errors.empty());
}

// The end of a pass comes at the frame whose game time is one length after playback started.
struct PassCase {
  bool looping;
  double seconds;
  // Loop events expected within that time: a one second clip looping for 3.2 s ends passes at 1, 2
  // and 3 s, so 3.
  size_t passes;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PassCase.
void PrintTo(const PassCase& c, std::ostream* os) {
  *os << (c.looping ? "looping" : "once") << " for " << c.seconds << " s";
}
class LoopPoint : public VideoTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(LoopPoint, RaisedOncePerPassAtTheRightGameTime) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4");
  p->isLooping = GetParam().looping;
  p->Play();
  h->Step();
  // The step above started playback on frame 0, so this is the zero point the pass times are
  // measured from.
  const double start = Time::time();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->frame(), 0);
  h->Advance(GetParam().seconds);
  ASSERT_EQ(loopTimes.size(), GetParam().passes);
  for (size_t i = 0; i < loopTimes.size(); ++i) EXPECT_NEAR(loopTimes[i] - start, 1.0 * (i + 1), 1e-6) << i;
  EXPECT_EQ(p->isPlaying(), GetParam().looping);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Video, LoopPoint,
                         ::testing::Values(PassCase{false, 3.0, 1}, PassCase{true, 3.2, 3}),
                         [](const auto& info) { return std::string(info.param.looping ? "Looping" : "Once"); });

TEST_F(VideoTest, EveryFrameArrivesAtItsTimeInTheTexture) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4");
  p->Play();
  h->Step();
  // Two steps follow each check, so the last round ends twenty steps after the start, at 1.0 s,
  // where the clip is over.
  for (int f = 0; f < 10; ++f) {
    EXPECT_EQ(p->frame(), f);
    EXPECT_TRUE(Near(Shown(p), kColors[f])) << "frame " << f;
    // The upper half is white: rows are not flipped.
    EXPECT_TRUE(Near(ReadBack(p, 32, 60), Color32(255, 255, 255, 255))) << "frame " << f;
    h->Step(2);  // 0.1 s = one frame of the clip
  }
  // A finished clip stays on its last frame.
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->frame(), 9);
  EXPECT_TRUE(Near(Shown(p), kColors[9]));
}

TEST_F(VideoTest, LoopingStartsTheNextPassOnItsFirstFrames) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4");
  p->isLooping = true;
  p->Play();
  h->Step();
  h->Step(25);  // 1.25 s: frame 2 of the second pass
  EXPECT_EQ(loopTimes.size(), 1u);
  // 0.25 s at 10 frames a second is 2.5 frames, which rounds down to frame 2.
  EXPECT_EQ(p->frame(), 2);
  EXPECT_NEAR(p->time(), 0.25, 1e-6);
  EXPECT_TRUE(Near(Shown(p), kColors[2]));
}

TEST_F(VideoTest, SeekingToFrameZeroRewindsAndTheClockGoesOnFromThere) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4");
  p->Play();
  h->Step();
  h->Step(14);  // 0.7 s
  EXPECT_TRUE(Near(Shown(p), kColors[7]));
  // The new position reads back at once; the texture is checked only after the next step.
  p->set_frame(0);
  EXPECT_EQ(p->frame(), 0);
  EXPECT_DOUBLE_EQ(p->time(), 0.0);
  h->Step();
  // The clock goes on from the moment of the seek, one step before now, so the pass must end 1.0 s
  // after that and not after the first start.
  const double seekedAt = Time::time() - 0.05;
  EXPECT_TRUE(Near(Shown(p), kColors[0]));
  h->Advance(2.0);
  ASSERT_EQ(loopTimes.size(), 1u);
  EXPECT_NEAR(loopTimes[0] - seekedAt, 1.0, 1e-6);
}

TEST_F(VideoTest, SeekingByTimeWhilePausedShowsThatFrame) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4");
  p->Prepare();
  p->set_time(0.55);  // before the file is open: applied once it is
  h->Step();
  EXPECT_NEAR(p->time(), 0.55, 1e-9);
  EXPECT_EQ(p->frame(), 5);
  EXPECT_TRUE(Near(Shown(p), kColors[5]));
  // This seek comes with the file already open. It must change the picture although the player is
  // paused, and the five steps must not move it on.
  p->set_time(0.3);
  h->Step(5);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->frame(), 3);
  EXPECT_TRUE(Near(Shown(p), kColors[3]));
}

TEST_F(VideoTest, PauseHoldsThePositionAndPlayGoesOn) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4");
  p->Play();
  h->Step();
  h->Step(8);  // 0.4 s
  p->Pause();
  // Two seconds is twice the clip's length, so a clock that ran on while paused would raise a loop
  // event.
  h->Step(40);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_NEAR(p->time(), 0.4, 1e-6);
  EXPECT_TRUE(loopTimes.empty());
  p->Play();
  h->Step();  // the clock stands still in the frame it starts again
  EXPECT_NEAR(p->time(), 0.4, 1e-6);
  // 0.4 s plus twelve steps of 0.05 s reaches 1.0 s, the end of the pass.
  h->Step(12);
  EXPECT_EQ(loopTimes.size(), 1u);
}

TEST_F(VideoTest, StopRewindsAndAFinishedClipPlaysAgainFromItsStart) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4");
  p->Play();
  h->Step();
  h->Step(10);
  // Stopped at 0.5 s, before the end, so the single loop event counted below belongs to the
  // replay.
  p->Stop();
  h->Step();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_DOUBLE_EQ(p->time(), 0.0);
  EXPECT_TRUE(Near(Shown(p), kColors[0]));
  p->Play();
  h->Advance(1.5);
  ASSERT_EQ(loopTimes.size(), 1u);
  p->Play();  // after the end: from the first frame again
  h->Step();
  EXPECT_EQ(p->frame(), 0);
  EXPECT_TRUE(p->isPlaying());
  h->Advance(1.5);
  EXPECT_EQ(loopTimes.size(), 2u);
}

TEST_F(VideoTest, PlayOnAwakeStartsOnceTheUrlIsSet) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  // Built by hand because MakePlayer turns playOnAwake off, and this test relies on its default.
  auto* go = GameObject::Create("Auto");
  auto* p = go->AddComponent<VideoPlayer>();
  p->targetTexture = RenderTexture::Create(64, 64);
  h->Step(3);
  EXPECT_FALSE(p->isPlaying());
  p->set_url((dir / "clip.mp4").string());
  h->Step();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_TRUE(Near(Shown(p), kColors[0]));
}

TEST_F(VideoTest, AFrameOfAnotherSizeIsFittedToTheTexture) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4", 32);
  p->Play();
  h->Step();
  // The halves of a 32 pixel high texture meet at row 16, so rows 4 and 30 show different halves.
  EXPECT_TRUE(Near(ReadBack(p, 16, 4), kColors[0]));
  EXPECT_TRUE(Near(ReadBack(p, 16, 30), Color32(255, 255, 255, 255)));
  // Only the width changes, giving 16 by 32. Four steps later, at 0.2 s, frame 2 has to fit the
  // new shape.
  p->targetTexture->set_width(16);
  h->Step(4);
  EXPECT_TRUE(Near(ReadBack(p, 8, 4), kColors[2]));
}

// A game button's preview: paused and rewound while off screen, started again when it returns.
class PreviewTile : public Behaviour {
 public:
  // Not checked for null in the callbacks, so it must be set before visibility first changes.
  VideoPlayer* player = nullptr;
  void OnBecameInvisible() override {
    if (player->isPlaying()) {
      player->Pause();
      player->set_frame(0);
    }
  }
  void OnBecameVisible() override {
    if (!player->isPlaying()) {
      // Rewinds before playing, so the preview begins at its first frame wherever it was left.
      player->set_frame(0);
      player->Play();
    }
  }
};

TEST_F(VideoTest, PausedWhileOffScreenAndRestartedFromFrameZeroWhenBack) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  cam->transform()->set_position({0, 0, -10});
  auto* p = MakePlayer(dir / "clip.mp4");
  p->isLooping = true;
  auto tex = Texture2D::Create(16, 16);
  p->gameObject()->AddComponent<SpriteRenderer>()->set_sprite(Sprite::Create(tex, Rect(0, 0, 16, 16)));
  p->gameObject()->AddComponent<PreviewTile>()->player = p;
  h->Step();  // seen: starts
  EXPECT_TRUE(p->isPlaying());
  h->Step(12);
  EXPECT_GT(p->frame(), 3);

  // Moves the sprite out of the camera's view; nothing is disabled, so only the visibility
  // callback can pause the player.
  p->transform()->set_position({100, 0, 0});
  h->Step(2);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->frame(), 0);
  EXPECT_TRUE(Near(Shown(p), kColors[0]));
  // Two seconds would hold two passes of a looping clip, so the empty loopTimes shows that it
  // stood still.
  h->Step(40);
  EXPECT_DOUBLE_EQ(p->time(), 0.0);
  EXPECT_TRUE(loopTimes.empty());

  p->transform()->set_position({0, 0, 0});
  h->Step(2);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_TRUE(Near(Shown(p), kColors[0]));
  // Whichever of the two steps above restarted the clip, four more put it at 0.2 or 0.25 s, both
  // within frame 2.
  h->Step(4);
  EXPECT_EQ(p->frame(), 2);
}

TEST_F(VideoTest, FollowsTheAppsPauseAndFocus) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4");
  p->Play();
  h->Step();
  h->Step(6);
  Application::SendPause(true);
  h->Step(30);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_NEAR(p->time(), 0.3, 1e-6);
  // Focus is lost before the pause ends, so the two causes overlap and ending one must not resume
  // playback while the other holds.
  Application::SendFocus(false);
  Application::SendPause(false);
  h->Step(10);
  EXPECT_FALSE(p->isPlaying()) << "still out of focus";
  Application::SendFocus(true);
  h->Step();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_NEAR(p->time(), 0.3, 1e-6);

  // Paused by the game: the app coming back does not start it.
  p->Pause();
  Application::SendPause(true);
  Application::SendPause(false);
  h->Step(3);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(VideoTest, TheSoundTrackPlaysOnTheTargetSourceAndPausesWithThePicture) {
  // One second of a sawtooth: it repeats every 50 samples, 441 times a second, and runs from
  // -10000 to 9600, within 16 bits.
  std::vector<int16_t> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
  ClipPlan clip;
  clip.sound = tone;
  ASSERT_TRUE(WriteClip(dir / "sound.mp4", clip));
  auto* src = GameObject::Create("Effects")->AddComponent<AudioSource>();
  src->playOnAwake = false;
  auto* p = MakePlayer(dir / "sound.mp4");
  p->SetTargetAudioSource(src);
  p->Play();
  h->Step();
  ASSERT_TRUE(src->isPlaying());
  ASSERT_NE(src->clip.get(), nullptr);
  EXPECT_NEAR(src->clip->length(), 1.0f, 0.1f);
  auto* dev = AudioSystem::Get().nullDevice();
  ASSERT_NE(dev, nullptr);
  ASSERT_EQ(dev->played().size(), 1u);
  EXPECT_EQ(dev->played()[0].source, "Effects");
  // No steps lie between these calls: the source has to follow Pause, Play and Stop at once.
  p->Pause();
  EXPECT_FALSE(src->isPlaying());
  p->Play();
  EXPECT_TRUE(src->isPlaying());
  p->Stop();
  EXPECT_FALSE(src->isPlaying());

  // Back where it was (as the splash does after the app was away): the rest of the sound plays.
  p->set_time(0.4);
  p->Play();
  h->Step();
  ASSERT_TRUE(src->isPlaying());
  ASSERT_NE(src->clip.get(), nullptr);
  // The source's clip holds only the sound from 0.4 s on, hence 0.6 s.
  EXPECT_NEAR(src->clip->length(), 0.6f, 0.1f);
  h->Advance(1.0);
  EXPECT_EQ(loopTimes.size(), 1u);
}

TEST_F(VideoTest, AClipWithoutSoundLeavesTheSourceAlone) {
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* src = GameObject::Create("Effects")->AddComponent<AudioSource>();
  src->playOnAwake = false;
  auto* p = MakePlayer(dir / "clip.mp4");
  p->SetTargetAudioSource(src);
  p->Play();
  h->Step(3);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->clip.get(), nullptr);
}

// On a decoding thread the frames arrive a little later, but in order, and the pass still ends
// only after the last frame was decoded.
TEST_F(VideoTest, OnAWorkerThreadThePassesEndAndTheFramesFollow) {
  // Set before the player is made; TearDown puts Auto back for the next test.
  video::SetDecodeMode(video::DecodeMode::Worker);
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  auto* p = MakePlayer(dir / "clip.mp4");
  p->isLooping = true;
  p->Play();
  // The number of steps the thread needs is not fixed, so this waits for the second loop event
  // instead of counting.
  ASSERT_TRUE(h->StepUntilReal([&] { return loopTimes.size() >= 2; }));
  EXPECT_TRUE(errors.empty());
  // Paused first, so that frame 4 stays the wanted frame while the thread catches up.
  p->Pause();
  p->set_frame(4);
  ASSERT_TRUE(h->StepUntilReal([&] { return Near(Shown(p), kColors[4], 8); }));
  EXPECT_EQ(p->frame(), 4);
}

TEST_F(VideoTest, DestroyingAPlayerWhileItsThreadDecodesIsSafe) {
  video::SetDecodeMode(video::DecodeMode::Worker);
  ASSERT_TRUE(WriteClip(dir / "clip.mp4"));
  for (int i = 0; i < 4; ++i) {
    auto* p = MakePlayer(dir / "clip.mp4");
    p->Play();
    // Takes 0 to 3 steps, so the player is destroyed before its first step as well as at later
    // points.
    h->Step(i);
    Destroy(p->gameObject());
    h->Step();
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
