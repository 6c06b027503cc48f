/*
 * Runs volume fades on a source frame by frame and checks the tweened value, the gain the device
 * gets, two fades overlapping on one source, and a fade whose source is destroyed.
 */
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/audio/audio_tween.h"

using namespace engine;
using audio_test::AudioTest;

TEST_F(AudioTest, FadeTweensTheVolumeAndReachesTheDevice) {
  AudioSource* src = Source("Music", Clip("menu", 10.0));
  src->loop = true;
  src->Play();
  bool done = false;
  tween::Fade(src, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  EXPECT_FLOAT_EQ(src->volume, 1.0f) << "nothing moves inside the creating call";
  // Frames last 0.05 s, so ten of them are half of the 1 s linear fade.
  h->Step(10);
  EXPECT_NEAR(src->volume, 0.5f, 1e-4);
  EXPECT_NEAR(device().voices()[0].params.gain, 0.5f, 1e-4) << "the device hears the fade";
  h->Step(10);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(src->volume, 0.0f);
  EXPECT_TRUE(src->isPlaying()) << "a fade to 0 does not stop the source";
}

TEST_F(AudioTest, ASecondFadeDoesNotKillTheFirst) {
  AudioSource* src = Source("Effects", Clip("fx", 10.0));
  int completed = 0;
  tween::Fade(src, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  h->Step(5);
  tween::Fade(src, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  EXPECT_EQ(tween::CountByTarget(src), 2);
  // At 0.75 s the first fade alone would give 0.25, but the second ends at 1 in the same frame and
  // overwrites it.
  h->Step(10);
  EXPECT_FLOAT_EQ(src->volume, 1.0f) << "the newer fade writes last";
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tween::CountByTarget(src), 1);
  h->Step(5);
  EXPECT_EQ(completed, 2) << "the first fade ran to its end";
  EXPECT_FLOAT_EQ(src->volume, 0.0f);
}

TEST_F(AudioTest, FadeDiesWithItsSource) {
  AudioSource* src = Source("S", Clip("fx", 10.0));
  tween::Fade(src, 0.0f, 1.0f);
  h->Step(2);
  // The fade is 0.1 s in and still has the source as its target.
  DestroyImmediate(src->gameObject());
  h->Step(30);
  EXPECT_EQ(tween::ActiveCount(), 0);
}
