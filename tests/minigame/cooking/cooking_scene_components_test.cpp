// The small components of the cooking scenes, the pose tween and the sub-step handlers' unloads.
#include <gtest/gtest.h>

#include "minigame/cooking/CookingDragSetup.h"
#include "minigame/cooking/CookingSceneComponents.h"
#include "minigame/cooking/DraggingGameHandler.h"
#include "minigame/cooking/MoveRotateAndScale.h"
#include "minigame/cooking/TracingGameHandler.h"
#include "minigame/touch/Draggable.h"
#include "services/core/PlayerPrefsHandler.h"
#include "services/audio/AudioHandler.h"
#include "engine/audio/audio.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::PrefsAttribute;
namespace PrefsHandler = game::PlayerPrefsHandler;

namespace {

// One second of sound: 22050 samples on one channel at 22050 per second. The length matters
// because the sources must still be playing when the Muter test looks a few frames later.
AudioClip* Tone(const char* name) {
  return AudioClip::Create(name, std::vector<int16_t>(22050, 800), 1, 22050);
}

struct MuterCase {
  const char* name;
  bool isSfx, soundsOn, musicOn;
  float volume;          // of the scene source after it starts
  bool sceneSourcePlays;  // a music source stands in for the app's music
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MuterCase. A failing row is then reported by its name rather than as raw bytes.
void PrintTo(const MuterCase& c, std::ostream* os) { *os << c.name; }

class Muter : public ::testing::TestWithParam<MuterCase> {};

// The app's music is started before the scene source exists, so the test can tell a source that
// takes over from one that leaves the music alone. Preferences are written first, before a
// component that could read them is created.
TEST_P(Muter, FollowsItsSwitchAndAMusicSourceReplacesTheAppsMusic) {
  const MuterCase& c = GetParam();
  test::Harness h;
  AudioSystem::SetPreferredDevice(AudioDeviceKind::Null);
  PrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, c.soundsOn);
  PrefsHandler::SetPrefValue(PrefsAttribute::MusicStatus, c.musicOn);
  game::AudioHandler* audio = nullptr;
  AudioSource* appMusic = nullptr;
  {
    // The fields are assigned after AddComponent returns, so the scope has to hold back the waking
    // of the components until playOnAwake is false.
    BuildScope build;
    auto* app = GameObject::Create("PluginManager");
    // appMusic has to be the first of the two sources, since the checks below expect the handler
    // to treat that one as its music.
    appMusic = app->AddComponent<AudioSource>();
    appMusic->playOnAwake = false;
    app->AddComponent<AudioSource>()->playOnAwake = false;
    audio = app->AddComponent<game::AudioHandler>();
  }
  h.Step();
  appMusic->clip = Tone("menu");
  appMusic->Play();
  AudioSource* source = nullptr;
  {
    BuildScope build;
    auto* go = GameObject::Create("SceneSound");
    source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->volume = 0.7f;
    source->clip = Tone("kitchen");
    go->AddComponent<game::AudioSourceMuter>()->_isSfx = c.isSfx;
  }
  h.Step(2);
  // A switch that is off shows as volume 0, not as a stopped source: the row MusicWithMusicOff
  // expects 0.0 and still a playing source.
  EXPECT_FLOAT_EQ(source->volume, c.volume);
  EXPECT_EQ(source->isPlaying(), c.sceneSourcePlays);
  if (!c.isSfx) {
    EXPECT_FALSE(appMusic->isPlaying()) << "the app's music stays paused";
    EXPECT_EQ(appMusic->clip.get(), source->clip.get());
  } else {
    // An effect must leave the music alone. In the first row MusicStatus is off, yet appMusic
    // still plays, as the test started it directly.
    EXPECT_TRUE(appMusic->isPlaying());
  }
  (void)audio;
}

// In each row the two switches are opposite, so a muter that read the wrong one would give the
// wrong volume and fail. The last argument turns the row's name into the test's name, which
// GoogleTest requires to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(AudioSourceMuter, Muter,
                         ::testing::Values(MuterCase{"EffectWithSoundsOn", true, true, false, 0.7f, false},
                                           MuterCase{"EffectWithSoundsOff", true, false, true, 0.0f, false},
                                           MuterCase{"MusicWithMusicOn", false, false, true, 0.7f, true},
                                           MuterCase{"MusicWithMusicOff", false, true, false, 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A zone that hides draggables: a draggable carried into it disappears and stays hidden (its
// own exit, caused by the hiding, does not show it again); other objects pass.
TEST(BlockInteraction, HidesDraggablesThatEnterAndIgnoresOthers) {
  test::Harness h;
  auto* zone = GameObject::Create("Zone");
  auto* zc = zone->AddComponent<BoxCollider2D>();
  zc->set_size({2, 2});
  zc->set_isTrigger(true);
  // A trigger contact needs a rigidbody on one of the two sides. make adds none, so the zone
  // carries it, with gravity at 0 so that it does not fall away from the origin.
  auto* body = zone->AddComponent<Rigidbody2D>();
  body->set_gravityScale(0);
  zone->AddComponent<game::BlockInteraction>();
  auto make = [](const char* name, bool draggable) {
    auto* g = GameObject::Create(name);
    // The zone reaches from -1 to 1, so an object at x = 5 starts well outside it and the later
    // move counts as an entry.
    g->transform()->set_position({5, 0, 0});
    g->AddComponent<BoxCollider2D>()->set_size({0.5f, 0.5f});
    if (draggable) g->AddComponent<game::MavoBase::GameUtils::Scripts::Draggable>();
    return g;
  };
  auto* flour = make("Flour", true);
  auto* plate = make("Plate", false);
  h.Step(3);
  flour->transform()->set_position({0, 0, 0});
  plate->transform()->set_position({0.2f, 0, 0});
  h.Step(5);
  EXPECT_FALSE(flour->activeSelf());
  EXPECT_TRUE(plate->activeSelf());
  h.Step(20);
  EXPECT_FALSE(flour->activeSelf()) << "no blinking";
}

TEST(CookingDecorationHandler, RaisesItsSetUpAtStartAndShowsOneObjectOfMany) {
  test::Harness h;
  auto* handler = GameObject::Create("Decorations")->AddComponent<game::CookingDecorationHandler>();
  int setups = 0;
  // Listen before the first step, as the event is raised when the handler starts and would
  // otherwise be missed.
  handler->OnSetupEvent.AddListener(handler, [&] { ++setups; });
  std::vector<GameObject*> all;
  for (const char* n : {"Star", "Heart", "Moon"}) {
    all.push_back(GameObject::Create(n, handler->transform()));
    handler->_allObjects.emplace_back(all.back());
  }
  h.Step();
  EXPECT_EQ(setups, 1);
  handler->EnableObject(all[1]);
  EXPECT_FALSE(all[0]->activeSelf());
  EXPECT_TRUE(all[1]->activeSelf());
  EXPECT_FALSE(all[2]->activeSelf());
  handler->EnableObject(nullptr);
  for (auto* g : all) EXPECT_FALSE(g->activeSelf());
}

// Moves its object one unit right per update.
struct Mover : Behaviour {
  void Update() override { transform()->set_position(transform()->position() + Vector3{1, 0, 0}); }
};

TEST(FollowObject, KeepsTheOffsetTakenAtWakeAfterTheTargetMoved) {
  test::Harness h;
  GameObject* bowl;
  GameObject* berries;
  {
    BuildScope build;
    bowl = GameObject::Create("Bowl");
    bowl->transform()->set_position({1, 2, 0});
    bowl->AddComponent<Mover>();
    berries = GameObject::Create("Berries");
    berries->transform()->set_position({1, 3, 0});
    auto* f = berries->AddComponent<game::FollowObject>();
    f->ObjectToFollow = bowl->transform();
    f->CalculateOffsetDuringRuntime = true;
  }
  h.Step(3);
  // The offset is (1, 3, 0) - (1, 2, 0) = (0, 1, 0). Exact equality also demands that the follower
  // reads the bowl after its move in the same frame; one frame of lag would leave x one unit
  // behind.
  EXPECT_EQ(berries->transform()->position(), (bowl->transform()->position() + Vector3{0, 1, 0}));
}

TEST(StickerOnEnable, RelaysEnablingAndDisabling) {
  std::vector<std::string> seen;  // outlives the scene, whose teardown disables the sticker
  test::Harness h;
  auto* go = GameObject::Create("Sticker");
  // Switched off before the component is added, so the first enabling happens once both listeners
  // are in place.
  go->SetActive(false);
  auto* s = go->AddComponent<game::StickerOnEnable>();
  s->OnEnableEvent.AddListener(s, [&] { seen.push_back("on"); });
  s->OnDisableEvent.AddListener(s, [&] { seen.push_back("off"); });
  go->SetActive(true);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"on", "off", "on"}));
}

TEST(MoveRotateAndScale, AutoPlayTweensToThePoseWithStartAndCompleteEvents) {
  std::vector<std::string> seen;
  test::Harness h;
  game::MoveRotateAndScale* m;
  {
    BuildScope build;
    auto* go = GameObject::Create("Pie");
    m = go->AddComponent<game::MoveRotateAndScale>();
    m->LocalPosition = {2, 1, 0};
    m->LocalEulerAngles = {0, 0, 90};
    m->LocalScale = {0.5f, 0.5f, 1};
    m->Duration = 0.5f;
    m->AutoPlay = true;
    m->OnStart.AddListener(go, [&] { seen.push_back("start " + std::to_string(Time::time())); });
    m->OnComplete.AddListener(go, [&] { seen.push_back("complete"); });
  }
  // The tween lasts 0.5 s: at 0.25 s just the start has been reported, and at 0.25 + 0.35 = 0.6 s
  // the completion too.
  h.Advance(0.25);
  ASSERT_EQ(seen.size(), 1u);
  h.Advance(0.35);
  ASSERT_EQ(seen.size(), 2u);
  Transform* t = m->transform();
  EXPECT_NEAR(t->localPosition().x, 2, 1e-4);
  EXPECT_NEAR(t->localPosition().y, 1, 1e-4);
  EXPECT_NEAR(t->localEulerAngles().z, 90, 1e-3);
  EXPECT_NEAR(t->localScale().x, 0.5f, 1e-4);
}

TEST(SubStepHandlers, UnloadingTurnsEveryDragStepOffAndHidesEveryTracingGame) {
  test::Harness h;
  auto* root = GameObject::Create("Step");
  auto* dragging = root->AddComponent<game::DraggingGameHandler>();
  auto* tracing = root->AddComponent<game::TracingGameHandler>();
  std::vector<game::CookingDragSetup*> steps;
  for (const char* n : {"Flour", "Salt"}) {
    auto* item = GameObject::Create(n);
    item->AddComponent<BoxCollider2D>();
    auto* target = GameObject::Create(std::string(n) + "Bowl");
    target->AddComponent<BoxCollider2D>();
    auto* s = GameObject::Create(std::string(n) + "Step", root->transform())->AddComponent<game::CookingDragSetup>();
    s->Tag = "Bowl";
    s->DraggableTransform = item->transform();
    s->ContainerTransform = target->transform();
    dragging->_draggingGames.emplace_back(s);
    steps.push_back(s);
  }
  for (const char* n : {"CutOne", "CutTwo"}) {
    auto* g = GameObject::Create(n, root->transform());
    tracing->_tracingGames.emplace_back(g->AddComponent<game::MavoBase::Core::GameTemplates::Tracing::TracingGameManager>());
  }
  dragging->LoadDraggingGame(0);
  dragging->LoadDraggingGame(1);
  dragging->LoadDraggingGame(2);  // no such step: a line, nothing else
  EXPECT_TRUE(h.LogContains("no drag step 2"));
  h.Step(3);
  // Both steps must really be on before the unload, or the checks after it would pass without
  // proving a thing.
  for (auto* s : steps) ASSERT_TRUE(s->_draggable && s->_draggable->isDraggable);
  dragging->UnloadAllDraggingGames();
  for (auto* s : steps) {
    EXPECT_FALSE(s->_draggable->isDraggable);
    EXPECT_FALSE(s->_draggable->GetTouchCollider()->enabled());
    EXPECT_FALSE(s->_container->acceptObjects);
  }
  tracing->UnloadAllTracingGames();
  // Neither tracing game was loaded here: unloading goes through the whole list and hides games
  // whether or not they were opened.
  for (auto& g : tracing->_tracingGames) EXPECT_FALSE(g->gameObject()->activeSelf());
  tracing->LoadTracingGame(5);
  EXPECT_TRUE(h.LogContains("no tracing game 5"));
}

}  // namespace
