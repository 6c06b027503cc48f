/*
 * Drives coroutines, delayed calls, tasks and worker jobs one frame at a time and checks in which
 * frame each resumes or stops. The harness advances the engine by hand, so nothing moves between
 * calls to Step or Advance. Bodies report through references to locals or to the fixture's log,
 * which the test reads after stepping. Routines are tied to the component that started them, while
 * tasks run without a host unless they await OwnedBy.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/testing/harness.h"

using namespace engine;

namespace {
struct Host : Behaviour {};

class Routines : public ::testing::Test {
 protected:
  test::Harness h;
  // Members initialise in declaration order, so the harness is up before this object is created.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> log;
  int64_t Frame() const { return Time::frameCount(); }
};
}  // namespace

TEST_F(Routines, StartRunsToTheFirstWaitAtOnce) {
  // The log comes in as a parameter because a coroutine frame stores its parameters, while a
  // lambda's captures stay in the closure object.
  auto body = [](std::vector<std::string>& out) -> Routine {
    out.push_back("first");
    co_await WaitNextFrame{};
    out.push_back("second");
  };
  host->StartCoroutine(body(log));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  h.Step();
  EXPECT_EQ(log.size(), 2u);
}

// When each kind of wait resumes, counted in frames after it was asked for (60 frames per
// second). The frame count during the k-th frame after `start` is start + k - 1.
TEST_F(Routines, WaitTimingTable) {
  struct Case {
    const char* name;
    std::function<Routine(int64_t&)> make;
    int64_t frames;
  };
  std::vector<Case> cases = {
      {"next frame", [](int64_t& at) -> Routine { co_await WaitNextFrame{}; at = Time::frameCount(); }, 1},
      {"three frames", [](int64_t& at) -> Routine { co_await WaitFrames{3}; at = Time::frameCount(); }, 3},
      {"zero seconds", [](int64_t& at) -> Routine { co_await WaitForSeconds{0}; at = Time::frameCount(); }, 1},
      {"0.1 s", [](int64_t& at) -> Routine { co_await WaitForSeconds{0.1f}; at = Time::frameCount(); }, 6},
      {"0.1 s real", [](int64_t& at) -> Routine { co_await WaitForSecondsRealtime{0.1f}; at = Time::frameCount(); }, 6},
      {"until already true",
       [](int64_t& at) -> Routine { co_await WaitUntil{[] { return true; }}; at = Time::frameCount(); }, 1},
      {"while already false",
       [](int64_t& at) -> Routine { co_await WaitWhile{[] { return false; }}; at = Time::frameCount(); }, 1},
  };
  for (auto& c : cases) {
    // -1 means not resumed yet; frame counts here are not negative.
    int64_t at = -1;
    int64_t start = Frame();
    host->StartCoroutine(c.make(at));
    // Even a zero wait or a condition that already holds must suspend once, so no case may finish
    // inside StartCoroutine.
    EXPECT_EQ(at, -1) << c.name << " resumed inside the call";
    // Two spare frames let a late resume show up as a wrong count instead of as no resume at all.
    h.Step(static_cast<int>(c.frames) + 2);
    // For "three frames" the resume comes in the third step, when the count is start + 2, and
    // start + 2 - start + 1 gives 3. For 0.1 s, 6 frames of 1/60 s make up the wait.
    EXPECT_EQ(at - start + 1, c.frames) << c.name;
  }
}

TEST_F(Routines, ScaledWaitsFreezeUnderTimeScaleZeroRealtimeWaitsDoNot) {
  bool scaled = false, real = false;
  auto s = [](bool& done) -> Routine {
    co_await WaitForSeconds{0.5f};
    done = true;
  };
  auto r = [](bool& done) -> Routine {
    co_await WaitForSecondsRealtime{0.5f};
    done = true;
  };
  Time::set_timeScale(0);
  host->StartCoroutine(s(scaled));
  host->StartCoroutine(r(real));
  h.Advance(1.0);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  Time::set_timeScale(1);
  // The frozen second counted for nothing towards the scaled wait, so it still needs its full 0.5
  // s, which 0.6 s covers.
  h.Advance(0.6);
  EXPECT_TRUE(scaled);
}

TEST_F(Routines, InvokeZeroRunsNextFrameNeverInsideTheCall) {
  int ran = 0;
  int64_t at = -1;
  engine::Invoke(host, [&] {
    ++ran;
    at = Frame();
  }, 0);
  EXPECT_EQ(ran, 0);
  int64_t start = Frame();
  h.Step();
  EXPECT_EQ(ran, 1);
  // The count read before a step is the one seen during it, so equality means the first step ran
  // the call.
  EXPECT_EQ(at, start) << "the very next frame";
  h.Step(5);
  EXPECT_EQ(ran, 1);
}

TEST_F(Routines, DeactivationStopsRoutinesDisablingDoesNot) {
  int ticks = 0;
  auto loop = [](int& n) -> Routine {
    while (true) {
      ++n;
      co_await WaitNextFrame{};
    }
  };
  host->StartCoroutine(loop(ticks));
  host->set_enabled(false);
  h.Step(3);
  // One tick comes from the start itself and three from the steps, all three with the component
  // disabled.
  EXPECT_EQ(ticks, 4);
  host->gameObject()->SetActive(false);
  h.Step(3);
  EXPECT_EQ(ticks, 4);
  host->gameObject()->SetActive(true);
  h.Step(3);
  EXPECT_EQ(ticks, 4) << "a stopped routine never comes back";
  // Starting on an inactive object is refused with a null handle.
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(host->StartCoroutine(loop(ticks)));
  EXPECT_TRUE(h.LogContains("inactive"));
}

TEST_F(Routines, DestroyStopsRoutinesAndInvokesOnceItTakesEffect) {
  int ticks = 0;
  auto loop = [](int& n) -> Routine {
    while (true) {
      co_await WaitNextFrame{};
      ++n;
    }
  };
  host->StartCoroutine(loop(ticks));
  // Due after three frames at 60 per second, well within the ten steps; had it survived the
  // destroy, ticks would be above 100.
  engine::Invoke(host, [&] { ticks += 100; }, 0.05f);
  Destroy(host->gameObject());
  h.Step(10);
  EXPECT_EQ(ticks, 1) << "the routine still runs in the frame the destroy was asked in";
}

TEST_F(Routines, NestedRoutinesAndStopping) {
  auto inner = [](std::vector<std::string>& out) -> Routine {
    out.push_back("inner start");
    co_await WaitFrames{2};
    out.push_back("inner end");
  };
  // The captured `inner` lives in the closure, not in the coroutine frame, so `outer` has to
  // outlive the routines made from it.
  auto outer = [inner](std::vector<std::string>& out) -> Routine {
    out.push_back("outer start");
    co_await inner(out);
    out.push_back("outer end");
  };
  host->StartCoroutine(outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  h.Step(2);
  // The inner wait ends in the second frame and the outer body carries on in that same frame,
  // without losing one to the handover.
  EXPECT_EQ(log.back(), "outer end");

  log.clear();
  Coroutine c = host->StartCoroutine(outer(log));
  // Stopping the outer handle also stops the inner routine it is waiting on, so "inner end" never
  // shows up either.
  host->StopCoroutine(c);
  h.Step(5);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(Routines, AwaitingAStartedRoutine) {
  auto slow = []() -> Routine { co_await WaitFrames{3}; };
  auto waiter = [](Coroutine c, std::vector<std::string>& out) -> Routine {
    co_await c;
    out.push_back("after");
  };
  Coroutine s = host->StartCoroutine(slow());
  host->StartCoroutine(waiter(s, log));
  h.Step(2);
  EXPECT_TRUE(log.empty());
  // The awaited routine ends in the third frame; the fourth step leaves room for the waiter to
  // resume one frame later.
  h.Step(2);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Routines, ResumeOrderFollowsTheOrderWaitsWereScheduled) {
  auto r = [](std::vector<std::string>& out, std::string name, float wait) -> Routine {
    co_await WaitForSeconds{wait};
    out.push_back(name);
  };
  // All three are due in the first frame; the order they asked in is the order they resume.
  host->StartCoroutine(r(log, "b", 0.012f));
  host->StartCoroutine(r(log, "a", 0.005f));
  host->StartCoroutine(r(log, "c", 0.010f));
  h.Step();
  // A frame lasts about 0.0167 s, longer than each wait. Sorting by due time would have given a,
  // c, b instead.
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(Routines, AThrowingRoutineIsLoggedAndEndsItsChain) {
  auto bad = []() -> Routine {
    co_await WaitNextFrame{};
    throw std::runtime_error("bad step");
  };
  auto outer = [bad](std::vector<std::string>& out) -> Routine {
    co_await bad();
    out.push_back("never");
  };
  host->StartCoroutine(outer(log));
  h.Step(3);
  EXPECT_TRUE(log.empty());
  // The error passes through two routines but is logged once, and the outer body does not go on
  // past its await.
  EXPECT_EQ(h.LogCount("bad step"), 1);
}

TEST_F(Routines, EndOfFrameAndFixedUpdateWaits) {
  struct Late : Behaviour {
    std::vector<std::string>* out;
    void LateUpdate() override { out->push_back("late"); }
  };
  auto* late = GameObject::Create("late")->AddComponent<Late>();
  // Must be set before the first step, because LateUpdate writes through this pointer.
  late->out = &log;
  auto eof = [](std::vector<std::string>& out) -> Routine {
    co_await WaitForEndOfFrame{};
    out.push_back("eof");
  };
  h.Step();
  log.clear();
  host->StartCoroutine(eof(log));
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"late", "eof"})) << "resumes after the frame's LateUpdate";
  int fixedAt = -1;
  auto fixed = [](int& at) -> Routine {
    co_await WaitForFixedUpdate{};
    at = static_cast<int>(Time::frameCount());
  };
  host->StartCoroutine(fixed(fixedAt));
  h.Step(3);
  // Checks just that the wait ended within three frames, not in which one.
  EXPECT_GE(fixedAt, 0);
}

TEST_F(Routines, NamedDelayedCallsSurviveDeactivationAndDieWithTheComponent) {
  struct Named : Behaviour {
    int calls = 0;
    // InvokeNamed finds its target by string, so the name has to be registered before it is used;
    // the constructor does that for each instance.
    Named() { RegisterMessage("Ring", &Named::Ring); }
    void Ring() { ++calls; }
  };
  auto* n = GameObject::Create("n")->AddComponent<Named>();
  n->InvokeNamed("Ring", 0.1f);
  EXPECT_TRUE(n->IsInvoking("Ring"));
  n->gameObject()->SetActive(false);
  h.Advance(0.2);
  EXPECT_EQ(n->calls, 1);
  n->InvokeNamed("Ring", 0.1f);
  // Cancelled before it is due, so the 0.2 s that follow leave the count at 1.
  n->CancelInvoke("Ring");
  h.Advance(0.2);
  EXPECT_EQ(n->calls, 1);
  n->InvokeNamed("Missing", 0);
  h.Step(2);
  EXPECT_TRUE(h.LogContains("Missing"));
}

TEST_F(Routines, TasksReturnValuesRethrowAndCancelWithTheirOwner) {
  auto compute = []() -> Task<int> {
    co_await WaitForSeconds{0.1f};
    co_return 42;
  };
  auto fail = []() -> Task<int> {
    co_await WaitNextFrame{};
    throw std::runtime_error("task failed");
  };
  // Awaiting a task hands back its value or rethrows its exception here, so an ordinary try/catch
  // works across the suspension.
  auto user = [&](int& got, std::string& err) -> Task<> {
    got = co_await compute();
    try {
      co_await fail();
    } catch (const std::exception& e) {
      err = e.what();
    }
  };
  int got = 0;
  std::string err;
  Task<> t = user(got, err);
  EXPECT_FALSE(t.IsDone());
  // Covers the 0.1 s wait in `compute` and the one extra frame that `fail` needs.
  h.Advance(0.3);
  EXPECT_EQ(got, 42);
  EXPECT_EQ(err, "task failed");
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(h.LogCount("task failed"), 0) << "an observed failure is not logged";

  // Fire and forget: a failure nobody awaits is logged.
  fail();
  h.Step(2);
  EXPECT_EQ(h.LogCount("task failed"), 1);

  // An owned task stops once its owner is gone.
  int steps = 0;
  auto owned = [](Host* owner, int& n) -> Task<> {
    co_await OwnedBy{owner};
    while (true) {
      ++n;
      co_await WaitNextFrame{};
    }
  };
  auto* other = GameObject::Create("owner")->AddComponent<Host>();
  Task<> o = owned(other, steps);
  h.Step(2);
  Destroy(other->gameObject());
  h.Step(3);
  // One count at the call, two from the first two steps and one in the frame of the destroy make
  // 4; OwnedBy itself costs no frame.
  EXPECT_EQ(steps, 4) << "runs until the destroy takes effect at the end of the frame";
  EXPECT_TRUE(o.IsCanceled());
}

TEST_F(Routines, WorkerTasksAndCancellation) {
  auto work = RunOnWorker([](const CancellationToken&) { return 7; });
  // Taking the shared_ptr by value keeps the job alive in the coroutine frame for as long as the
  // routine needs its result.
  auto waiter = [](std::shared_ptr<WorkTask<int>> w, int& out) -> Routine {
    co_await w;
    out = w->Result();
  };
  int out = 0;
  host->StartCoroutine(waiter(work, out));
  while (!work->IsDone()) std::this_thread::yield();
  h.Step(2);
  EXPECT_EQ(out, 7);

  CancellationTokenSource src;
  src.CancelAfter(5.0);
  auto linked = CancellationTokenSource::CreateLinked(src.Token(), CancellationToken());
  EXPECT_FALSE(linked.IsCancellationRequested());
  // The timeout follows the harness clock, so 5.1 s pass without real waiting, and the linked
  // token follows its source.
  h.Advance(5.1);
  EXPECT_TRUE(linked.IsCancellationRequested());
  auto canceled = RunOnWorker([](const CancellationToken&) { return 1; }, linked.Token());
  while (!canceled->IsDone()) std::this_thread::yield();
  EXPECT_EQ(canceled->status(), WorkStatus::Canceled);

  bool posted = false;
  // The join guarantees that the callback is queued before the step that runs it, and that the
  // thread is finished with `posted`.
  std::thread([&] { MainThread::Post([&] { posted = MainThread::IsMainThread(); }); }).join();
  h.Step();
  EXPECT_TRUE(posted);
}
