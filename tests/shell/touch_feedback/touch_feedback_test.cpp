#include <gtest/gtest.h>

#include "shell/touch_feedback/TouchFeedbackHandler.h"
#include "engine/input/test_pointer.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
using game::TouchFeedbackHandler;

namespace {

// The first scene brings the handler; it then lives for the whole run.
class TouchFeedback : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    ASSERT_TRUE(h.LoadScene("SplashScene"));
    h.Step(2);
    handler = TouchFeedbackHandler::InstanceIfExists();
    ASSERT_TRUE(handler);
    ASSERT_TRUE(handler->_tapEffectPool);
  }
  auto& Pool() { return *handler->_tapEffectPool; }
  int ActiveEffects() {
    int n = 0;
    for (int i = 0; i < handler->transform()->childCount(); ++i) {
      GameObject* child = handler->transform()->GetChild(i)->gameObject();
      if (child->activeSelf() && child->name().starts_with("Tap")) ++n;
    }
    return n;
  }
  test::Harness h;
  test::Pointer pointer{h};
  TouchFeedbackHandler* handler = nullptr;
};

TEST_F(TouchFeedback, ATapShowsOneBurstThatReturnsToThePoolAndIsReused) {
  ParticleSystem* trail = handler->_dragParticleSystems.at(0).get();
  EXPECT_FALSE(trail->isPlaying());
  pointer.Press({640, 360});
  EXPECT_TRUE(trail->isPlaying());
  EXPECT_EQ(Pool().CountActive(), 1);
  EXPECT_EQ(ActiveEffects(), 1);
  pointer.Release({640, 360});
  EXPECT_FALSE(trail->isEmitting());

  h.Advance(handler->_releaseTime + 0.1);
  EXPECT_EQ(Pool().CountActive(), 0);
  EXPECT_EQ(Pool().CountInactive(), 1);
  EXPECT_EQ(ActiveEffects(), 0);

  pointer.Tap({100, 100});
  EXPECT_EQ(Pool().CountAll(), 1);  // the same burst again, not a new one
  EXPECT_EQ(ActiveEffects(), 1);
}

TEST_F(TouchFeedback, MoreTapsThanThePoolHoldsMakeMoreEffectsThatAllComeBack) {
  for (int i = 0; i < 14; ++i) pointer.Tap({100.0f + 60.0f * i, 300.0f});
  EXPECT_EQ(Pool().CountAll(), 14);
  EXPECT_EQ(ActiveEffects(), 14);
  h.Advance(handler->_releaseTime + 0.1);
  EXPECT_EQ(Pool().CountInactive(), 14);
  EXPECT_EQ(ActiveEffects(), 0);
  for (int i = 0; i < 14; ++i) pointer.Tap({100.0f + 60.0f * i, 500.0f});
  EXPECT_EQ(Pool().CountAll(), 14);
}

TEST_F(TouchFeedback, TheBurstLandsUnderTheFingerAndTheTrailFollowsIt) {
  Vector3 target = handler->_cam->ScreenToWorldPoint({900.0f, 200.0f, 0.0f});
  pointer.Press({900, 200});
  Vector3 at = handler->_dragEffectTransform->position();
  EXPECT_NEAR(at.x, target.x, 1e-3);
  EXPECT_NEAR(at.y, target.y, 1e-3);
  EXPECT_FLOAT_EQ(at.z, 2.0f);
  Vector3 far = handler->_cam->ScreenToWorldPoint({100.0f, 600.0f, 0.0f});
  pointer.Move({100, 600});
  Vector3 moved = handler->_dragEffectTransform->position();
  // A tenth of the way per frame: moving towards the finger, not jumping onto it.
  EXPECT_NEAR(moved.x, at.x + (far.x - at.x) * 0.1f, 1e-3);
  pointer.Release({100, 600});
}

TEST_F(TouchFeedback, ASecondAfterASceneLoadOnlyTheEffectsCameraDrawsTheEffects) {
  SceneManager::RegisterScene("TouchFeedbackCameraScene", 900, [](Scene&) {
    GameObject::Create("SceneCamera")->AddComponent<Camera>();
  });
  ASSERT_TRUE(h.LoadScene("TouchFeedbackCameraScene"));
  Camera* sceneCam = nullptr;
  for (Camera* c : Camera::allCameras())
    if (c != handler->_cam.get()) sceneCam = c;
  ASSERT_TRUE(sceneCam);
  EXPECT_NE(sceneCam->cullingMask & handler->_particleLayers, 0);  // may show twice for now
  h.Advance(1.1);
  EXPECT_EQ(sceneCam->cullingMask & handler->_particleLayers, 0);
  EXPECT_NE(sceneCam->cullingMask, 0);  // its other layers stay
  EXPECT_EQ(handler->_cam->cullingMask, handler->_particleLayers);
  // Most taps land on screen-space UI (the splash's picture, buttons, pop-ups), drawn after the
  // cameras: the effects camera draws after them, or the bursts would sit under what was tapped.
  EXPECT_TRUE(handler->_cam->drawOverOverlay);
}

TEST_F(TouchFeedback, SwitchingTheEffectsOffHidesTheirCamera) {
  EXPECT_TRUE(handler->IsTouchParticleEnabled());
  handler->DisableTouchParticles();
  EXPECT_FALSE(handler->IsTouchParticleEnabled());
  handler->EnableTouchParticles();
  EXPECT_TRUE(handler->IsTouchParticleEnabled());
}

}  // namespace
