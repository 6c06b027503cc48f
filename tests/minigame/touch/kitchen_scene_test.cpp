// A small playable scene built the way scene data builds one: fields and wiring first, then the
// engine wakes everything. A child sorts fruit into a bowl and a basket, with one wrong try.
#include "minigame/touch/ComponentLogger.h"
#include "minigame/touch/Counter.h"
#include "touch_fixture.h"
#include "engine/testing/main_camera.h"

using namespace touchkit;
namespace S = game::MavoBase::GameUtils::Scripts;

namespace {

// Builds a container with two slots. Items it takes are parented to a child object named after the
// holder plus "Storage", and the test relies on that name to tell where a fruit went.
Container* Holder(const std::string& name, Vector2 at, const std::string& tag, Container::AnimationType how) {
  auto* g = engine::GameObject::Create(name);
  g->transform()->set_position({at, 0});
  g->AddComponent<engine::SpriteRenderer>()->set_sortingLayerName("Background");
  g->AddComponent<engine::BoxCollider2D>()->set_size({2.5f, 2});
  auto* c = g->AddComponent<Container>();
  c->tagToCompare = tag;
  c->storageParent = engine::GameObject::Create(name + "Storage", g->transform())->transform();
  c->useFixedPositions = true;
  // The slots are local to the storage object and lie 0.6 left and right of its middle. They are
  // filled in list order, as the two apples show at the end.
  c->fixedPositions = {{-0.6f, 0, 0}, {0.6f, 0, 0}};
  c->animate = true;
  c->animationType = how;
  c->setSortingLayer = true;
  // Fruit starts on "Foreground" and the holder is on "Background", so a fruit found on this third
  // layer was put there by the container.
  c->sortingLayer = "Midground";
  return c;
}

// Every fruit reports to the same counter, so progress must exist before the first fruit is built.
void Fruit(const std::string& name, Vector2 at, const std::string& tag, S::Counter* progress) {
  auto* g = engine::GameObject::Create(name);
  g->transform()->set_position({at, 0});
  g->AddComponent<engine::SpriteRenderer>()->set_sortingLayerName("Foreground");
  g->AddComponent<engine::CircleCollider2D>()->set_radius(0.4f);
  auto* d = g->AddComponent<Draggable>();
  d->tagToCompare = tag;
  d->playCorrectFeedbackSound = d->playIncorrectFeedbackSound = true;  // no audio object: silent
  // The counter is passed as the listener's target and the lambda captures nothing. Only a correct
  // drop is wired, so a wrong try leaves the count alone.
  d->onCorrectHandledEvent.AddPersistentListener<S::Counter>(progress, [](S::Counter& c) { c.IncreaseValueBy(1); });
}

// Runs as the scene's builder. The order matters for the wiring: the logger and the counter come
// first, because the fruits are given a pointer to the counter.
void BuildFruitSorting(engine::Scene&) {
  engine::Screen::SetResolution(1280, 720);
  auto* cam = engine::test::MainCamera(3.6f);
  // The mask takes in all layers except the interaction layer, so pointer rays pass through
  // colliders on that layer and reach what lies beneath.
  cam->gameObject()->AddComponent<engine::Physics2DRaycaster>()->eventMask = ~engine::LayerMask::GetMask({"Interaction Layer"});
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

  auto* progress = engine::GameObject::Create("Progress")->AddComponent<S::Counter>();
  auto* logger = progress->gameObject()->AddComponent<S::ComponentLogger>();
  progress->onTargetReached.AddPersistentListener<S::ComponentLogger>(
      logger, [](S::ComponentLogger& l, int) { l.Log("All the fruit is sorted"); });
  Holder("Bowl", {3, 1.5f}, "apple", Container::AnimationType::Jump);
  Holder("Basket", {3, -1.8f}, "banana", Container::AnimationType::Linear);
  Fruit("Apple1", {-4, 2}, "apple", progress);
  Fruit("Apple2", {-4, 0}, "apple", progress);
  Fruit("Banana", {-4, -2}, "banana", progress);
}

}  // namespace

TEST(FruitSortingScene, AChildSortsTheFruitWithOneWrongTry) {
  engine::test::Harness h;
  // The guard keeps the scene from being registered twice when the test runs more than once in the
  // same process.
  if (!engine::SceneManager::IsRegistered("FruitSortingFixture"))
    engine::SceneManager::RegisterScene("FruitSortingFixture", -1, BuildFruitSorting);
  ASSERT_TRUE(h.LoadScene("FruitSortingFixture"));
  h.Step();
  engine::test::Pointer finger(h);
  // Looks the object up at each call, so a fruit that has moved is grabbed where it is now. The
  // name must exist, since the result of Find is used unchecked.
  auto at = [](const char* name) { return TouchScene::Screen(engine::GameObject::Find(name)->transform()->position()); };

  // The banana does not go in the bowl: it shakes and comes back.
  finger.Drag(at("Banana"), at("Bowl"), 12);
  h.Advance(2.0);
  // The comparison is exact, not within a tolerance: the banana has to end on its starting point,
  // with no small offset left by the shake.
  EXPECT_EQ(engine::GameObject::Find("Banana")->transform()->position(), (Vector3{-4, -2, 0}));
  auto* progress = engine::GameObject::Find("Progress")->GetComponent<S::Counter>();
  EXPECT_EQ(progress->currValue, 0);

  // The banana goes between the two apples, so the bowl's slots must be counted apart from the
  // basket's: Apple2 is third in all but second in the bowl.
  for (const char* fruit : {"Apple1", "Banana", "Apple2"}) {
    // One side is turned into a std::string because comparing two char pointers would compare
    // addresses and not text.
    const char* home = std::string(fruit) == "Banana" ? "Basket" : "Bowl";
    finger.Drag(at(fruit), at(home), 12);
    h.Advance(1.0);
    engine::Transform* t = engine::GameObject::Find(fruit)->transform();
    EXPECT_EQ(t->parent()->name(), std::string(home) + "Storage") << fruit;
    EXPECT_EQ(t->GetComponent<engine::SpriteRenderer>()->sortingLayerName(), "Midground") << fruit;
  }
  EXPECT_EQ(progress->currValue, 3);
  // Three correct drops reach the target, and the message must come exactly once.
  EXPECT_EQ(h.LogCount("All the fruit is sorted"), 1);
  // The two apples sit side by side in the bowl's two slots.
  ExpectNear(engine::GameObject::Find("Apple1")->transform()->localPosition(), {-0.6f, 0, 0});
  ExpectNear(engine::GameObject::Find("Apple2")->transform()->localPosition(), {0.6f, 0, 0});
}
