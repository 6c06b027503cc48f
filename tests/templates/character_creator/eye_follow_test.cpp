// Eye follow: the irises turn towards the finger by at most their radius, a forced look holds
// them for the move and the lockout, a head hidden during the lockout follows again once shown,
// and the control above several heads passes a look only to the eyes of the head shown.
#include <gtest/gtest.h>

#include "templates/character_creator/CharacterEyeFollow.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::GameTemplates::Generic_Creator::Scripts::ActiveEyeControl;
using game::MavoBase::GameTemplates::Generic_Creator::Scripts::CharacterEyeFollow;

namespace {

// Eyes at (-1, 1) and (1, 1) on a head at the origin, radius 0.2.
class EyeFollow : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    test::MainCamera(3.6f);
  }
  static CharacterEyeFollow* Head(const char* name, Transform* parent = nullptr) {
    auto* head = GameObject::Create(name, parent);
    head->SetActive(false);
    auto* eyes = head->AddComponent<CharacterEyeFollow>();
    auto* left = GameObject::Create("LeftIris", head->transform())->transform();
    left->set_localPosition({-1, 1, 0});
    auto* right = GameObject::Create("RightIris", head->transform())->transform();
    right->set_localPosition({1, 1, 0});
    eyes->_leftIris = left;
    eyes->_rightIris = right;
    eyes->_irisFreeMoveRadius = 0.2f;
    head->SetActive(true);
    return eyes;
  }
  static void ExpectOffset(CharacterEyeFollow* eyes, Vector3 offset, const char* what) {
    const Vector3 l = eyes->_leftIris->localPosition() - eyes->LeftRest();
    const Vector3 r = eyes->_rightIris->localPosition() - eyes->RightRest();
    EXPECT_NEAR(l.x, offset.x, 1e-3f) << what;
    EXPECT_NEAR(l.y, offset.y, 1e-3f) << what;
    EXPECT_NEAR(r.x, offset.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, offset.y, 1e-3f) << what;
  }
  test::Harness h;
};

TEST_F(EyeFollow, TheIrisesTurnTowardsTheFingerWithinTheirRadius) {
  CharacterEyeFollow* eyes = Head("Head");
  h.Step();
  struct Case {
    const char* what;
    Vector3 finger, offset;
  };
  const Case cases[] = {
      {"far to the right", {5, 1, 0}, {0.2f, 0, 0}},
      {"far down and left", {-3, -3, 0}, {-0.2f * 0.6f, -0.2f * 0.8f, 0}},
      // The middle is where the irises are now: a finger this near settles them half way to it.
      {"just above the middle", {0, 1.1f, 0}, {0, 0.05f, 0}},
      {"at the middle", {0, 1, 0}, {0, 0, 0}},
  };
  test::Pointer finger(h);
  for (const Case& c : cases) {
    finger.PressAt(c.finger);
    h.Advance(0.6);
    ExpectOffset(eyes, c.offset, c.what);
    finger.ReleaseAt(c.finger);
  }
  // Without a finger they stay where they last looked.
  h.Advance(0.5);
  ExpectOffset(eyes, {0, 0, 0}, "finger lifted");
}

TEST_F(EyeFollow, AForcedLookHoldsTheEyesForTheLockout) {
  CharacterEyeFollow* eyes = Head("Head");
  auto* hat = GameObject::Create("Hat")->transform();
  hat->set_position({0, 4, 0});
  h.Step();
  eyes->ForceLookAt(hat);
  EXPECT_TRUE(eyes->Blind());
  test::Pointer finger(h);
  finger.PressAt({5, 1, 0});
  // The move (0.1 s) and the lockout (1 s): the finger is not followed.
  h.Advance(1.0);
  ExpectOffset(eyes, {0, 0.2f, 0}, "still on the hat");
  h.Advance(0.2);
  EXPECT_FALSE(eyes->Blind());
  h.Advance(0.2);
  ExpectOffset(eyes, {0.2f, 0, 0}, "on the finger again");
  finger.ReleaseAt({5, 1, 0});
}

TEST_F(EyeFollow, AHeadHiddenDuringALockoutFollowsTheFingerOnceShown) {
  CharacterEyeFollow* eyes = Head("Head");
  auto* hat = GameObject::Create("Hat")->transform();
  hat->set_position({0, 4, 0});
  h.Step();
  eyes->ForceLookAt(hat);
  h.Step();
  eyes->gameObject()->SetActive(false);
  h.Advance(2.0);
  eyes->gameObject()->SetActive(true);
  EXPECT_FALSE(eyes->Blind());
  test::Pointer finger(h);
  finger.PressAt({5, 1, 0});
  h.Advance(0.3);
  ExpectOffset(eyes, {0.2f, 0, 0}, "follows");
  finger.ReleaseAt({5, 1, 0});
}

TEST_F(EyeFollow, TheControlPassesALookToTheHeadShown) {
  auto* heads = GameObject::Create("Heads");
  auto* control = heads->AddComponent<ActiveEyeControl>();
  control->_headParentTransform = heads->transform();
  CharacterEyeFollow* first = Head("Round", heads->transform());
  CharacterEyeFollow* second = Head("Square", heads->transform());
  auto* hat = GameObject::Create("Hat")->transform();
  hat->set_position({0, 4, 0});
  h.Step();
  // Never asked for its eyes yet: nothing.
  control->ForceLookAt(hat);
  EXPECT_FALSE(first->Blind());
  EXPECT_FALSE(second->Blind());

  first->gameObject()->SetActive(false);
  control->GetActiveEye();
  EXPECT_EQ(control->ActiveEye(), second);
  control->ForceLookAt(hat);
  EXPECT_FALSE(first->Blind());
  EXPECT_TRUE(second->Blind());

  second->gameObject()->SetActive(false);
  control->GetActiveEye();
  EXPECT_EQ(control->ActiveEye(), nullptr);
  control->ForceLookAt(hat);
}

}  // namespace
