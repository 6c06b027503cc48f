// Hovering: containers under a hovering draggable, and triggers.
#include "minigame/touch/basic/Trigger.h"
#include "touch_fixture.h"

using namespace touchkit;
using game::MavoBase::GameUtils::Scripts::Basic::Trigger;
using Strings = std::vector<std::string>;

namespace {
// The log is captured by reference and must outlive the container's events. The name is captured
// by value, because the parameter may refer to a temporary string that is gone when an event
// fires.
void ListenHover(Container* c, Strings& log, const std::string& name) {
  c->OnHoverEnterEvent.AddListener([&log, name] { log.push_back(name + ".enter"); });
  c->OnHoverExitEvent.AddListener([&log, name] { log.push_back(name + ".exit"); });
  c->onHandleInteraction.AddListener([&log, name](engine::Transform*) { log.push_back(name + ".took"); });
}
// std::count returns a signed difference type; the cast lets the result be compared with plain int
// literals.
int Count(const Strings& log, const std::string& s) { return static_cast<int>(std::count(log.begin(), log.end(), s)); }
}  // namespace

TEST(Hover, AContainerHearsEnterStayAndExitFromAHoveringDraggable) {
  engine::test::Harness h;
  TouchScene scene(h);
  Strings log;
  Container* sink = TouchScene::MakeContainer("Sink", {2, 0}, "plate");
  // The bin has another key and lies off the plate's path. Since the whole log is compared, a
  // single entry from it would fail the test.
  Container* other = TouchScene::MakeContainer("Bin", {2, 2.5f}, "peel");
  ListenHover(sink, log, "sink");
  ListenHover(other, log, "bin");
  int stays = 0;
  sink->OnHoverStayEvent.AddListener([&] { ++stays; });
  Draggable* plate = TouchScene::MakeDraggable("Plate", {-2, 0}, "plate");
  plate->isHover = true;
  int hovers = 0;
  plate->onHoverEvent.AddListener([&] { ++hovers; });
  h.Step();

  scene.pointer.Press(TouchScene::Screen(Vector2{-2, 0}));
  // Eight moves of half a unit each: i = 4 puts the finger at x = 0 and i = 8 at x = 2, the middle
  // of the sink.
  for (int i = 1; i <= 8; ++i) scene.pointer.Move(TouchScene::Screen(Vector2{-2.0f + 4.0f * i / 8.0f, 0}));
  h.Step(5);
  scene.pointer.Move(TouchScene::Screen(Vector2{2.05f, 0}));  // a drag event over the sink
  h.Step(10);
  // Comparing the whole log also shows that the enter event came once and was not repeated during
  // the frames of staying.
  EXPECT_EQ(log, (Strings{"sink.enter"}));
  EXPECT_GT(hovers, 0);
  EXPECT_GE(stays, 10) << "every frame while over it";

  scene.pointer.Move(TouchScene::Screen(Vector2{-2, 0}));
  h.Step(5);
  EXPECT_EQ(log, (Strings{"sink.enter", "sink.exit"}));

  // Back over it and let go: the hover ends before the container takes the plate.
  scene.pointer.Move(TouchScene::Screen(Vector2{2, 0}));
  h.Step(5);
  scene.pointer.Move(TouchScene::Screen(Vector2{2.05f, 0}));
  scene.pointer.Release(TouchScene::Screen(Vector2{2.05f, 0}));
  h.Step(3);
  // The exit must stand before the take, so a container that reacts to both sees the hover closed
  // first.
  EXPECT_EQ(log, (Strings{"sink.enter", "sink.exit", "sink.enter", "sink.exit", "sink.took"}));
}

// isHover is left as it is by default. The route is the same as in the test above, so only that
// flag can explain the silence.
TEST(Hover, ADraggableWithoutHoverAsksNoContainer) {
  engine::test::Harness h;
  TouchScene scene(h);
  Strings log;
  Container* sink = TouchScene::MakeContainer("Sink", {2, 0}, "plate");
  ListenHover(sink, log, "sink");
  TouchScene::MakeDraggable("Plate", {-2, 0}, "plate");
  h.Step();
  scene.pointer.Press(TouchScene::Screen(Vector2{-2, 0}));
  for (int i = 1; i <= 8; ++i) scene.pointer.Move(TouchScene::Screen(Vector2{-2.0f + 4.0f * i / 8.0f, 0}));
  h.Step(5);
  scene.pointer.Move(TouchScene::Screen(Vector2{2.05f, 0}));
  EXPECT_TRUE(log.empty());
}

TEST(Hover, ATriggerEntersOnceStaysAndExitsOnTheFirstFrameApart) {
  engine::test::Harness h;
  TouchScene scene(h);
  Strings log;
  Container* pot = TouchScene::MakeContainer("Pot", {0, 0}, "sauce");
  // This container shares the pot's place but has an empty key. It must stay silent both for the
  // ladle's key and, further down, for an empty one.
  Container* bare = TouchScene::MakeContainer("Bare", {0, 0}, "");
  ListenHover(pot, log, "pot");
  ListenHover(bare, log, "bare");
  auto* g = TouchScene::Piece("Ladle", {5, 0}, {1, 1});
  auto* ladle = g->AddComponent<Trigger>();
  ladle->tagToCompare = "sauce";
  ladle->OnTriggerEnter.AddListener([&] { log.push_back("enter"); });
  ladle->OnTriggerStay.AddListener([&] { log.push_back("stay"); });
  ladle->OnTriggerExit.AddListener([&] { log.push_back("exit"); });
  g->SetActive(true);
  h.Step();

  // The ladle is moved through its transform, with no pointer involved. Of the three frames that
  // follow, the first gives the enter and the other two a stay each; the enter frame has no stay
  // of its own.
  g->transform()->set_position({0.5f, 0, 0});
  h.Step(3);
  g->transform()->set_position({5, 0, 0});
  h.Step();
  // On both edges the trigger's own event comes before the container's.
  EXPECT_EQ(log, (Strings{"enter", "pot.enter", "stay", "stay", "exit", "pot.exit"}));
  // Further frames apart must not repeat the exit.
  h.Step(3);
  EXPECT_EQ(Count(log, "exit"), 1);

  // A trigger with no key matches no container, not even one with no key either.
  log.clear();
  ladle->tagToCompare = "";
  g->transform()->set_position({0.5f, 0, 0});
  h.Step(2);
  EXPECT_TRUE(log.empty());
}
