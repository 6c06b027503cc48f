// The driver on a small scene: an overlay canvas over the 1280x720 frame (one canvas unit per
// pixel) with a button, two cards on top of each other, a draggable and a drop target, and a
// 2D sprite seen by a camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/script/driver.h"
#include "engine/script/finder.h"
#include "engine/script/monkey.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/registry.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using namespace engine::script;

namespace {

// What the pointer did to an object: presses, releases, clicks, drag positions, drops.
struct Recorder : Behaviour,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler {
  int downs = 0, ups = 0, clicks = 0;
  int64_t downFrame = -1, upFrame = -1;
  Vector2 downAt{0.0f}, upAt{0.0f};
  std::vector<Vector2> drags;
  std::vector<std::string> dropped;
  void OnPointerDown(PointerEventData& e) override {
    ++downs;
    downFrame = Time::frameCount();
    downAt = e.position;
  }
  void OnPointerUp(PointerEventData& e) override {
    ++ups;
    upFrame = Time::frameCount();
    upAt = e.position;
  }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override { drags.push_back(e.position); }
  void OnEndDrag(PointerEventData&) override {}
  void OnDrop(PointerEventData& e) override { dropped.push_back(e.pointerDrag ? e.pointerDrag->name() : ""); }
};

struct BackCounter : Behaviour {
  int backs = 0;
  bool paused = false;
  void Update() override { backs += Input::BackKeyReleased(); }
  void OnApplicationPause(bool p) override { paused = paused || p; }
};

class ScriptDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    back = GameObject::Create("Back")->AddComponent<BackCounter>();
    auto* canvasRt = RectTransform::Create("Canvas");
    canvasRt->gameObject()->AddComponent<Canvas>();
    canvasRt->gameObject()->AddComponent<GraphicRaycaster>();
    canvas = canvasRt;
    panel = Box("Panel", canvasRt, {0, 0}, {1280, 720});
    // Lower-left corner at (100, 100) in engine pixels: (100..300) x (520..620) in the frame.
    play = Box("PlayButton", panel, {100, 100}, {200, 100})->gameObject();
    play->AddComponent<Image>();
    play->AddComponent<Button>()->onClick.AddListener([] { sdk::Analytics().LogEvent("play_pressed"); });
    playRecorder = play->AddComponent<Recorder>();
    // Two cards of one name in one place: the later one is drawn, and hit, on top.
    lowCard = Card();
    highCard = Card();
    flour = Box("Flour", panel, {100, 400}, {80, 80})->gameObject();
    flour->AddComponent<Image>();
    flourRecorder = flour->AddComponent<Recorder>();
    bowl = Box("Bowl", panel, {900, 400}, {200, 120})->gameObject();
    bowl->AddComponent<Image>();
    bowlRecorder = bowl->AddComponent<Recorder>();
    h.Step();
  }

  RectTransform* Box(const std::string& name, Component* parent, Vector2 min, Vector2 size) {
    auto* rt = RectTransform::Create(name, parent->transform());
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(min);
    return rt;
  }
  Recorder* Card() {
    auto* g = Box("Card", panel, {600, 300}, {100, 100})->gameObject();
    g->AddComponent<Image>();
    return g->AddComponent<Recorder>();
  }

  // Plays `text` frame by frame as the app does; the driver's exit status.
  int Play(const std::string& text, int maxFrames = 60 * 120) {
    Script s;
    ParseError e;
    EXPECT_TRUE(ParseScript(text, s, e)) << e.line << ": " << e.reason;
    s.file = "test.jsonl";
    Driver d(std::move(s));
    startTime = Time::unscaledTime();
    for (int i = 0; i < maxFrames && d.running(); ++i) {
      h.Step();
      d.AfterFrame();
    }
    EXPECT_FALSE(d.running()) << "the script did not end";
    failure = d.failure();
    quitAsked = d.quitAsked();
    return d.exitCode();
  }
  double Elapsed() const { return Time::unscaledTime() - startTime; }

  test::Harness h;
  RectTransform* canvas = nullptr;
  RectTransform* panel = nullptr;
  GameObject* play = nullptr;
  GameObject* flour = nullptr;
  GameObject* bowl = nullptr;
  Recorder* playRecorder = nullptr;
  Recorder* lowCard = nullptr;
  Recorder* highCard = nullptr;
  Recorder* flourRecorder = nullptr;
  Recorder* bowlRecorder = nullptr;
  BackCounter* back = nullptr;
  double startTime = 0;
  std::string failure;
  bool quitAsked = false;
};

TEST_F(ScriptDriver, TapsAnObjectByNameAndAPointOfTheFrameFromTheTopLeft) {
  EXPECT_EQ(Play("{\"tap\": \"PlayButton\"}\n"
                 "{\"tap\": [110, 610]}\n"    // inside the button: the frame's y runs down
                 "{\"tap\": [110, 110]}\n"),  // the same x near the top: nothing there
            kExitDone);
  EXPECT_EQ(playRecorder->clicks, 2);
  // The press lands at the button's centre, in engine pixels (origin lower left).
  EXPECT_EQ(play->GetComponent<Recorder>()->downs, 2);
  EXPECT_NEAR(playRecorder->downAt.x, 110, 0.5f);
  EXPECT_NEAR(playRecorder->downAt.y, 719 - 610, 0.5f);
  // Press and release come on different frames, as with a finger.
  EXPECT_GT(playRecorder->upFrame, playRecorder->downFrame);
}

TEST_F(ScriptDriver, ANameSharedByTwoObjectsMeansTheOneATapWouldHit) {
  EXPECT_EQ(Resolve("Card"), highCard->gameObject());
  EXPECT_EQ(Play("{\"tap\": \"Card\"}\n"), kExitDone);
  EXPECT_EQ(highCard->clicks, 1);
  EXPECT_EQ(lowCard->clicks, 0);

  // Once the upper card lets taps through, a tap at the lower one reaches it: that one is meant.
  highCard->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(Resolve("Card"), lowCard->gameObject());
  // Neither can be hit: the first in hierarchy order.
  lowCard->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(Resolve("Card"), lowCard->gameObject());
}

TEST_F(ScriptDriver, FindsByPathOnlyWhatIsActiveVisibleAndOnScreen) {
  EXPECT_EQ(Resolve("Panel/PlayButton"), play);
  EXPECT_EQ(Resolve("Canvas/Panel/PlayButton"), play);
  EXPECT_EQ(Resolve("/Canvas/Panel/PlayButton"), play);
  EXPECT_EQ(Resolve("/Panel/PlayButton"), nullptr);  // Panel is no scene root
  EXPECT_EQ(Resolve("Canvas/PlayButton"), nullptr);  // not its parent

  play->SetActive(false);
  EXPECT_EQ(Resolve("PlayButton"), nullptr);
  play->SetActive(true);
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0;
  EXPECT_EQ(Resolve("PlayButton"), nullptr);
  group->alpha = 1;
  play->GetComponent<RectTransform>()->set_anchoredPosition({-500, 100});
  EXPECT_EQ(Resolve("PlayButton"), nullptr);
}

TEST_F(ScriptDriver, TouchPointOfASpriteIsItsRendererElseItsCollider) {
  engine::test::MainCamera(3.6f);  // 100 px per unit
  auto tex = Texture2D::Create(100, 100);
  auto* sprite = GameObject::Create("Sprite");
  sprite->transform()->set_position({2, 1, 0});
  sprite->AddComponent<SpriteRenderer>()->set_sprite(
      Sprite::Create(tex, Rect(0, 0, 100, 100), {0.5f, 0.5f}, 100.0f));
  auto* box = sprite->AddComponent<BoxCollider2D>();
  box->set_offset({1, 0});
  h.Step();
  Vector2 p;
  ASSERT_TRUE(TouchPoint(sprite, p));
  EXPECT_NEAR(p.x, 640 + 200, 1.0f);
  EXPECT_NEAR(p.y, 360 + 100, 1.0f);
  sprite->GetComponent<SpriteRenderer>()->set_enabled(false);
  ASSERT_TRUE(TouchPoint(sprite, p));
  EXPECT_NEAR(p.x, 640 + 300, 1.0f);
}

TEST_F(ScriptDriver, DragsInStepsOverTheTimeAndDropsOnTheTarget) {
  EXPECT_EQ(Play("{\"drag\": \"Flour\", \"to\": \"Bowl\", \"seconds\": 0.5}\n"), kExitDone);
  ASSERT_EQ(bowlRecorder->dropped, std::vector<std::string>{"Flour"});
  // From the flour's centre (140, 440) to the bowl's (1000, 460), a step a frame for 0.5 s.
  ASSERT_GE(flourRecorder->drags.size(), 25u);
  EXPECT_LE(flourRecorder->drags.size(), 32u);
  for (size_t i = 1; i < flourRecorder->drags.size(); ++i)
    EXPECT_GT(flourRecorder->drags[i].x, flourRecorder->drags[i - 1].x);
  EXPECT_NEAR(flourRecorder->downAt.x, 140, 0.5f);
  EXPECT_NEAR(flourRecorder->upAt.x, 1000, 0.5f);
  EXPECT_NEAR(flourRecorder->upAt.y, 460, 0.5f);
}

TEST_F(ScriptDriver, HoldsAlongThePathForTheTime) {
  EXPECT_EQ(Play("{\"hold\": \"Flour\", \"path\": [[400, 280], [400, 100]], \"seconds\": 1}\n"), kExitDone);
  // Pressed for a second of frames, released at the path's end (frame y 100 is engine y 619).
  int64_t held = flourRecorder->upFrame - flourRecorder->downFrame;
  EXPECT_GE(held, 59);
  EXPECT_LE(held, 63);
  EXPECT_NEAR(flourRecorder->upAt.x, 400, 0.5f);
  EXPECT_NEAR(flourRecorder->upAt.y, 619, 0.5f);
  // It passes the corner: first right along y 440 (frame 280 is engine 439), then up.
  bool corner = false;
  for (Vector2 p : flourRecorder->drags) corner = corner || (std::abs(p.x - 400) < 12 && std::abs(p.y - 439) < 12);
  EXPECT_TRUE(corner);
}

TEST_F(ScriptDriver, WaitsTheGameTimeAndPressesBack) {
  EXPECT_EQ(Play("{\"wait\": 1.5}\n"), kExitDone);
  EXPECT_NEAR(Elapsed(), 1.5, 1.5 / 60);
  EXPECT_EQ(Play("{\"key\": \"back\"}\n{\"key\": \"back\"}\n"), kExitDone);
  EXPECT_EQ(back->backs, 2);
}

TEST_F(ScriptDriver, WaitForEndsWhenTheObjectAppearsAndFailsWithItsLineAfterTheTimeout) {
  play->SetActive(false);
  Ref<GameObject> later(play);
  Invoke(back, [later] {
    if (later) later->SetActive(true);
  }, 2.0f);
  EXPECT_EQ(Play("{\"wait_for\": \"PlayButton\", \"timeout\": 5}\n"), kExitDone);
  EXPECT_NEAR(Elapsed(), 2.0, 3.0 / 60);

  EXPECT_EQ(Play("# looking for what is not there\n{\"wait_for\": \"Ghost\", \"timeout\": 1.5}\n{\"tap\": \"PlayButton\"}\n"),
            kExitMissing);
  EXPECT_EQ(failure, "test.jsonl:2: wait_for \"Ghost\": no active, visible object of that name within 1.5 s");
  EXPECT_NEAR(Elapsed(), 1.5, 2.0 / 60);
  EXPECT_EQ(playRecorder->clicks, 0);  // nothing after the failure ran
}

TEST_F(ScriptDriver, OptionalStepsGoOnWhenTheObjectIsNotThere) {
  EXPECT_EQ(Play("{\"wait_for\": \"Ghost\", \"timeout\": 1, \"optional\": true}\n"
                 "{\"tap\": \"Ghost\", \"optional\": true}\n"
                 "{\"tap\": \"PlayButton\", \"optional\": true}\n"),
            kExitDone);
  EXPECT_GE(Elapsed(), 1.0) << "the optional wait still waits its time";
  EXPECT_LT(Elapsed(), 1.2);
  EXPECT_EQ(playRecorder->clicks, 1) << "an optional tap on what is there taps";
  EXPECT_EQ(Play("{\"tap\": \"Ghost\", \"optional\": false}\n"), kExitMissing);
}

TEST_F(ScriptDriver, ATargetNotThereFailsAtOnce) {
  EXPECT_EQ(Play("{\"wait\": 0.1}\n{\"drag\": \"Flour\", \"to\": \"Oven\"}\n"), kExitMissing);
  EXPECT_EQ(failure, "test.jsonl:2: drag \"Oven\": no active, visible object of that name");
  EXPECT_EQ(flourRecorder->downs, 0);
}

TEST_F(ScriptDriver, ExpectsAnalyticsEventsOfThisRun) {
  EXPECT_EQ(Play("{\"tap\": \"PlayButton\"}\n{\"expect_event\": \"play_pressed\", \"timeout\": 1}\n"), kExitDone);
  EXPECT_EQ(Play("{\"expect_event\": \"play_pressed\", \"timeout\": 1}\n"), kExitDone);  // sent before: still counts
  EXPECT_EQ(Play("{\"expect_event\": \"game_sequence_completed\", \"timeout\": 0.5}\n"), kExitMissing);
  EXPECT_EQ(failure, "test.jsonl:1: expect_event \"game_sequence_completed\": not sent within 0.5 s");
}

// Each expectation takes the next event of its name: two expectations need two events, and
// an event sent before the previous expectation's match does not count again.
TEST_F(ScriptDriver, EachExpectationTakesAnEventOfItsOwn) {
  const char* twice =
      "{\"tap\": \"PlayButton\"}\n"
      "{\"expect_event\": \"play_pressed\", \"timeout\": 1}\n"
      "{\"expect_event\": \"play_pressed\", \"timeout\": 1}\n";
  EXPECT_EQ(Play(twice), kExitMissing);
  EXPECT_EQ(failure, "test.jsonl:3: expect_event \"play_pressed\": not sent within 1 s");

  sdk::Analytics().LogEvent("step_done");
  sdk::Analytics().LogEvent("other");
  sdk::Analytics().LogEvent("step_done");
  EXPECT_EQ(Play("{\"expect_event\": \"step_done\"}\n{\"expect_event\": \"other\"}\n{\"expect_event\": \"step_done\"}\n"),
            kExitDone);
  // Order matters: "other" came before the second "step_done", which the second line took.
  EXPECT_EQ(Play("{\"expect_event\": \"step_done\"}\n{\"expect_event\": \"step_done\"}\n"
                 "{\"expect_event\": \"other\", \"timeout\": 0.5}\n"),
            kExitMissing);
  EXPECT_EQ(failure, "test.jsonl:3: expect_event \"other\": not sent within 0.5 s");
}

TEST_F(ScriptDriver, QuitsAsAUserWouldAndAShotWithoutPixelsFails) {
  EXPECT_EQ(Play("{\"shot\": \"frame.png\"}\n"), kExitFailed);
  EXPECT_NE(failure.find("test.jsonl:1: shot \"frame.png\": nothing is drawn"), std::string::npos) << failure;

  EXPECT_EQ(Play("{\"quit\": true}\n{\"tap\": \"PlayButton\"}\n"), kExitDone);
  EXPECT_TRUE(quitAsked);
  EXPECT_TRUE(back->paused);
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(playRecorder->downs, 0);  // nothing after the quit runs
}

// What the monkey's input looked like from inside the app, frame by frame.
struct Seen {
  std::vector<std::string> lines;
  int downs = 0, ups = 0, backs = 0, moves = 0;
  bool offScreen = false;
};
struct InputLog : Behaviour, Seen {
  Vector3 last{0.0f};
  int64_t first = -1;
  void Update() override {
    if (first < 0) first = Time::frameCount();
    const Vector3 p = Input::mousePosition();
    offScreen = offScreen || p.x < 0 || p.y < 0 || p.x >= Screen::width() || p.y >= Screen::height();
    auto at = [&] {
      return std::to_string(Time::frameCount() - first) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
    };
    if (Input::GetMouseButtonDown(0)) ++downs, lines.push_back("down " + at());
    if (Input::GetMouseButtonUp(0)) ++ups, lines.push_back("up " + at());
    if (Input::GetMouseButton(0) && p != last) ++moves;
    if (Input::BackKeyReleased()) ++backs, lines.push_back("back " + at());
    last = p;
  }
};

class MonkeyInput : public ScriptDriver {
 protected:
  // A fresh monkey of `seed` for `seconds`, then stopped: the presses, releases and back keys
  // the app saw, one line each with its frame and point.
  std::vector<std::string> Play(uint64_t seed, double seconds) {
    auto* g = GameObject::Create("InputLog");
    auto* log = g->AddComponent<InputLog>();
    Monkey m(seed);
    const double until = Time::unscaledTime() + seconds;
    while (Time::unscaledTime() < until) {
      h.Step();
      m.AfterFrame();
    }
    m.Stop();
    for (int i = 0; i < 3; ++i) {
      h.Step();
      m.AfterFrame();
    }
    EXPECT_TRUE(m.stopped());
    summary = m.Summary();
    seen = static_cast<const Seen&>(*log);
    std::vector<std::string> out = log->lines;
    DestroyImmediate(g);
    h.Step();
    return out;
  }
  std::string summary;
  Seen seen;
};

TEST_F(MonkeyInput, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
  const auto first = Play(42, 30);
  const std::string firstSummary = summary;
  EXPECT_EQ(Play(42, 30), first);
  EXPECT_EQ(summary, firstSummary);
  EXPECT_NE(Play(43, 30), first);
}

TEST_F(MonkeyInput, EveryKindOfGestureOnScreenAndEveryPressLetGo) {
  Play(7, 120);
  for (const char* kind : {"taps ", "drags ", "holds ", "bursts ", "idle stretches ", "back keys "})
    EXPECT_EQ(summary.find(std::string(kind) + "0,"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("back keys 0"), std::string::npos) << summary;
  EXPECT_EQ(seen.downs, seen.ups) << "stopped with a finger down";
  EXPECT_GT(seen.moves, 0);
  EXPECT_FALSE(seen.offScreen);
  EXPECT_GT(seen.backs, 0);
  EXPECT_GT(playRecorder->clicks + lowCard->clicks + highCard->clicks + flourRecorder->clicks + bowlRecorder->clicks, 0)
      << "what is on screen was tapped";
  EXPECT_GT(flourRecorder->drags.size() + bowlRecorder->drags.size() + playRecorder->drags.size(), 0u)
      << "what is on screen was dragged";
}

}  // namespace
