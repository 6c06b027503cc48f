/*
 * Checks the order in which the initializer starts its modules, using scripted modules that answer
 * as told and write their name to a shared log on every start. One module runs at a time, and its
 * answer lets the next one begin; a failed one goes to the back of the queue or is dropped.
 * Modules that need internet are parked while offline and looked at again every 30 seconds.
 * Comparing the log with an expected list therefore checks order, retries and omissions together.
 */
#include <gtest/gtest.h>

#include "services/initializer/modules/InternetConnectivityInitializer.h"
#include "services/initializer/TheInitializer.h"
#include "engine/testing/harness.h"

using namespace engine;
using namespace game::ZizuVazUdivaz::Initializer::Modules;
using Strings = std::vector<std::string>;

namespace {
// Shared by all modules and tests here, so it must be cleared before each fixture test and each
// table case.
Strings g_log;

// A module that answers as it is told, recording every start.
struct Scripted : ModuleInitializer {
  enum class Answer { SucceedLater, SucceedAtOnce, FailLater, FailAtOnce, Never };
  std::vector<Answer> answers;  // one per start; the last repeats
  int starts = 0;
  void Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) override {
    g_log.push_back(name());
    // With two answers, starts 0 and 1 use them in turn and later starts repeat the second. An
    // empty list means success after a delay, and the check for it also keeps size() - 1 from
    // wrapping around.
    Answer a = answers.empty() ? Answer::SucceedLater : answers[std::min<size_t>(starts, answers.size() - 1)];
    // Counted before answering, because an answer given at once runs the callback inside this
    // call, and a restart from there must already see the next index.
    ++starts;
    switch (a) {
      case Answer::SucceedAtOnce: OnSuccess(onSuccess); break;
      case Answer::FailAtOnce: OnFailure(name() + " failed", onFailure); break;
      case Answer::SucceedLater:
        // The delayed call runs after Initialize has returned, so the callback is captured by
        // value.
        engine::Invoke(this, [this, onSuccess] { OnSuccess(onSuccess); }, 0.1f);
        break;
      case Answer::FailLater:
        engine::Invoke(this, [this, onFailure] { OnFailure(name() + " failed", onFailure); }, 0.1f);
        break;
      case Answer::Never: break;
    }
  }
};

class Queue : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  Scripted* Module(const char* name, std::vector<Scripted::Answer> answers, bool internet = false, bool retry = true) {
    auto* m = GameObject::Create(name, root->transform())->AddComponent<Scripted>();
    m->answers = std::move(answers);
    m->RequiresInternet = internet;
    m->RetryOnFailure = retry;
    modules.emplace_back(m);
    return m;
  }
  void Begin() {
    // The list is assigned after the component is added but before a frame runs, so the
    // initializer must not read it until its first frame.
    init = root->AddComponent<TheInitializer>();
    init->_moduleInitializers = modules;
  }
  // Members are built in the order they are declared, so the harness has to stand before root,
  // whose initializer already creates an engine object.
  test::Harness h;
  GameObject* root = GameObject::Create("TheInitializer");
  std::vector<Ref<ModuleInitializer>> modules;
  TheInitializer* init = nullptr;
};
using A = Scripted::Answer;
}  // namespace

TEST(QueueOrder, Table) {
  struct Case {
    const char* name;
    std::vector<std::vector<A>> answers;  // per module a, b, c
    std::vector<bool> retry;
    Strings expected;
  };
  // In the last case a and b fail and rejoin behind c, which succeeds. Then a fails again and
  // moves behind b, b succeeds, and a succeeds on its third start, giving a, b, c, a, b, a.
  std::vector<Case> cases = {
      {"all succeed", {{A::SucceedLater}, {A::SucceedLater}, {A::SucceedLater}}, {true, true, true}, {"a", "b", "c"}},
      {"failure with retry goes to the back", {{A::FailLater, A::SucceedLater}, {A::SucceedLater}, {A::SucceedLater}},
       {true, true, true}, {"a", "b", "c", "a"}},
      {"failure without retry is dropped", {{A::FailLater}, {A::SucceedLater}, {A::SucceedLater}},
       {false, true, true}, {"a", "b", "c"}},
      {"answers inside Initialize", {{A::SucceedAtOnce}, {A::FailAtOnce, A::SucceedAtOnce}, {A::SucceedAtOnce}},
       {true, true, true}, {"a", "b", "c", "b"}},
      {"two failing modules alternate", {{A::FailLater, A::FailLater, A::SucceedLater}, {A::FailLater, A::SucceedLater}, {A::SucceedLater}},
       {true, true, true}, {"a", "b", "c", "a", "b", "a"}},
  };
  for (auto& c : cases) {
    // A new harness per case keeps the objects of one case from starting modules in the next.
    test::Harness local;
    g_log.clear();
    auto* r = GameObject::Create("TheInitializer");
    std::vector<Ref<ModuleInitializer>> mods;
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      auto* m = GameObject::Create(names[i], r->transform())->AddComponent<Scripted>();
      m->answers = c.answers[i];
      m->RetryOnFailure = c.retry[i];
      mods.emplace_back(m);
    }
    r->AddComponent<TheInitializer>()->_moduleInitializers = mods;
    // The longest case has six starts with delayed answers of 0.1 s, so five seconds leave ample
    // room.
    local.Advance(5);
    EXPECT_EQ(g_log, c.expected) << c.name;
  }
}

TEST_F(Queue, AModuleThatNeverAnswersHoldsTheRun) {
  Module("a", {A::Never});
  Module("b", {A::SucceedLater});
  Begin();
  // There is no time limit on a module: after a full minute b has still not been started.
  h.Advance(60);
  EXPECT_EQ(g_log, (Strings{"a"}));
}

TEST_F(Queue, OfflineModulesAreParkedAndRecheckedEvery30Seconds) {
  // The flag must be off before the first frame, when the queue begins to decide which modules to
  // park.
  InternetConnectivityInitializer::HasInternet = false;
  Module("probe", {A::SucceedLater});
  Module("ads", {A::SucceedLater}, true);
  Module("consent", {A::SucceedLater}, true);
  Begin();
  // Long enough for the probe's answer at 0.1 s, but far from the first recheck at about 30 s.
  h.Advance(0.5);
  EXPECT_EQ(init->parkedQueue().size(), 2u) << "both parked as soon as the probe is done";
  EXPECT_EQ(h.LogCount("No internet connection"), 2);
  h.Advance(30);
  EXPECT_EQ(h.LogCount("No internet found, delaying module initialization to next check."), 1);
  h.Advance(30);
  EXPECT_EQ(h.LogCount("No internet found, delaying module initialization to next check."), 2);
  EXPECT_EQ(g_log, (Strings{"probe"}));
  InternetConnectivityInitializer::HasInternet = true;
  // The clock goes from about 60.5 s to 91.5 s. That takes in the third recheck, near 90 s, and
  // leaves over a second for both modules to start in their original order.
  h.Advance(31);
  EXPECT_EQ(g_log, (Strings{"probe", "ads", "consent"}));
}

TEST_F(Queue, AParkedModuleThatComesBackWhileTheLastIsStartingRunsInASecondRun) {
  InternetConnectivityInitializer::HasInternet = false;
  Module("net", {A::SucceedLater}, true);
  // The parked "net" leaves "slow" as the only module in the first run, and that run cannot end.
  // The recheck must therefore start "net" without waiting for it.
  Module("slow", {A::Never});
  Begin();
  h.Step();
  InternetConnectivityInitializer::HasInternet = true;
  h.Advance(31);
  EXPECT_EQ(g_log, (Strings{"slow", "net"})) << "the first run still waits on 'slow'";
}

TEST_F(Queue, NoModulesEndsAtOnceQuietly) {
  Begin();
  h.Step(3);
  EXPECT_TRUE(init->moduleQueue().empty());
  EXPECT_TRUE(g_log.empty());
}
