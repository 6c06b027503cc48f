// The brain following the live virtual camera, and extensions between the stages.
#include "engine/kits/camerarig/camerarig.h"

#include <gtest/gtest.h>

#include "engine/testing/harness.h"

using namespace engine;
using namespace engine::camerarig;

namespace {

// Notes the stages it saw and pushes the position after the body stage.
class Recorder : public CameraRigExtension {
 public:
  std::vector<Stage> stages;
  Vector3 push{0.0f};
  void PostPipelineStageCallback(VirtualCamera&, Stage stage, CameraState& state, float) override {
    stages.push_back(stage);
    if (stage == Stage::Body) state.rawPosition += push;
  }
};

class Rig : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* cam = GameObject::Create("Main Camera");
    brain = cam->AddComponent<CameraBrain>();
    target = GameObject::Create("Player")->transform();
    target->set_position({3, 1, 0});
  }
  VirtualCamera* Vcam(const char* name, int priority) {
    auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
  }
  test::Harness h;
  CameraBrain* brain = nullptr;
  Transform* target = nullptr;
};

TEST_F(Rig, TheBrainTakesTheHighestPriorityAndOfEqualsTheLastEnabled) {
  auto* low = Vcam("Low", 5);
  low->transform()->set_position({1, 1, -10});
  auto* high = Vcam("High", 20);
  high->follow = target;
  high->followOffset = {0, 2, -10};
  h.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), high);
  EXPECT_EQ(brain->transform()->position(), Vector3(3, 3, -10));
  target->set_position({5, 1, 0});
  h.Step();
  EXPECT_EQ(brain->transform()->position(), Vector3(5, 3, -10)) << "follows every frame";
  high->set_enabled(false);
  h.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), low);
  EXPECT_EQ(brain->transform()->position(), Vector3(1, 1, -10));
  auto* other = Vcam("Other", 5);
  other->transform()->set_position({-2, 0, -10});
  h.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), other);
  DestroyImmediate(other->gameObject());
  DestroyImmediate(low->gameObject());
  h.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(brain->transform()->position(), Vector3(-2, 0, -10)) << "left where it was";
}

TEST_F(Rig, ExtensionsRunAfterEveryStageAndTheBodyChangeReachesTheCamera) {
  auto* v = Vcam("Follow", 10);
  v->follow = target;
  v->lookAt = target;
  auto* rec = v->gameObject()->AddComponent<Recorder>();
  rec->push = {0, 0, -5};
  h.Step();
  EXPECT_EQ(rec->stages, (std::vector<Stage>{Stage::Body, Stage::Aim, Stage::Noise, Stage::Finalize}));
  EXPECT_EQ(brain->transform()->position(), Vector3(3, 1, -15));
  // The aim saw the moved body: the camera looks along +z at the target.
  Vector3 fwd = brain->transform()->forward();
  EXPECT_NEAR(fwd.z, 1, 1e-4f);
  rec->set_enabled(false);
  rec->stages.clear();
  h.Step();
  EXPECT_TRUE(rec->stages.empty()) << "a disabled extension is left out";
  EXPECT_EQ(brain->transform()->position(), Vector3(3, 1, -10));
}

}  // namespace
