#include "fixture.h"

using namespace animtest;

// A looping clip that walks x from 0 to 1 each second.
TEST(RootMotion, MovesTheObjectByTheClipsChangeTurnedByItsRotation) {
  test::Harness h(Sixteenth());
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("Walk", TimeClip("walk", 1.0f, true));
  auto* a = MakeAnimator(ctrl);
  Transform* t = a->transform();
  t->set_localPosition({5, 0, 0});
  t->set_localRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
  const Vector3 forward = t->localRotation() * Vector3(1, 0, 0);
  a->applyRootMotion = true;

  h.Step(8);
  // Half a second of the clip, less its first frame (the start it moves from).
  Vector3 moved = t->localPosition() - Vector3(5, 0, 0);
  EXPECT_NEAR(glm::dot(moved, forward), 0.5f - 1.0f / 16, 1e-4f);
  EXPECT_NEAR(glm::length(moved - forward * glm::dot(moved, forward)), 0.0f, 1e-4f);

  // Loops keep walking on instead of jumping back to the start.
  h.Step(40);
  EXPECT_GT(glm::dot(t->localPosition() - Vector3(5, 0, 0), forward), 2.5f);

  // Without root motion the curve sets the position again.
  a->applyRootMotion = false;
  h.Step(1);
  EXPECT_LT(t->localPosition().x, 1.0f);
}
