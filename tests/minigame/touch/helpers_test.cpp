// The game-kit helpers: counter, sprite groups, clip events, event lists, particle players,
// swipes, the screen-filling sprite.
#include <gtest/gtest.h>

#include "minigame/touch/AnimationEventListHandler.h"
#include "minigame/touch/basic/AnimationEvent.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/ParticleEffectOnEnable.h"
#include "minigame/touch/ParticleEffectsHelper.h"
#include "minigame/touch/ScaleSpriteToScreen.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "minigame/touch/SwipeDetection.h"
#include "engine/render/texture.h"
#include "touch_fixture.h"

namespace S = game::MavoBase::GameUtils::Scripts;
using engine::Vector2;
using engine::Vector3;

// A milestone fires only when the value lands on it exactly, so going from 2 to 4 skips "three",
// and two entries for the same value both fire in list order. The target works differently: each
// increase that ends at or above it raises the event.
TEST(CounterTest, RaisesMilestonesAndTheTargetAtEveryIncreaseFromIt) {
  engine::test::Harness h;
  auto* counter = engine::GameObject::Create("Counter")->AddComponent<S::Counter>();
  std::vector<int> increased, reached;
  std::vector<std::string> milestones;
  counter->onValueIncreased.AddListener([&](int v) { increased.push_back(v); });
  counter->onTargetReached.AddListener([&](int v) { reached.push_back(v); });
  for (auto [value, name] : {std::pair{2, "two"}, std::pair{2, "two again"}, std::pair{3, "three"},
                             std::pair{4, "four"}, std::pair{6, "six"}}) {
    counter->onValueReachedEvents.push_back({value, {}});
    // The name is copied into the listener as n, because the loop's binding ends with each round.
    // The listener is added through back(), on the entry already stored in the list.
    counter->onValueReachedEvents.back().onValueReached.AddListener([&milestones, n = std::string(name)] { milestones.push_back(n); });
  }
  counter->IncreaseValueBy(1);
  counter->IncreaseValueBy(1);
  counter->IncreaseValueBy(2);  // 3 is skipped
  counter->IncreaseValueBy(1);
  counter->IncreaseValueBy(1);
  // Listeners get the new total, not the amount added: the step of 2 reports 4.
  EXPECT_EQ(increased, (std::vector<int>{1, 2, 4, 5, 6}));
  EXPECT_EQ(milestones, (std::vector<std::string>{"two", "two again", "four", "six"}));
  // No target is set here, so the default of 3 applies; it is passed over on the way to 4 and
  // still counts as reached.
  EXPECT_EQ(reached, (std::vector<int>{4, 5, 6}));

  // The target is reached at 3 exactly too, and each increase past it raises it again.
  auto* plain = engine::GameObject::Create("Plain")->AddComponent<S::Counter>();
  reached.clear();
  plain->onTargetReached.AddListener([&](int v) { reached.push_back(v); });
  for (int i = 0; i < 4; ++i) plain->IncreaseValueBy(1);
  EXPECT_EQ(reached, (std::vector<int>{3, 4}));
}

TEST(CounterTest, ADelayedTargetCarriesTheValueAtItsMoment) {
  engine::test::Harness h;
  auto* counter = engine::GameObject::Create("Counter")->AddComponent<S::Counter>();
  counter->targetValue = 3;
  // Starting one below the target makes the very first increase reach it.
  counter->currValue = 2;
  counter->targetReachedDelay = 1.0f;
  std::vector<int> reached;
  counter->onTargetReached.AddListener([&](int v) { reached.push_back(v); });
  counter->IncreaseValueBy(1);
  h.Advance(0.5);
  counter->IncreaseValueBy(1);
  h.Advance(0.45);
  EXPECT_TRUE(reached.empty());
  h.Advance(0.1);
  EXPECT_EQ(reached, (std::vector<int>{4}));
  counter->IncreaseValueBy(1);
  h.Advance(0.5);
  EXPECT_EQ(reached, (std::vector<int>{4, 5})) << "the second raise came after the third increase";
  h.Advance(1.0);
  EXPECT_EQ(reached, (std::vector<int>{4, 5, 5}));
}

TEST(SpriteGroup, DrivesEveryRendererOfTheTree) {
  engine::test::Harness h;
  auto* root = engine::GameObject::Create("Burger");
  auto* bun = engine::GameObject::Create("Bun", root->transform());
  auto* seed = engine::GameObject::Create("Seed", bun->transform());
  std::vector<engine::SpriteRenderer*> renderers;
  for (auto* g : {root, bun, seed}) renderers.push_back(g->AddComponent<engine::SpriteRenderer>());
  renderers[0]->sortingOrder = 0;
  renderers[1]->sortingOrder = 3;
  renderers[2]->sortingOrder = -2;
  renderers[1]->set_color({1, 0, 0, 1});
  auto* sorting = root->AddComponent<engine::SortingGroup>();
  auto* group = root->AddComponent<S::SpriteRendererGroup>();
  // The group gathers its own object's renderer as well as the child's and the grandchild's, which
  // makes three.
  group->PopulateSpriteRenderersWithChildren();
  ASSERT_EQ(group->spriteRenderers.size(), 3u);

  // The order is a shift, not a value given to all: 0, 3 and -2 become 5, 8 and 3, and -5 takes
  // them back. The pieces thus keep their order among themselves.
  group->SetSortingOrder(5);
  EXPECT_EQ(group->SortingOrder(), 5);
  group->SetSortingOrder(-5);
  EXPECT_EQ(renderers[0]->sortingOrder, 0);
  EXPECT_EQ(renderers[1]->sortingOrder, 3);
  EXPECT_EQ(renderers[2]->sortingOrder, -2);

  group->set_Alpha(0.25f);
  EXPECT_EQ(renderers[1]->color(), (engine::Color{1, 0, 0, 0.25f})) << "alpha only";
  group->SetSortingLayer("Foreground");
  for (auto* r : renderers) EXPECT_EQ(r->sortingLayerName(), "Foreground");
  // A SortingGroup on the object has to change layer together with the renderers, so it is checked
  // separately.
  EXPECT_EQ(sorting->sortingLayerName(), "Foreground");
  group->set_Enabled(false);
  for (auto* r : renderers) EXPECT_FALSE(r->enabled());

  // The arguments are duration, start and end alpha. The start value is applied at once, before a
  // frame has passed, and the tween then runs up to 0.8.
  group->FadeIn(1.0f, 0.2f, 0.8f);
  for (auto* r : renderers) EXPECT_FLOAT_EQ(r->color().a, 0.2f);
  h.Advance(1.1);
  for (auto* r : renderers) EXPECT_NEAR(r->color().a, 0.8f, 1e-4f);
  group->DoColor({0, 0, 1, 1}, 0.5f);
  h.Advance(0.6);
  for (auto* r : renderers) EXPECT_EQ(r->color(), (engine::Color{0, 0, 1, 1}));
  group->FadeOut(0.5f);
  h.Advance(0.6);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  // Fading out changes alpha alone, so the blue set by DoColor is still there at alpha 0.
  EXPECT_EQ(group->Color(), (engine::Color{0, 0, 1, 0}));
}

TEST(ClipEvents, EachRecordBecomesAnEventCallingBackWithItsIndex) {
  engine::test::Harness h;
  auto a = std::make_shared<engine::AnimationClip>("A");
  auto b = std::make_shared<engine::AnimationClip>("B");
  b->AddEvent({0.1f, "Old"});
  auto* g = engine::GameObject::Create("Chef");
  // The object is kept inactive until its records are filled in, because the clip events are made
  // from them once it becomes active.
  g->SetActive(false);
  auto* events = g->AddComponent<S::Basic::AnimationEvent>();
  // Three records, of which the middle one is left without a clip: it is skipped with a log line
  // and must not shift the index of the third.
  events->_clipData.resize(3);
  events->_clipData[0].Clip = a;
  events->_clipData[0].EventData.resize(1);
  events->_clipData[0].EventData[0].EventId = "stir";
  events->_clipData[2].Clip = b;
  events->_clipData[2].EventData.resize(8);
  std::vector<int> heard;
  for (int j = 0; j < 8; ++j) {
    events->_clipData[2].EventData[static_cast<size_t>(j)].EventId = "b" + std::to_string(j);
    // All eight events share frame 30, so their order in the clip comes from the order of the
    // entries and not from their times.
    events->_clipData[2].EventData[static_cast<size_t>(j)].Frame = 30;
    events->_clipData[2].EventData[static_cast<size_t>(j)].Event.AddListener([&heard, j] { heard.push_back(j); });
  }
  // This gives the id of the first record's event to a second one, to show which of them a lookup
  // returns.
  events->_clipData[2].EventData[3].EventId = "stir";
  g->SetActive(true);
  h.Step();

  EXPECT_TRUE(h.LogContains("AnimationEvent: Clip is null. Skipping reset."));
  ASSERT_EQ(b->events().size(), 8u) << "the clip's earlier events are gone";
  const engine::AnimationEvent& seventh = b->events()[7];
  // Frame 30 becomes 0.5 s, which corresponds to 60 frames per second.
  EXPECT_FLOAT_EQ(seventh.time, 0.5f);
  EXPECT_EQ(seventh.functionName, "InvokeEventAtIndex");
  // Record and entry are packed into one number: record 2, entry 7 gives 200007. Sending it back
  // through SendMessage has to unpack it to the same listener, as the single 7 heard below shows.
  EXPECT_EQ(seventh.intParameter, 2 * 100000 + 7);
  EXPECT_EQ(seventh.stringParameter, "b7");
  g->SendMessage(seventh.functionName, seventh.args());
  EXPECT_EQ(heard, (std::vector<int>{7}));
  EXPECT_EQ(events->GetEventById("stir"), &events->_clipData[0].EventData[0].Event) << "entry order first";
  EXPECT_EQ(events->GetEventById("none"), nullptr);
  // The record without a clip keeps its place as a null, so positions in this list match the
  // record indices.
  EXPECT_EQ(events->GetAnimationClips(), (std::vector<std::shared_ptr<engine::AnimationClip>>{a, nullptr, b}));
}

TEST(EventList, NamesRaiseTheirEventsAndADuplicateIsReported) {
  engine::test::Harness h;
  auto* g = engine::GameObject::Create("Oven");
  g->SetActive(false);
  auto* list = g->AddComponent<S::AnimationEventListHandler>();
  std::vector<std::string> heard;
  for (const char* n : {"open", "close", "open"}) {
    list->mAnimationEventList.push_back({n, {}});
    // The size is read after the entry was added, so the entries are numbered from 1 and the two
    // called "open" can be told apart as open1 and open3.
    list->mAnimationEventList.back().callBackEvent.AddListener(
        [&heard, n, i = list->mAnimationEventList.size()] { heard.push_back(std::string(n) + std::to_string(i)); });
  }
  g->SetActive(true);
  h.Step();
  EXPECT_EQ(h.LogCount("listed twice"), 1);
  g->SendMessage("CallAnimationEventByName", engine::MessageArgs::String("open"));
  list->CallAnimationEventByName("close");
  list->RemoveAnimationEventByName("close");
  list->CallAnimationEventByName("close");
  list->CallAnimationEventByName("missing");
  // A name raises only its first entry, so open3 is never heard. Calls for a removed or unknown
  // name simply do nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"open1", "close2"}));
}

namespace {
// Builds a one-shot effect that stays silent until it is told to play. A particle born at the very
// end lives 0.1 s longer, so the whole effect lasts up to seconds + 0.1.
engine::Prefab Sparkle(float seconds) {
  return engine::Prefab("Sparkle", [seconds] {
    auto* g = engine::GameObject::Create("Sparkle");
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = seconds;
    ps->main.startLifetime = 0.1f;
    ps->main.playOnAwake = false;
    return g;
  });
}
}  // namespace

TEST(Particles, APoolOfFiftyDropsPlaysWhenAllAreBusyAndTakesThemBack) {
  engine::test::Harness h;
  auto* helper = engine::GameObject::Create("Effects")->AddComponent<S::ParticleEffectsHelper>();
  // The template is set before the first step, which is when the pool is filled from it.
  helper->tapParticle = Sparkle(0.5f);
  h.Step();
  engine::Transform* parent = helper->transform()->Find("Particles Parent");
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->childCount(), S::ParticleEffectsHelper::MAX_COUNT);
  EXPECT_FALSE(parent->GetChild(0)->gameObject()->activeSelf());

  auto* spot = engine::GameObject::Create("Spot")->transform();
  spot->set_position({1, 2, 0});
  // The 51st call finds the pool of 50 empty and is dropped; it neither grows the pool nor takes
  // an effect that is still playing.
  for (int i = 0; i < 51; ++i) helper->PlayParticleOnMultipleLocations(spot);
  EXPECT_EQ(helper->FreeCount(), 0);
  EXPECT_EQ(parent->GetChild(0)->position(), (Vector3{1, 2, 0}));
  // The effects last about 0.6 s, so all of them have finished well within this time.
  h.Advance(1.5);
  EXPECT_EQ(helper->FreeCount(), 50) << "back once their particles finished";
  EXPECT_TRUE(parent->GetChild(0)->gameObject()->activeSelf()) << "they stay active";

  // Playing at a plain position follows another rule than playing at a transform: the effect is
  // still out after 2.8 s and back by 3.2 s, long after its particles have ended at about 0.6 s.
  helper->PlayParticleOnMultipleLocations(Vector3{3, 0, 0});
  EXPECT_EQ(helper->FreeCount(), 49);
  h.Advance(2.8);
  EXPECT_EQ(helper->FreeCount(), 49);
  h.Advance(0.4);
  EXPECT_EQ(helper->FreeCount(), 50);
}

TEST(Particles, OneEffectIsMadeFromItsTemplateOnceAndMovedToEachPlace) {
  engine::test::Harness h;
  auto* fx = engine::GameObject::Create("Fx")->AddComponent<S::ParticleEffectOnEnable>();
  fx->_particleEffectTemplate = Sparkle(1.0f);
  h.Step();
  auto* a = engine::GameObject::Create("A")->transform();
  auto* b = engine::GameObject::Create("B")->transform();
  a->set_position({1, 0, 0});
  b->set_position({-2, 1, 0});
  fx->PlayParticleEffect(a);
  engine::ParticleSystem* first = fx->_particleSystem.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isPlaying());
  // The second call moves and replays the instance made by the first one, so the pointer stays the
  // same and only the position changes.
  fx->PlayParticleEffect(b);
  EXPECT_EQ(fx->_particleSystem.get(), first);
  EXPECT_EQ(first->transform()->position(), (Vector3{-2, 1, 0}));
}

TEST(Swipes, DirectionDistanceAndDuration) {
  struct Case {
    Vector2 move;
    int frames;  // held for frames / 64 s
    const char* expect;
  };
  // The longer axis gives the direction, and a tie such as (30, 30) goes to the vertical one. A
  // move of 1 px is too short and 1.5 px is enough; 6 frames (about 0.094 s) are too quick and 7
  // (about 0.109 s) count.
  const std::vector<Case> cases = {
      {{40, 10}, 32, "right"}, {{-40, 10}, 32, "left"}, {{5, 30}, 32, "up"},   {{5, -30}, 32, "down"},
      {{30, 30}, 32, "up"},    {{40, 10}, 5, ""},       {{1, 0}, 32, ""},      {{1.5f, 0}, 32, "right"},
      {{40, 0}, 6, ""},        {{40, 0}, 7, "right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.move.x << "," << c.move.y << " in " << c.frames << "/64 s");
    engine::test::HarnessOptions o;
    // 1/64 is exact in binary, so adding up frame times brings no rounding error near the duration
    // limit.
    o.frameSeconds = 1.0 / 64.0;
    engine::test::Harness h(o);
    engine::test::Pointer pointer(h);
    auto* swipes = engine::GameObject::Create("Swipes")->AddComponent<S::SwipeDetection>();
    // Directions are appended, so a swipe raised twice or in two directions gives a longer string
    // and fails the comparison.
    std::string heard;
    swipes->upSwipeEvent.AddListener([&] { heard += "up"; });
    swipes->downSwipeEvent.AddListener([&] { heard += "down"; });
    swipes->leftSwipeEvent.AddListener([&] { heard += "left"; });
    swipes->rightSwipeEvent.AddListener([&] { heard += "right"; });
    h.Step();
    Vector2 at{400, 300};
    pointer.Press(at);
    // The remaining two frames of the hold are taken up by the pointer calls around this step.
    h.Step(c.frames - 2);
    pointer.Move(at + c.move);
    pointer.Release(at + c.move);
    h.Step();
    EXPECT_EQ(heard, c.expect);
  }
}

// The sprite is twice as wide as it is high, while the view of 12.8 x 7.2 has a ratio of about
// 1.78, so covering it exactly means scaling width and height by different factors.
TEST(FillScreen, TheSpriteCoversTheViewExactly) {
  engine::test::Harness h;
  touchkit::TouchScene scene(h);
  auto tex = std::make_shared<engine::Texture2D>(200, 100);
  auto* bg = engine::GameObject::Create("Background");
  auto* sr = bg->AddComponent<engine::SpriteRenderer>();
  sr->set_sprite(engine::Sprite::Create(tex, {0, 0, 200, 100}));
  auto* fit = bg->AddComponent<S::ScaleSpriteToScreen>();
  fit->spriteRenderer = sr;
  h.Step();
  EXPECT_NEAR(sr->bounds().size().x, 12.8f, 1e-3f);
  EXPECT_NEAR(sr->bounds().size().y, 7.2f, 1e-3f);

  // With no renderer assigned the component reports it in the log when it starts, and the test
  // carries on.
  engine::GameObject::Create("Unset")->AddComponent<S::ScaleSpriteToScreen>();
  h.Step();
  EXPECT_TRUE(h.LogContains("spriteRenderer is not assigned"));
}
