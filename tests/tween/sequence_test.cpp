/*
 * Plays sequences of tweens through a stepped engine and checks in which frame their items run and
 * what values they leave behind. A test builds a timeline, advances it with h.Step, then compares
 * the record filled by Mark or reads the transforms. One step is a sixtieth of a second, so a time
 * of 0.5 s means frame 30. A sequence accepts items only until it starts, which is why the
 * timelines are built in full before the first step.
 */
#include "tween_fixture.h"

using namespace tween_test;

namespace {
class Sequences : public TweenFixture {
 protected:
  // A second object lets a test tell what one child moved from what another did. It can be created
  // here because the base class, and with it the harness, is constructed first.
  Transform* other = GameObject::Create("other")->transform();
};
}  // namespace

// Every item lands on the frame its time says (60 frames per second), in timeline order.
TEST_F(Sequences, ItemsStartAndCallbacksFireOnTheirExactFrames) {
  Sequence s = tween::NewSequence();
  // The interval prepended at the end shifts the whole timeline: a runs from 0.5 s to 1.5 s,
  // frames 30 to 90, and b and c run from 90 to 120. Inserted times shift too, so d starts at 0.25
  // + 0.5 = 0.75 s, frame 45.
  s.Append(tween::MoveX(tr, 1, 1).SetEase(Ease::Linear).OnStart(Mark("a start")).OnComplete(Mark("a done")))
      .Append(tween::MoveX(tr, 3, 0.5f).SetEase(Ease::Linear).OnStart(Mark("b start")).OnComplete(Mark("b done")))
      .Join(tween::Scale(tr, 2.0f, 0.5f).OnStart(Mark("c start")).OnComplete(Mark("c done")))
      .Insert(0.25f, tween::MoveY(other, 1, 0.25f).OnStart(Mark("d start")).OnComplete(Mark("d done")))
      .InsertCallback(0.5f, Mark("at 0.5"))
      .AppendCallback(Mark("after b"))
      .AppendInterval(0.5f)
      .AppendCallback(Mark("after interval"))
      .PrependInterval(0.5f)  // everything above half a second later
      .OnStart(Mark("seq start"))
      .OnComplete(Mark("seq done"));
  EXPECT_TRUE(calls.empty());
  h.Step(89);
  EXPECT_NEAR(tr->position().x, 59.0f / 60.0f, 1e-3f);
  // Frame 105 is half-way through b, which goes from 1 to 3, so x is 2. Had b read its start while
  // x was still 0, x would be 1.5 here.
  h.Step(16);
  EXPECT_NEAR(tr->position().x, 2.0f, 1e-3f) << "b read its start where a ended";
  h.Step(60);

  // The order within a frame counts as well: at 60 d completes before the callback placed at that
  // same time, and at 90 a completes before b and c start.
  std::vector<std::pair<std::string, int>> expected = {
      {"seq start", 1},   {"a start", 30},   {"d start", 45},      {"d done", 60},
      {"at 0.5", 60},     {"a done", 90},    {"b start", 90},      {"c start", 90},
      {"b done", 120},    {"c done", 120},   {"after b", 120},     {"after interval", 150},
      {"seq done", 150},
  };
  std::vector<std::pair<std::string, int>> got;
  for (auto& c : calls) got.emplace_back(c.what, c.frame);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(tr->position(), Vector3(3, 0, 0));
  EXPECT_EQ(tr->localScale(), Vector3(2.0f));
  EXPECT_EQ(other->position(), Vector3(0, 1, 0));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ACallbackAtZeroFiresOnTheFirstFrame) {
  tween::NewSequence().InsertCallback(0, Mark("zero")).Append(tween::MoveX(tr, 1, 0.5f));
  EXPECT_TRUE(calls.empty());
  h.Step();
  EXPECT_EQ(FrameOf("zero"), 1);
  // The sequence ends at frame 30, so these steps run past its end and would reveal a second
  // firing.
  h.Step(40);
  EXPECT_EQ(Count("zero"), 1);
}

TEST_F(Sequences, RestartLoopsRewindTheChildrenAndRepeatCallbacks) {
  // A loop lasts 0.5 s, so loops end at frames 30, 60 and 90, and the quarter callback comes at
  // 15, 45 and 75.
  Sequence s = tween::NewSequence()
                   .Append(tween::MoveX(tr, 1, 0.5f).SetEase(Ease::Linear))
                   .AppendCallback(Mark("end of loop"))
                   .InsertCallback(0.25f, Mark("quarter"))
                   .SetLoops(3)
                   .OnComplete(Mark("done"));
  h.Step(30);
  EXPECT_EQ(tr->position().x, 1.0f);
  EXPECT_EQ(Count("end of loop"), 1);
  h.Step();
  EXPECT_NEAR(tr->position().x, 1.0f / 30.0f, 1e-3f) << "the second loop starts over";
  h.Step(59);
  EXPECT_EQ(Count("end of loop"), 3);
  EXPECT_EQ(Count("quarter"), 3) << "once per loop";
  EXPECT_EQ(FrameOf("quarter"), 15);
  EXPECT_EQ(FrameOf("done"), 90);
}

TEST_F(Sequences, YoyoPlaysTheTimelineBackwards) {
  // Forward takes 60 frames, x first and then y. The way back undoes y first, so frame 90 shows
  // (1, 0, 0), and x then falls to 0 by frame 120.
  tween::NewSequence()
      .Append(tween::MoveX(tr, 1, 0.5f).SetEase(Ease::Linear))
      .Append(tween::MoveY(tr, 1, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete(Mark("done"));
  h.Step(60);
  EXPECT_EQ(tr->position(), Vector3(1, 1, 0));
  h.Step(30);
  EXPECT_TRUE(Near(tr->position(), {1, 0, 0}, 1e-3f));
  h.Step(15);
  EXPECT_TRUE(Near(tr->position(), {0.5f, 0, 0}, 1e-3f));
  h.Step(15);
  EXPECT_EQ(tr->position(), Vector3(0, 0, 0));
  EXPECT_EQ(FrameOf("done"), 120);
}

TEST_F(Sequences, KillStopsEverythingAndKillCompletePlaysToTheEnd) {
  Sequence a = tween::NewSequence()
                   .Append(tween::MoveX(tr, 1, 1).SetEase(Ease::Linear).OnComplete(Mark("a child done")))
                   .AppendCallback(Mark("a callback"))
                   .OnComplete(Mark("a done"))
                   .OnKill(Mark("a kill"));
  Sequence b = tween::NewSequence()
                   .Append(tween::MoveX(other, 1, 1).OnComplete(Mark("b child done")))
                   .AppendCallback(Mark("b callback"))
                   .OnComplete(Mark("b done"))
                   .OnKill(Mark("b kill"));
  h.Step(30);
  a.Kill();
  // Kill(true) plays the rest inside the call: the child completes, the callback at the end fires,
  // then the sequence completes and is killed. The plain kill of a before it records nothing but
  // its kill callback.
  b.Kill(true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a kill", "b child done", "b callback", "b done", "b kill"}));
  EXPECT_EQ(other->position().x, 1.0f);
  float x = tr->position().x;
  h.Step(60);
  EXPECT_EQ(tr->position().x, x) << "a killed sequence moves nothing";
  EXPECT_EQ(Count("a child done"), 0);
}

TEST_F(Sequences, AChildsCallbackMayKillItsSequence) {
  // Declared before it is assigned because the child's callback captures it by reference and needs
  // the finished handle when it runs.
  Sequence s;
  s = tween::NewSequence()
          .Append(tween::MoveX(other, 1, 0.5f).OnComplete([&] { s.Kill(); }))
          .Append(tween::MoveY(other, 1, 0.5f))
          .OnUpdate(Mark("update"))
          .OnComplete(Mark("done"));
  h.Step(60);
  // The first child completes in frame 30 and kills the sequence there, so updates are recorded
  // for frames 1 to 29 only.
  EXPECT_EQ(Count("update"), 29) << "nothing after the kill, not even this frame's update";
  EXPECT_EQ(Count("done"), 0);
  EXPECT_EQ(other->position(), Vector3(1, 0, 0));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ChildrenBelongToTheSequence) {
  Tween child = tween::MoveX(tr, 1, 1);
  Sequence s = tween::NewSequence().Append(child);
  EXPECT_EQ(tween::CountByTarget(tr), 0) << "not a tween of its own any more";
  // Once appended, the child ignores its own handle: it stays active after these calls and still
  // moves in the steps below.
  child.Kill();
  child.Pause();
  child.Complete();
  EXPECT_TRUE(child.IsActive());
  h.Step(30);
  EXPECT_GT(tr->position().x, 0.0f) << "the child's own controls did nothing";
  EXPECT_EQ(tween::Kill(tr), 0);
  s.Kill();
  EXPECT_FALSE(child.IsActive()) << "killed with its sequence";
}

TEST_F(Sequences, WhatCannotJoinIsRefusedWithALogLine) {
  Tween started = tween::MoveX(tr, 1, 1);
  h.Step();
  Tween fresh = tween::MoveY(tr, 1, 1);
  Sequence s = tween::NewSequence().Append(started);
  EXPECT_TRUE(h.LogContains("cannot be added"));
  s.Append(fresh);
  // The fresh tween was accepted by s without a log line, so the second refusal counted here comes
  // from t.
  Sequence t = tween::NewSequence().Append(fresh);  // already in s
  EXPECT_EQ(h.LogCount("cannot be added"), 2);
  // This step starts s, which closes it to further items.
  h.Step();
  h.ClearLog();
  s.Append(tween::MoveZ(tr, 1, 1));
  EXPECT_TRUE(h.LogContains("takes no more items")) << "a sequence that started is closed";
}

TEST_F(Sequences, AChildWhoseTargetDiesIsSkippedAndTheRestPlaysOn) {
  GameObject* doomed = GameObject::Create("doomed");
  tween::NewSequence()
      .Append(tween::MoveX(doomed->transform(), 1, 0.5f).OnComplete(Mark("doomed done")))
      .Append(tween::MoveX(other, 1, 0.5f))
      .AppendCallback(Mark("callback"))
      .OnComplete(Mark("done"));
  // The target dies at frame 10, in the middle of the first child. Its 0.5 s slot is still kept,
  // so the second child ends at 0.5 + 0.5 = 1 s, frame 60.
  h.Step(10);
  Destroy(doomed);
  h.Step(60);
  EXPECT_EQ(Count("doomed done"), 0);
  EXPECT_EQ(other->position().x, 1.0f);
  EXPECT_EQ(FrameOf("callback"), 60);
  EXPECT_EQ(FrameOf("done"), 60);
}

TEST_F(Sequences, SequencesNestAndRestartWithTheirDelay) {
  // With the outer delay the inner sequence runs from frame 30 to 60 and the second move from 60
  // to 90.
  Sequence inner = tween::NewSequence().Append(tween::MoveX(tr, 1, 0.5f)).AppendCallback(Mark("inner end"));
  Sequence outer = tween::NewSequence()
                       .Append(inner)
                       .Append(tween::MoveX(tr, 2, 0.5f))
                       .SetDelay(0.5f)
                       .SetAutoKill(false)
                       .OnComplete(Mark("outer done"));
  h.Step(90);
  EXPECT_EQ(FrameOf("inner end"), 60);
  EXPECT_EQ(FrameOf("outer done"), 90);
  EXPECT_EQ(tr->position().x, 2.0f);

  outer.Restart();
  EXPECT_EQ(tr->position().x, 0.0f) << "rewound at once";
  // 29 steps stop one short of the delay's end, and 61 more complete the same 90 frames as the
  // first run.
  h.Step(29);
  EXPECT_EQ(tr->position().x, 0.0f) << "the delay again";
  h.Step(61);
  EXPECT_EQ(Count("inner end"), 2);
  EXPECT_EQ(Count("outer done"), 2);
  EXPECT_EQ(tr->position().x, 2.0f);
}

TEST_F(Sequences, KillByIdReachesSequences) {
  tween::NewSequence().Append(tween::MoveX(tr, 1, 1)).SetId("Drag").OnKill(Mark("killed"));
  tween::DelayedCall(1, Mark("call")).SetId("Drag");
  // The count covers both kinds that carry the id, a sequence and a delayed call; 70 steps then
  // pass the second at which the call was due.
  EXPECT_EQ(tween::Kill("Drag"), 2);
  EXPECT_EQ(Count("killed"), 1);
  h.Step(70);
  EXPECT_EQ(Count("call"), 0);
}
