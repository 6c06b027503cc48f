/*
 * Checks the callbacks that states send to their behaviours: their order and times, the instances
 * each animator owns, and what a callback may do to the animator that is calling it. The fixture
 * wires three states to journaling behaviours that write to one shared list, so a test can compare
 * the whole sequence of calls. Tests that need a reaction set a function on the animator's own
 * instance, found through On, and then step frames. Requests made inside a callback take effect
 * only after the running update, which is why many tests step once more before checking.
 */
#include "fixture.h"

using namespace animtest;

// A (1 s, once) --exit 1--> B (loop); C spare. Every state journals its callbacks.
class Behaviours : public ::testing::Test {
 protected:
  Behaviours() : h(Sixteenth()) {
    ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("go", AnimatorControllerParameterType::Trigger);
    // At 1/16 s per frame this clip advances by 0.25 of its pass each frame, so the exit time of 1
    // is met in frame 5.
    auto& a0 = ctrl->AddState("A", TimeClip("a", 0.25f, false));
    auto& b0 = ctrl->AddState("B", TimeClip("b", 1, true));
    auto& c0 = ctrl->AddState("C", TimeClip("c", 1, true));
    a0.AddTransition(b0).SetExitTime(1.0f);
    // A fade of 0.125 s lasts two frames, during which both B and C are updated.
    b0.AddTransition(c0).SetDuration(0.125f).AddCondition(AnimatorConditionMode::If, 0, "go");
    for (auto* s : {&a0, &b0, &c0}) {
      auto& j = s->AddStateMachineBehaviour<Journaling>();
      j.label = s->name();
      j.journal = journal;
    }
  }
  // Finds the instance owned by this animator rather than the controller's prototype, which is why
  // callbacks set through it affect no other animator. Returns null for an unknown label, and
  // callers use the result unchecked.
  Journaling* On(Animator* a, const char* state) {
    for (auto* j : a->GetBehaviours<Journaling>())
      if (j->label == state) return j;
    return nullptr;
  }
  test::Harness h;
  std::shared_ptr<Strings> journal = std::make_shared<Strings>();
  std::shared_ptr<AnimatorController> ctrl;
};

TEST_F(Behaviours, EnterUpdateExitInOrderWithoutUpdateOnTheFirstAndLastFrame) {
  auto* a = MakeAnimator(ctrl);
  h.Step(6);
  a->SetTrigger("go");
  h.Step(3);
  // Frame 5 replaces A's last update with its exit. In frame 7 C enters before B's update, in
  // frame 8 both update, and in frame 9 B exits at 0.25 instead of updating.
  EXPECT_EQ(*journal, (Strings{
                          "Enter A 0", "Update A 0.25", "Update A 0.5", "Update A 0.75",  //
                          "Exit A 1", "Enter B 0",                                        // exit time met
                          "Update B 0.0625",                                              //
                          "Enter C 0",                                                    // cross-fade starts
                          "Update B 0.125", "Update B 0.1875", "Update C 0.0625",         //
                          "Exit B 0.25", "Update C 0.125",                                // and ends
                      }));
}

TEST_F(Behaviours, EachAnimatorHasItsOwnInstancePerState) {
  auto* a = MakeAnimator(ctrl, "a");
  auto* b = MakeAnimator(ctrl, "b");
  // The instances exist as soon as the controller is assigned, before any frame.
  ASSERT_EQ(a->GetBehaviours<Journaling>().size(), 3u);
  EXPECT_NE(On(a, "A"), On(a, "B"));
  EXPECT_NE(On(a, "A"), On(b, "A"));
  h.Step(1);
  b->Play("C");
  h.Step(1);
  EXPECT_EQ(On(a, "A")->enters, 1);
  EXPECT_EQ(On(b, "A")->enters, 1);
  EXPECT_EQ(On(b, "C")->enters, 1);
  EXPECT_EQ(On(a, "C")->enters, 0);
  // A new controller brings fresh instances.
  a->set_runtimeAnimatorController(std::make_shared<AnimatorOverrideController>(ctrl));
  // The override wraps the same controller, yet the count is back at 0: instances belong to the
  // assignment, not to the state definitions.
  EXPECT_EQ(On(a, "A")->enters, 0);
}

TEST_F(Behaviours, DisablingTheAnimatorOnEnterFreezesTheStateUntilEnabled) {
  auto* a = MakeAnimator(ctrl);
  h.Step(2);
  // The step waits (a tracing game) until game code enables the animator again.
  On(a, "C")->onEnter = [](Animator* an, const AnimatorStateInfo&) { an->set_enabled(false); };
  a->Play("C", 0, 0.5f);
  h.Step(1);
  EXPECT_FALSE(a->enabled());
  EXPECT_TRUE(In(a, "C"));
  // The callback disabled the animator in the middle of the update, but that update still finishes
  // and writes the pose.
  EXPECT_FLOAT_EQ(X(a), 0.5f);  // the pose of the state it entered
  h.Step(10);
  EXPECT_FLOAT_EQ(Now(a), 0.5f);
  a->set_enabled(true);
  h.Step(2);
  // Two frames add 2/16 to the frozen 0.5. The state resumes rather than restarts, so the enter
  // count stays at 1.
  EXPECT_FLOAT_EQ(Now(a), 0.625f);
  EXPECT_EQ(On(a, "C")->enters, 1);
}

TEST_F(Behaviours, PlayFromACallbackIsAppliedAtTheNextUpdate) {
  auto* a = MakeAnimator(ctrl);
  On(a, "B")->onUpdate = [](Animator* an, const AnimatorStateInfo& s) {
    if (s.normalizedTime >= 0.25f) an->Play("C", 0, 0.5f);
  };
  h.Step(9);  // B entered at frame 5, 0.25 at frame 9
  // The callback asked for C during frame 9, inside the update, so B remains current until the
  // next one.
  EXPECT_TRUE(In(a, "B"));
  h.Step(1);
  EXPECT_TRUE(In(a, "C"));
  EXPECT_FLOAT_EQ(Now(a), 0.5f);
  EXPECT_EQ(On(a, "C")->enters, 1);
}

TEST_F(Behaviours, CallbacksMayNotEvaluateTheirOwnAnimator) {
  auto* a = MakeAnimator(ctrl);
  On(a, "A")->onEnter = [](Animator* an, const AnimatorStateInfo&) { an->Evaluate(1.0f); };
  h.Step(2);
  EXPECT_TRUE(h.LogContains("Evaluate inside its own update is ignored"));
  // Had the nested call been honoured, one second would have carried A through four of its 0.25 s
  // passes. Only the normal frame counts.
  EXPECT_FLOAT_EQ(Now(a), 0.25f);
}

TEST_F(Behaviours, AThrowingBehaviourIsLoggedAndTheOthersGoOn) {
  struct Thrower : StateMachineBehaviour {
    void OnStateEnter(Animator*, const AnimatorStateInfo&, int) override { throw std::runtime_error("boom"); }
  };
  auto ctrl2 = std::make_shared<AnimatorController>();
  auto& s = ctrl2->AddState("S", TimeClip("s", 1, true));
  // Added before the journaling behaviour, so the entries below show that a later behaviour is
  // still called after an exception.
  s.AddStateMachineBehaviour<Thrower>();
  auto& j = s.AddStateMachineBehaviour<Journaling>();
  j.label = "S";
  j.journal = journal;
  auto* a = MakeAnimator(ctrl2);
  h.Step(3);
  EXPECT_TRUE(h.LogContains("boom"));
  EXPECT_EQ(*journal, (Strings{"Enter S 0", "Update S 0.0625", "Update S 0.125"}));
  EXPECT_FLOAT_EQ(X(a), 0.125f);
}

TEST_F(Behaviours, ABehaviourMayDestroyItsAnimatorOrSwapItsController) {
  auto* a = MakeAnimator(ctrl, "doomed");
  auto* b = MakeAnimator(ctrl, "swapped");
  auto* c = MakeAnimator(ctrl, "later");  // updated after the others in the same pass
  // Runs in the first frame, after which the pointer a must not be used. The check below looks the
  // object up by name instead.
  On(a, "A")->onEnter = [](Animator* an, const AnimatorStateInfo&) { DestroyImmediate(an->gameObject()); };
  auto other = std::make_shared<AnimatorController>();
  other->AddState("Other", PoseClip("o", 1, 9));
  // Capturing the pointer by value keeps the new controller alive until the callback runs in frame
  // 5, when A exits.
  On(b, "A")->onExit = [other](Animator* an, const AnimatorStateInfo&) { an->set_runtimeAnimatorController(other); };
  h.Step(6);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  EXPECT_TRUE(In(b, "Other"));
  EXPECT_FLOAT_EQ(X(b), 9.0f);
  EXPECT_TRUE(In(c, "B"));
}

TEST_F(Behaviours, EnterAndExitStillArriveWhenAnExitCallbackDisablesTheAnimator) {
  auto* a = MakeAnimator(ctrl);
  On(a, "A")->onExit = [](Animator* an, const AnimatorStateInfo&) { an->set_enabled(false); };
  h.Step(8);
  // The exit callback disables the animator between the two calls of one switch, and B still gets
  // its enter. Nothing follows in the remaining three frames.
  EXPECT_EQ(*journal, (Strings{"Enter A 0", "Update A 0.25", "Update A 0.5", "Update A 0.75", "Exit A 1",
                               "Enter B 0"}));
  EXPECT_TRUE(In(a, "B"));
}

// A behaviour that ends a game once its state reaches 0.95, once per instance.
struct EndAt95 : StateMachineBehaviour {
  // The instance copies the pointer, not the number, so the test can read the count through the
  // prototype it got from the controller.
  std::shared_ptr<int> ended = std::make_shared<int>(0);
  // Belongs to the instance and is not cleared on enter, so playing the state again does not count
  // a second time.
  bool done = false;
  void OnStateUpdate(Animator* a, const AnimatorStateInfo&, int layer) override {
    if (!done && a->GetCurrentAnimatorStateInfo(layer).normalizedTime >= 0.95f) {
      done = true;
      ++*ended;
    }
  }
};

TEST_F(Behaviours, PerInstanceFlagsOutliveReEntries) {
  auto ctrl2 = std::make_shared<AnimatorController>();
  auto& s = ctrl2->AddState("Final", TimeClip("f", 1, false));
  auto& e = s.AddStateMachineBehaviour<EndAt95>();
  auto* a = MakeAnimator(ctrl2);
  h.Step(16);  // 0.9375
  EXPECT_EQ(*e.ended, 0);
  // Moves from 15/16 to 1.0 and so passes 0.95.
  h.Step(1);
  EXPECT_EQ(*e.ended, 1);
  a->Play("Final", 0, 0.0f);
  // Passes 0.95 again after the restart, but the flag is still set and the count stays at 1.
  h.Step(20);
  EXPECT_EQ(*e.ended, 1);
}
