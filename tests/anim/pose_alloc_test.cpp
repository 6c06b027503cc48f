// Animated characters write their poses without allocating once the first frames are past, and
// a property setter that destroys the animated object mid-write ends the write safely.
// operator new is counted in this program only.
#include "engine/testing/count_allocations.h"
#include "fixture.h"

using namespace animtest;

namespace {
// A flag whose setter may destroy the object it sits on.
struct Fuse : Behaviour {
  float level = 0;
  bool blowUp = false;
};

const bool kFuseRegistered = [] {
  AnimatableProperties::RegisterFloat<Fuse>(
      "level", [](Fuse& f) { return f.level; },
      [](Fuse& f, float v) {
        f.level = v;
        if (f.blowUp) DestroyImmediate(f.gameObject());
      });
  return true;
}();

// A figure of a root and `bones` children, each bone swinging and turning on a loop, the root
// blinking a child on and off; animated by an animator (blending two states on two layers) or a
// legacy animation.
struct Figure {
  GameObject* root;
  std::shared_ptr<AnimationClip> walk;
};
Figure MakeFigure(int bones, bool legacy) {
  auto* root = GameObject::Create("figure");
  auto walk = std::make_shared<AnimationClip>("walk");
  auto wave = std::make_shared<AnimationClip>("wave");
  for (int b = 0; b < bones; ++b) {
    std::string path = "bone" + std::to_string(b);
    GameObject::Create(path, root->transform());
    walk->SetCurve<Transform>(path, "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1.0f + b));
    walk->SetCurve<Transform>(path, "localPosition.y", AnimationCurve::Linear(0, 1, 1, 0));
    walk->SetCurve<Transform>(path, "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90));
    wave->SetCurve<Transform>(path, "localScale.x", AnimationCurve::Linear(0, 1, 1, 2));
  }
  GameObject::Create("lamp", root->transform());
  walk->SetCurve<GameObject>("lamp", "active", AnimationCurve::Constant(0, 1, 1));
  walk->wrapMode = WrapMode::Loop;
  wave->wrapMode = WrapMode::Loop;
  walk->set_length(1);
  wave->set_length(1);
  if (legacy) {
    auto* a = root->AddComponent<Animation>();
    a->clip = walk;
    a->Play();
  } else {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Walk", walk);
    ctrl->AddLayer("Arms").AddState("Wave", wave);
    auto* an = root->AddComponent<Animator>();
    an->set_runtimeAnimatorController(ctrl);
    an->SetLayerWeight(1, 0.5f);
  }
  return {root, walk};
}

long long NewsOver(test::Harness& h, int frames) {
  long long before = test::AllocationCount();
  h.Step(frames);
  return test::AllocationCount() - before;
}

TEST(PoseWrites, AnimatedFiguresAllocateNothingPerFrameOnceStarted) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy animation" : "animator");
    test::Harness h(Sixteenth());
    std::vector<GameObject*> figures;
    for (int i = 0; i < 20; ++i) figures.push_back(MakeFigure(12, legacy).root);
    h.Step(4);
    EXPECT_EQ(NewsOver(h, 40), 0);
    // They did move.
    Transform* bone = figures[3]->transform()->GetChild(2);
    EXPECT_GT(bone->localPosition().x, 0.0f);
    EXPECT_NE(bone->localEulerAngles().z, 0.0f);
  }
}

TEST(PoseWrites, ASetterDestroyingTheAnimatedObjectEndsTheWriteSafely) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy animation" : "animator");
    test::Harness h(Sixteenth());
    Figure f = MakeFigure(3, legacy);
    auto* fuse = f.root->AddComponent<Fuse>();
    Ref<GameObject> alive(f.root);
    // Added after the clip was first bound: the bindings are resolved again.
    f.walk->SetCurve<Fuse>("", "level", AnimationCurve::Linear(0, 0, 1, 1));
    h.Step(3);
    EXPECT_TRUE(alive);
    EXPECT_GT(fuse->level, 0.0f);
    fuse->blowUp = true;
    h.Step();
    EXPECT_FALSE(alive);
    h.Step(3);
  }
}
}  // namespace
