// A small cooking step built as a scene builder would: its animator comes from animator data, its
// drag, hold and stir steps from the kit. A finger plays it; the state behaviours fire at their
// frames, the sub-steps open and hand back, and the mini-game ends.
#include <memory>

#include "minigame/cooking/CookingDragSetup.h"
#include "minigame/cooking/CookingHoldSetup.h"
#include "minigame/cooking/CookingMixSetup.h"
#include "minigame/cooking/CookingSoundsHandler.h"
#include "minigame/cooking/CookingStateBehaviours.h"
#include "minigame/cooking/DraggingGameHandler.h"
#include "minigame/cooking/MoveRotateAndScale.h"
#include "minigame/cooking/TracingGameHandler.h"
#include "minigame/MiniGame.h"
#include "minigame/MiniGameEvents.h"
#include "minigame/touch/basic/Trigger.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "services/core/PluginManager.h"
#include "engine/anim/animator_data.h"
#include "engine/audio/audio.h"
#include "scenes/scenes.h"
#include "tests/minigame/touch/touch_fixture.h"

using namespace touchkit;
using engine::Animator;
using engine::GameObject;
using game::CookingDragSetup;
namespace S = game::MavoBase::GameUtils::Scripts;
using game::MavoBase::Core::Scripts::EventSequence;
using game::MavoBase::Core::Scripts::MiniGame;
using game::MavoBase::Core::GameTemplates::Tracing::TracingGameManager;

namespace {

// Pour and Enter last 1 s, Mix 2 s; Loop repeats every second.
constexpr const char* kStepData = R"({
  "name": "FixtureStep",
  "clips": {
    "Idle": {"length": 1, "loop": true,
             "curves": [{"path": "Bowl", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 3], [1, 0]]}]},
    "Pour": {"length": 1, "curves": [{"path": "Flour", "property": "localEulerAngles.z", "keys": [[0, 0], [1, -60]]}]},
    "Mix": {"length": 2, "curves": [{"path": "Dough", "property": "localScale.x", "keys": [[0, 1], [2, 1.5]]}]},
    "Loop": {"length": 1, "loop": true}
  },
  "default": "00_Idle",
  "states": [
    {"name": "00_Idle", "clip": "Idle"},
    {"name": "01_Flour_Pour", "clip": "Pour", "transitions": [{"to": "00_Idle", "exitTime": 1}],
     "behaviours": [
       {"type": "PlaySoundsBehaviour", "totalFrame": 60, "soundInfos": [{"ClipName": "Pop", "FrameNumber": 30}]},
       {"type": "EventSequenceStateBehaviour", "totalFrames": 20, "eventInfo": [{"EventIndex": 0, "FrameNumber": 10}]}]},
    {"name": "02_Stir_Loop", "clip": "Loop",
     "behaviours": [
       {"type": "PlaySoundsBehaviour", "totalFrame": 60, "isLooping": true, "stopSoundOnExit": true,
        "soundInfos": [{"ClipName": "Stir", "FrameNumber": 30}]},
       {"type": "EventSequenceStateBehaviour", "totalFrames": 20,
        "eventInfo": [{"EventIndex": 1, "FrameNumber": 10}, {"EventIndex": 2, "FrameNumber": 10, "Loop": true}]}]},
    {"name": "03_Pour_Once", "clip": "Loop",
     "behaviours": [{"type": "PlaySoundsBehaviour", "totalFrame": 60, "soundInfos": [{"ClipName": "Stir", "FrameNumber": 30}]}]},
    {"name": "17_Dough_Mixing", "clip": "Mix"},
    {"name": "05_Dough_Enter", "clip": "Pour",
     "behaviours": [{"type": "LoadDraggingGameBehaviour", "targetFrame": 45, "totalFrame": 60, "index": 1}]},
    {"name": "06_Cut", "clip": "Pour", "transitions": [{"to": "07_Serve", "exitTime": 1}],
     "behaviours": [{"type": "LoadTracingGameBehaviour", "index": 0}]},
    {"name": "07_Serve", "clip": "Pour", "transitions": [{"to": "00_Idle", "exitTime": 1}],
     "behaviours": [{"type": "GameEndBehaviour", "hasDelay": true, "delay": 0.5}]}
  ]
})";

engine::AudioClip* Tone(const char* name, float seconds = 0.2f) {
  return engine::AudioClip::Create(name, std::vector<int16_t>(static_cast<size_t>(22050 * seconds), 800), 1, 22050);
}

// The step: "Step" holds the mini-game, the event sequence, the sounds and the sub-step
// handlers; "Step/Animator" the animator with the bowl, the flour, the dough, the mixer and the
// spoon below it; "Step/Trace" a tracing game, hidden until a state opens it.
class CookingStep : public ::testing::Test {
 protected:
  CookingStep() : scene(h) {
    scenes::RegisterAll();
    // The null device keeps a record of what it was asked to play, and PlayedCount reads its
    // answers from there.
    engine::AudioSystem::SetPreferredDevice(engine::AudioDeviceKind::Null);
    // The scope lasts to the end of the constructor, so components wake with every reference below
    // already wired. It also closes before a derived fixture's constructor body runs.
    engine::BuildScope build;
    auto* app = GameObject::Create("PluginManager");
    app->AddComponent<engine::AudioSource>()->playOnAwake = false;
    app->AddComponent<engine::AudioSource>()->playOnAwake = false;
    app->AddComponent<game::PluginManager>();
    app->AddComponent<game::AudioHandler>();

    step = GameObject::Create("Step");
    game = step->AddComponent<MiniGame>();
    events = step->AddComponent<EventSequence>();
    events->events.resize(3);
    // Three events match the EventIndex values 0 to 2 in the step data. The index i is captured by
    // value, so each listener appends its own number to raised, which then tells both which event
    // fired and in what order.
    for (int i = 0; i < 3; ++i) events->events[static_cast<size_t>(i)].AddListener(step, [this, i] { raised.push_back(i); });
    game->onGameComplete.AddListener(step, [this] { ++completed; });
    sounds = step->AddComponent<game::CookingSoundsHandler>();
    for (const char* n : {"Pop", "Stir"}) {
      auto a = std::make_unique<game::SoundsAsset>();
      a->audioClipName = n;
      a->audioClip = Tone(n);
      sounds->_soundsAsset.emplace_back(a.get());
      assets.push_back(std::move(a));
    }
    dragging = step->AddComponent<game::DraggingGameHandler>();
    tracing = step->AddComponent<game::TracingGameHandler>();

    auto* animObj = GameObject::Create("Animator", step->transform());
    animator = animObj->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(engine::AnimatorData::Parse(kStepData, "fixture step"));
    tracing->_animator = animator;

    // The names Bowl, Flour and Dough are the curve paths in the step data, looked up below the
    // animator's object. A renamed child would no longer be moved by its clip.
    bowl = Child("Bowl", {3, 0}, {2, 2});
    flour = Child("Flour", {-4, 0}, {1, 1});
    dough = Child("Dough", {-4, -2}, {1, 1});
    mixer = Child("Mixer", {-3, 2}, {1, 1});
    spoon = Child("Spoon", {0, 2.5f}, {1, 1});

    auto* trace = GameObject::Create("Trace", step->transform());
    tracer = trace->AddComponent<TracingGameManager>();
    trace->SetActive(false);
    tracing->_tracingGames = {tracer};

    flourStep = DragStep("FlourStep", flour, "01_Flour_Pour");
    doughStep = DragStep("DoughStep", dough, "17_Dough_Mixing");
    // The position in the list is the index a state asks for: LoadDraggingGameBehaviour with index
    // 1 opens the dough step.
    dragging->_draggingGames = {flourStep, doughStep};
  }

  GameObject* Child(const char* name, Vector2 at, Vector2 size) {
    auto* g = GameObject::Create(name, animator->transform());
    g->transform()->set_position({at, 0});
    g->AddComponent<engine::SpriteRenderer>()->set_sortingLayerName("Foreground");
    g->AddComponent<engine::BoxCollider2D>()->set_size(size);
    return g;
  }

  // Each step uses the bowl as its target under the tag "Bowl", so the bowl and the item must
  // exist before this is called. state names the animator state that plays after a right drop.
  CookingDragSetup* DragStep(const char* name, GameObject* item, const char* state) {
    auto* s = GameObject::Create(name, step->transform())->AddComponent<CookingDragSetup>();
    s->Animator = animator;
    s->Tag = "Bowl";
    s->AnimationStateName = state;
    s->DraggableTransform = item->transform();
    s->ContainerTransform = bowl->transform();
    s->LocalPosition = {3, 3, 0};  // 3 units above where the finger lets go
    s->LocalScale = {0.8f, 0.8f, 1};
    s->DisableDraggableOnComplete = true;
    return s;
  }

  // Worked out from the object's position at the moment of the call, so the result changes while
  // the object is dragged or animated.
  Vector2 At(GameObject* g) { return TouchScene::Screen(g->transform()->position()); }
  // Press, move there in steps, hold still while the object catches up, let go.
  void DragTo(Vector2 from, Vector2 to) {
    scene.pointer.Press(from);
    for (int i = 1; i <= 10; ++i) scene.pointer.Move(from + (to - from) * (i / 10.0f));
    h.Advance(0.8);
    scene.pointer.Release(to);
  }
  // Normalized time counts whole runs of the clip and is not wrapped: 1.0 is the end of the first
  // run and 2.5 the middle of the third.
  float Now() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
  bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
  // Counts since the device began recording. The fixture does not clear the record, so counts add
  // up over the states a test plays.
  int PlayedCount(const std::string& clip) const {
    int n = 0;
    for (auto& r : engine::AudioSystem::Get().nullDevice()->played()) n += r.clip == clip;
    return n;
  }
  // Steps until `done`; the normalized times at which it became true.
  float StepUntilNow(const std::function<bool()>& done) {
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks can only be used in functions
    // returning void. After a timeout of 10 s the test is marked failed and still gets the current
    // time.
    EXPECT_TRUE(h.StepUntil(done, 10.0));
    return Now();
  }

  // h must stay above scene: members are initialised in order of declaration and scene is
  // constructed from h.
  engine::test::Harness h;
  TouchScene scene;
  GameObject *step = nullptr, *bowl = nullptr, *flour = nullptr, *dough = nullptr, *mixer = nullptr, *spoon = nullptr;
  MiniGame* game = nullptr;
  EventSequence* events = nullptr;
  game::CookingSoundsHandler* sounds = nullptr;
  std::vector<std::unique_ptr<game::SoundsAsset>> assets;
  game::DraggingGameHandler* dragging = nullptr;
  game::TracingGameHandler* tracing = nullptr;
  TracingGameManager* tracer = nullptr;
  Animator* animator = nullptr;
  CookingDragSetup *flourStep = nullptr, *doughStep = nullptr;
  std::vector<int> raised;
  int completed = 0;
};

TEST_F(CookingStep, ARightDropSettlesTheIngredientThenPlaysItsStateWithItsSoundAndEvent) {
  double correctAt = -1, beforeAt = -1, afterAt = -1;
  flourStep->CorrectDragEvent.AddListener(step, [&] { correctAt = engine::Time::time(); });
  flourStep->BeforeAnimationEvent.AddListener(step, [&] { beforeAt = engine::Time::time(); });
  flourStep->AfterAnimationEvent.AddListener(step, [&] { afterAt = engine::Time::time(); });
  dragging->LoadDraggingGame(0);
  h.Step(3);
  ASSERT_TRUE(In("00_Idle"));

  // DragTo is not used here because the freeze has to be checked between the press and the first
  // move.
  scene.pointer.Press(At(flour));
  h.Step(2);
  EXPECT_FALSE(animator->enabled()) << "the idle animation freezes while the child drags";
  EXPECT_NEAR(bowl->transform()->localEulerAngles().z, 0.0f, 0.1f) << "at its first frame";
  // At(flour) is evaluated anew at each move, so the points shift with the dragged flour, but at i
  // = 10 the factor is 1 and the sum comes to At(bowl).
  for (int i = 1; i <= 10; ++i) scene.pointer.Move(At(flour) + (At(bowl) - At(flour)) * (i / 10.0f));
  scene.pointer.Release(At(bowl));
  ASSERT_GE(correctAt, 0);

  // 3 units from its pose: 0.3 s to settle, then the state plays for its 1 s.
  ASSERT_TRUE(h.StepUntil([&] { return beforeAt >= 0; }, 2.0));
  EXPECT_NEAR(beforeAt - correctAt, 0.3, 0.05);
  // BeforeAnimationEvent marks the end of the settling, so the pose below must already be reached
  // when it fires.
  ExpectNear(flour->transform()->localPosition(), {3, 3, 0});
  ExpectNear(flour->transform()->localScale(), {0.8f, 0.8f, 1});
  EXPECT_FALSE(flour->GetComponent<Draggable>()->isDraggable);
  h.Step(2);
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(In("01_Flour_Pour"));

  // The sound at frame 30 of 60 and the event at frame 10 of 20: both at half the state.
  float soundAt = StepUntilNow([&] { return PlayedCount("Pop") > 0; });
  EXPECT_NEAR(soundAt, 0.5f, 0.03f);
  EXPECT_EQ(raised, (std::vector<int>{0}));

  ASSERT_TRUE(h.StepUntil([&] { return afterAt >= 0; }, 3.0));
  EXPECT_NEAR(afterAt - beforeAt, 1.0, 0.05);
  // Still 1 after the state has ended: neither the sound nor the event is repeated on the way back
  // to idle.
  EXPECT_EQ(PlayedCount("Pop"), 1);
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(CookingStep, AWrongDropShakesBackAndTheIdleRunsAgainAfterOneSecond) {
  double wrongAt = -1, resetAt = -1;
  flourStep->IncorrectDragEvent.AddListener(step, [&] { wrongAt = engine::Time::time(); });
  flourStep->AfterResetEvent.AddListener(step, [&] { resetAt = engine::Time::time(); });
  flourStep->Initialize();
  h.Step(3);
  // The bowl covers x from 2 to 4 and y from -1 to 1, so a drop at (-1, -3) misses it clearly.
  DragTo(At(flour), TouchScene::Screen(Vector2{-1, -3}));
  ASSERT_GE(wrongAt, 0);
  EXPECT_FALSE(animator->enabled());
  ASSERT_TRUE(h.StepUntil([&] { return resetAt >= 0; }, 3.0));
  EXPECT_NEAR(resetAt - wrongAt, 1.0, 0.05);
  EXPECT_TRUE(animator->enabled());
  h.Advance(1.0);
  ExpectNear(flour->transform()->position(), {-4, 0, 0});
  EXPECT_TRUE(In("00_Idle"));

  // Set up again, the step still works (its draggable and target are reset, not doubled).
  int rights = 0;
  flourStep->CorrectDragEvent.AddListener(step, [&] { ++rights; });
  flourStep->Initialize();
  h.Step(3);
  // A second Initialize that added its listeners again would raise the event twice for this one
  // drop and make rights 2.
  DragTo(At(flour), At(bowl));
  EXPECT_EQ(rights, 1);
}

// The hold step on the mixer: tag "Bowl", state "17_Dough_Mixing" (2 s).
class HoldStep : public CookingStep {
 protected:
  HoldStep() {
    engine::BuildScope build;
    // The base constructor has already closed its build scope, so the mixer is awake here. It is
    // switched off while its components are added and configured, which keeps them from running
    // with default values, and switched on once the bowl has its container.
    mixer->SetActive(false);
    auto* d = mixer->AddComponent<Draggable>();
    d->dragDelay = 0.02f;
    d->onIncorrectHandle = Draggable::ObjectResetType::None;
    mixer->AddComponent<S::Basic::Trigger>();
    mixer->AddComponent<S::SpriteRendererGroup>()->populateOnStart = true;
    // Has to equal the hold step's _tagToCompare, or the mixer would not count as being over its
    // target.
    bowl->AddComponent<Container>()->tagToCompare = "Bowl";
    mixer->SetActive(true);
    bowl->GetComponent<engine::SpriteRenderer>()->set_sortingLayerName("Background");  // the tool is pressed above it
    auto* holder = GameObject::Create("MixerHold", step->transform());
    loop = holder->AddComponent<engine::AudioSource>();
    loop->playOnAwake = false;
    loop->loop = true;
    loop->clip = Tone("mixer", 1.0f);
    hold = holder->AddComponent<game::CookingHoldSetup>();
    hold->_tagToCompare = "Bowl";
    hold->_toolTransform = mixer->transform();
    hold->_animator = animator;
    hold->_animationName = "17_Dough_Mixing";
    hold->OnCompleteEvent.AddListener(step, [this] { ++holdCompleted; });
  }
  engine::AudioSource* loop = nullptr;
  game::CookingHoldSetup* hold = nullptr;
  int holdCompleted = 0;
};

TEST_F(HoldStep, TheAnimationRunsOnlyWhileHeldOverTheTargetAndCompletesOncePastThreeQuarters) {
  h.Step(2);
  hold->Initialize();
  h.Step(5);
  EXPECT_FALSE(animator->enabled()) << "frozen at the start";
  // Held in two ways: the animator is disabled and its speed is 0, so enabling it alone would not
  // move the animation.
  EXPECT_EQ(animator->speed(), 0.0f);

  // Carry the mixer onto the bowl and keep holding.
  scene.pointer.Press(At(mixer));
  EXPECT_TRUE(loop->isPlaying());
  // The loop starts with the press but silent; its volume rises to 1 once the mixer is held over
  // the bowl.
  EXPECT_EQ(loop->volume, 0.0f);
  for (int i = 1; i <= 8; ++i) scene.pointer.Move(At(mixer) + (At(bowl) - At(mixer)) * (i / 8.0f));
  ASSERT_TRUE(h.StepUntil([&] { return In("17_Dough_Mixing") && Now() >= 0.5f; }, 3.0));
  EXPECT_EQ(loop->volume, 1.0f);

  // Let go at half over the bowl: the mixing and its sound pause.
  scene.pointer.Release(At(bowl));
  h.Step(2);
  float paused = Now();
  h.Advance(0.5);
  EXPECT_NEAR(Now(), paused, 1e-4);
  EXPECT_EQ(loop->volume, 0.0f);
  EXPECT_EQ(holdCompleted, 0);

  // Holding again goes on; past 0.75 the step is complete, once.
  scene.pointer.Press(At(mixer));
  ASSERT_TRUE(h.StepUntil([&] { return holdCompleted > 0; }, 3.0));
  EXPECT_GT(Now(), 0.75f);
  // The margin of 0.05 in a 2 s state is 0.1 s: completion has to come right after the threshold.
  EXPECT_LT(Now(), 0.8f);
  EXPECT_EQ(loop->volume, 1.0f);
  scene.pointer.Release(At(bowl));
  // Released past the threshold: the animation plays out by itself.
  ASSERT_TRUE(h.StepUntil([&] { return Now() >= 1.0f; }, 2.0));
  EXPECT_EQ(holdCompleted, 1);
}

TEST_F(HoldStep, LeavingTheTargetAfterTheThresholdStopsTheSoundAndCompletesOnlyOnce) {
  h.Step(2);
  hold->Initialize();
  h.Step(2);
  scene.pointer.Press(At(mixer));
  for (int i = 1; i <= 8; ++i) scene.pointer.Move(At(mixer) + (At(bowl) - At(mixer)) * (i / 8.0f));
  ASSERT_TRUE(h.StepUntil([&] { return holdCompleted > 0; }, 4.0));
  // Out and in and out again.
  Vector2 away = TouchScene::Screen(Vector2{-3, -2.5f});
  for (int i = 1; i <= 6; ++i) scene.pointer.Move(At(bowl) + (away - At(bowl)) * (i / 6.0f));
  // Past the threshold the check is on a stopped source, not on a volume of 0 as for the pause
  // before it.
  EXPECT_FALSE(loop->isPlaying());
  for (int i = 1; i <= 6; ++i) scene.pointer.Move(away + (At(bowl) - away) * (i / 6.0f));
  // A second crossing of the bowl's edge gives a repeated completion its chance to show; the count
  // must stay at 1.
  for (int i = 1; i <= 6; ++i) scene.pointer.Move(At(bowl) + (away - At(bowl)) * (i / 6.0f));
  scene.pointer.Release(away);
  h.Advance(1.0);
  EXPECT_EQ(holdCompleted, 1);
}

TEST_F(CookingStep, TheStirAdvancesOnlyWhileTheFingerMovesOnTheSpoonAndCompletesOncePastPointEight) {
  engine::GameObject* holder = GameObject::Create("Stir", step->transform());
  auto* mix = holder->AddComponent<game::CookingMixSetup>();
  mix->_toolTransform = spoon->transform();
  mix->_animator = animator;
  mix->_animationName = "17_Dough_Mixing";
  int done = 0;
  mix->OnCompleteEvent.AddListener(step, [&] { ++done; });
  h.Step(2);
  mix->Initialize();
  scene.pointer.Press(At(spoon));
  ASSERT_TRUE(h.StepUntil([&] { return In("17_Dough_Mixing"); }, 1.0));
  h.Advance(0.5);  // held still
  // Pressing selects the state but adds no progress; half a second without movement must leave it
  // at its first frame.
  EXPECT_NEAR(Now(), 0.0f, 1e-4);
  Vector2 p = At(spoon);
  // The finger jumps 24 screen units between two points 12 to either side of the spoon's centre:
  // much movement, yet it stays on the spoon.
  for (int i = 0; i < 30; ++i) scene.pointer.Move(p + Vector2{(i % 2 ? 12.0f : -12.0f), 0});
  float moved = Now();
  EXPECT_GT(moved, 0.1f);
  h.Advance(0.5);  // still again
  EXPECT_NEAR(Now(), moved, 0.02f);
  for (int i = 0; i < 200 && done == 0; ++i) scene.pointer.Move(p + Vector2{(i % 2 ? 12.0f : -12.0f), 0});
  EXPECT_EQ(done, 1);
  EXPECT_GT(Now(), 0.8f);
  // With the speed back at 1, the remaining 0.2 of 2 s needs 0.4 s, so the one second allowed
  // after the release is enough.
  EXPECT_EQ(animator->speed(), 1.0f);
  scene.pointer.Release(p);
  h.Advance(1.0);  // plays out without the finger
  EXPECT_GE(Now(), 1.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(CookingStep, ALoopingStateRepeatsItsSoundAndLoopingEventsEveryLoop) {
  h.Step(2);
  animator->Play("02_Stir_Loop");
  std::vector<float> soundTimes, eventTimes;
  size_t seenEvents = 0;
  int seenSounds = 0;
  // Both the sound and the event fall at the middle of a loop: 0.5, 1.5 and 2.5. Stopping at 3.2
  // takes in three of them and ends before the fourth at 3.5. The second condition covers the
  // frames before the animator has entered the state, when Now() still belongs to another.
  while (Now() < 3.2f || !In("02_Stir_Loop")) {
    h.Step();
    if (PlayedCount("Stir") > seenSounds) {
      seenSounds = PlayedCount("Stir");
      soundTimes.push_back(Now());
    }
    for (; seenEvents < raised.size(); ++seenEvents)
      if (raised[seenEvents] == 2) eventTimes.push_back(Now());
  }
  ASSERT_EQ(soundTimes.size(), 3u);
  ASSERT_EQ(eventTimes.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(soundTimes[static_cast<size_t>(k)], 0.5f + k, 0.03f);
    EXPECT_NEAR(eventTimes[static_cast<size_t>(k)], 0.5f + k, 0.03f);
  }
  EXPECT_EQ(std::count(raised.begin(), raised.end(), 1), 1) << "an entry without Loop fires in the first loop only";

  // A state without the looping flag plays its sound once and nothing after its end.
  animator->Play("03_Pour_Once");
  h.Advance(3.0);
  // Three from the stir plus one from this state. Its clip loops as well, for three runs in 3 s,
  // so the behaviour's isLooping flag decides about repeating and not the clip.
  EXPECT_EQ(PlayedCount("Stir"), 4);
}

TEST_F(CookingStep, StatesOpenTheDragAndTracingStepsTheTraceHandsBackAndTheGameEndsOnce) {
  h.Step(2);
  animator->Play("05_Dough_Enter");
  // Target 45 of 60: the dough's drag step opens as soon as the state is past 0.75.
  float opened = StepUntilNow([&] { return dough->GetComponent<Draggable>() != nullptr; });
  EXPECT_GT(opened, 0.75f);
  EXPECT_LT(opened, 0.8f);
  EXPECT_EQ(flour->GetComponent<Draggable>(), nullptr) << "only the step asked for";
  h.Advance(1.0);
  EXPECT_TRUE(dough->GetComponent<Draggable>()->isDraggable);

  // The cut: the animator waits for the trace.
  animator->Play("06_Cut");
  ASSERT_TRUE(h.StepUntil([&] { return tracer->gameObject()->activeSelf(); }, 1.0));
  EXPECT_FALSE(animator->enabled());
  // Twice the length of the cut's clip: a running animator would have gone on to 07_Serve by now.
  h.Advance(2.0);
  EXPECT_TRUE(In("06_Cut"));
  // The completion is raised by hand in place of a traced line, so what is tested is the handler's
  // answer to it: animator on, tracing game hidden.
  tracer->OnTraceComplete.Invoke();
  EXPECT_TRUE(animator->enabled());
  EXPECT_FALSE(tracer->gameObject()->activeSelf());

  // Then the serving state ends the mini-game 0.5 s after it reaches 0.95.
  ASSERT_TRUE(h.StepUntil([&] { return In("07_Serve") && Now() >= 0.95f; }, 3.0));
  // From 0.95 the 1 s state has just 0.05 s left, so the 0.5 s delay runs on after the animator
  // has returned to 00_Idle and must not be cancelled by leaving the state.
  EXPECT_EQ(completed, 0);
  h.Advance(0.6);
  EXPECT_EQ(completed, 1);
  // Entering the state again does not end the game twice.
  animator->Play("07_Serve");
  // The second end would be due after 0.95 + 0.5 = 1.45 s, so 2 s are enough to catch it.
  h.Advance(2.0);
  EXPECT_EQ(completed, 1);
}

TEST(CookingSoundsHandler, PlaysEveryAssetOfTheNameAndStopsAtOneWithoutAClip) {
  engine::test::Harness h;
  engine::AudioSystem::SetPreferredDevice(engine::AudioDeviceKind::Null);
  auto* app = GameObject::Create("PluginManager");
  {
    engine::BuildScope build;
    app->AddComponent<engine::AudioSource>()->playOnAwake = false;
    app->AddComponent<engine::AudioSource>()->playOnAwake = false;
    app->AddComponent<game::AudioHandler>();
  }
  auto* handler = GameObject::Create("Sounds")->AddComponent<game::CookingSoundsHandler>();
  std::vector<std::unique_ptr<game::SoundsAsset>> keep;
  auto add = [&](const char* name, engine::AudioClip* clip) {
    auto a = std::make_unique<game::SoundsAsset>();
    a->audioClipName = name;
    a->audioClip = clip;
    handler->_soundsAsset.emplace_back(a.get());
    keep.push_back(std::move(a));
  };
  add("Pop", Tone("pop one"));
  add("Pour", Tone("pour"));
  add("Pop", Tone("pop two"));
  // An entry of the right name without a clip ends the search, so "pop three" after it is not
  // reached, while "Pour" is merely passed over.
  add("Pop", nullptr);
  add("Pop", Tone("pop three"));
  h.Step();
  auto* device = engine::AudioSystem::Get().nullDevice();
  // Drops whatever was recorded while the scene started, so the list below comes from PlaySound.
  device->ClearRecord();
  handler->PlaySound("Pop");
  h.Step();
  std::vector<std::string> clips;
  for (auto& r : device->played()) clips.push_back(r.clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"pop one", "pop two"}));
}

TEST(CookingSoundsHandler, ThePackagedCookingSoundsAreKeyedAndDecode) {
  engine::test::Harness h;
  for (const char* name : {"Pop", "Pour", "Sprinkle", "Crack", "Whoosh", "Ding", "Mixer", "Rolling", "Stir", "Chop",
                           "Sizzle", "Bubble", "ButtonClick", "CorrectFeedback", "WrongFeedback"}) {
    game::SoundsAsset* a = game::SoundsAsset::Packaged(name);
    // ASSERT stops the test before a null asset or an empty clip is dereferenced in the lines that
    // follow.
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->audioClip) << name;
    EXPECT_GT(a->audioClip->length(), 0.05f) << name;
  }
  EXPECT_EQ(game::SoundsAsset::Packaged("Nope"), nullptr);
  // The unknown name returns null quietly: the failed lookup must not leave a CookingSoundsHandler
  // line in the log either.
  EXPECT_FALSE(h.LogContains("CookingSoundsHandler"));
}

}  // namespace
