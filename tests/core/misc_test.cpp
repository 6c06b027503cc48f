/*
 * Checks a set of unrelated engine services: random ranges, text formatting and parsing,
 * resources, application messages, load hooks, real time and system stages. Tests that need a
 * running engine build a Harness, whose scope is one run. The assets path, the registered assets
 * and the load hook are set before that Harness is built. State kept in statics outlasts the run,
 * so a test puts it back or compares it with an earlier value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/testing/harness.h"

using namespace engine;

TEST(RandomRanges, IntegersExcludeTheTopFloatsIncludeIt) {
  Random::InitState(1);
  // 2 is the highest integer Range(0, 3) may give; without this check a range that stopped at 1
  // would pass too.
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    float f = Random::Range(0.0f, 1.0f);
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
    sawTop |= v == 2;
  }
  EXPECT_TRUE(sawTop);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A reversed range gives its first argument back instead of failing, as the empty range above
  // does.
  EXPECT_EQ(Random::Range(5, 2), 5);
  Random::InitState(9);
  int a = Random::Range(0, 1000);
  Random::InitState(9);
  EXPECT_EQ(Random::Range(0, 1000), a);
}

TEST(Strings, FormatAndInvariantNumbers) {
  EXPECT_EQ(Format("[{0} : {1}] {2}", "File.cs", 12, "hi"), "[File.cs : 12] hi");
  EXPECT_EQ(Format("{} and {}", 1.5f, true), "1.5 and True");
  EXPECT_EQ(Format("{{x}}"), "{x}");
  EXPECT_EQ(ToString(0.1f), "0.1");
  EXPECT_EQ(ToString(3.0), "3");
  EXPECT_EQ(ToFixed(2.345, 1), "2.3");
  int i = 0;
  EXPECT_TRUE(TryParseInt(" 42 ", i));
  EXPECT_EQ(i, 42);
  EXPECT_FALSE(TryParseInt("4x", i));
  // Ties go to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4.
  EXPECT_EQ(Mathf::RoundHalfEven(2.5f), 2.0f);
  EXPECT_EQ(Mathf::RoundHalfEven(3.5f), 4.0f);
}

TEST(ResourcesFolder, TextByPathWithoutExtensionAndNoEscape) {
  auto dir = engine::test::MakeTempDir("resources");
  std::filesystem::create_directories(dir / "Resources/Storage");
  // Starts with a UTF-8 byte order mark, which the loaded text must not contain. The temporary
  // stream closes at the end of the statement, so the file is complete before it is read.
  std::ofstream(dir / "Resources/Storage/notes.json") << "\xEF\xBB\xBF{\"a\":1}";
  std::string old = Application::assetsPath();
  Application::SetAssetsPath(dir.string());
  test::Harness h;
  EXPECT_EQ(Resources::LoadText("Storage/notes"), "{\"a\":1}");
  EXPECT_FALSE(Resources::LoadText("Storage/missing"));
  EXPECT_FALSE(Resources::LoadText("../outside"));
  EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
  Application::SetAssetsPath(old);
  std::filesystem::remove_all(dir);
}

TEST(DataAssets, LoadedOncePerRunByPathAndFolder) {
  struct Settings : Object {
    int value = 3;
  };
  Resources::RegisterAsset("GameData/a", [] { return std::make_unique<Settings>(); });
  Resources::RegisterAsset("GameData/b", [] { return std::make_unique<Settings>(); });
  test::Harness h;
  auto* a = Resources::Load<Settings>("GameData/a");
  ASSERT_NE(a, nullptr);
  a->value = 9;
  // The factory would build a new object holding 3, so reading 9 shows that the second load
  // returned the same instance.
  EXPECT_EQ(Resources::Load<Settings>("GameData/a")->value, 9);
  EXPECT_EQ(Resources::LoadAll<Settings>("GameData").size(), 2u);
  EXPECT_EQ(Resources::Load<Settings>("Nope"), nullptr);
}

TEST(AppMessages, PauseFocusQuitReachActiveComponents) {
  struct Listener : Behaviour {
    std::vector<std::string> got;
    void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { got.push_back("quit"); }
  };
  test::Harness h;
  auto* l = GameObject::Create("l")->AddComponent<Listener>();
  auto* off = GameObject::Create("off");
  // Switched off before the component is added, so that component is not active when the messages
  // go out.
  off->SetActive(false);
  auto* silent = off->AddComponent<Listener>();
  Application::SendPause(true);
  Application::SendPause(false);
  Application::SendFocus(false);
  Application::SendQuit();
  EXPECT_EQ(l->got, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
  EXPECT_TRUE(silent->got.empty());
}

TEST(ProgramLoad, HooksRunWhenAnEngineStarts) {
  static int runs = 0;
  static bool registered = RegisterProgramLoad([] { ++runs; });
  (void)registered;
  // The hook stays registered if the test is repeated in one process, so the count is compared
  // with its earlier value, not with zero.
  int before = runs;
  { test::Harness h; }
  EXPECT_EQ(runs, before + 1);
}

// Work on other threads (a loopback server, a file read) runs on the wall clock: the engine's
// real time must not run ahead of it while a test waits for that work.
TEST(HarnessRealTime, RealTimeWaitsNeverRunAheadOfTheWallClock) {
  engine::test::Harness h;
  auto start = std::chrono::steady_clock::now();
  int frames = 0;
  // The condition counts its own calls and first holds on the 201st, which gives the engine clock
  // many frames in which it could run ahead.
  ASSERT_TRUE(h.StepUntilReal([&] { return ++frames > 200; }));
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LE(engine::Time::realtimeSinceStartup(), wall + 1e-6);
  EXPECT_GT(engine::Time::frameCount(), 0);
}

namespace {
struct EarlySystem : System {
  int calls = 0;
  void EventSystem() override { ++calls; }
};
// Adds a system ahead of itself the first time it runs, as a module's first component does.
struct LateSystem : System {
  int calls = 0;
  void EventSystem() override {
    ++calls;
    // The insert lands ahead of the entry now running and shifts it back, so a plain walk by index
    // would meet this system again. On later frames the call finds the system already there.
    Runtime::Current()->GetOrAddSystem<EarlySystem>(SystemOrder::Input);
  }
};
}  // namespace

// Run twice in one stage, a system delivered one press twice to the object under the finger.
TEST(Systems, OneAddedAheadWhileAStageRunsLeavesTheRunningOneAtOneCall) {
  test::Harness h;
  auto& late = h.runtime().GetOrAddSystem<LateSystem>(SystemOrder::EventSystem + 1);
  h.Step();
  EXPECT_EQ(late.calls, 1);
  auto* early = h.runtime().GetSystem<EarlySystem>();
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->calls, 0);  // it joins from the next frame on
  h.Step();
  EXPECT_EQ(late.calls, 2);
  EXPECT_EQ(early->calls, 1);
}
