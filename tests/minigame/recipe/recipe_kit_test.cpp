// The recipe kit: a step written as a list of stages plays them in turn (a state, a drag into
// the bowl that refuses wrong drops, a tool held in the bowl and let go there) and ends its
// mini-game; the sequence builder counts the steps hung under it.
#include <gtest/gtest.h>

#include <string>

#include "minigame/GameSequenceHandler.h"
#include "minigame/recipe/RecipeHint.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "minigame/touch/Draggable.h"
#include "engine/anim/animator_data.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

namespace {

using namespace engine;
using namespace game::RecipeKit;
using game::MavoBase::GameUtils::Scripts::Draggable;

constexpr const char* kStates = R"({"name": "Fixture", "states": [
  {"name": "00_Idle", "clip": {"length": 0.1}},
  {"name": "01_Enter", "clip": {"length": 0.3}},
  {"name": "02_Flour_Pour", "clip": {"length": 0.3}},
  {"name": "03_Whisking", "clip": {"length": 1.0}}]})";

class BatterStep : public RecipeStep {
 public:
  Ref<Transform> _flour, _whisk;
  void Awake() override {
    WakeStages({Play("01_Enter"), Drag(_flour.get(), "Bowl"), Play("02_Flour_Pour"),
                Hold(_whisk.get(), "Bowl", "03_Whisking", 0.75f)});
  }
};

struct Kitchen {
  test::Harness h;
  test::Pointer finger{h};
  Kitchen() {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>()->eventMask =
        ~LayerMask::GetMask({"Interaction Layer"});
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  BatterStep* Batter(Transform* sequence) {
    auto* step = StandardStep<BatterStep>("Batter", sequence, "");
    step->_animator->set_runtimeAnimatorController(AnimatorData::Parse(kStates, "fixture"));
    Transform* r = step->transform();
    Target(Picture("Bowl", r, "utensil.bowl", 3.0f, {0, -1.6f}, Item), {3.4f, 2.2f}, "Bowl");
    step->_flour = DragItem("Flour", r, "ingredient.flour", 2.0f, {-4, -1}, Item + 4, {{0, 1, 0}})->transform();
    step->_whisk = HoldTool("Whisk", r, "utensil.mixer", 2.0f, {4, -1}, Front, "Audio/Pie/mixer_loop")->transform();
    return step;
  }
  template <class F>
  bool Until(F done, double seconds) {
    return h.StepUntil(done, seconds);
  }
};

float TimeIn(RecipeStep* step, const char* state) {
  auto info = step->_animator->GetCurrentAnimatorStateInfo(0);
  return info.shortNameHash == Animator::StringToHash(state) ? info.normalizedTime : 0.0f;
}

TEST(RecipeStages, EachStageWaitsForItsInteractionAndTheLastEndsTheMiniGame) {
  Kitchen k;
  auto* parent = GameObject::Create("Sequence");
  BatterStep* step = k.Batter(parent->transform());
  bool ended = false;
  step->gameObject()->SetActive(true);
  k.h.Step();
  step->MiniGame->onGameComplete.AddListener(step, [&ended] { ended = true; });
  step->MiniGame->InitGame();

  auto* flour = step->_flour->GetComponent<Draggable>();
  auto* whisk = step->_whisk->GetComponent<Draggable>();
  EXPECT_FALSE(flour->isDraggable) << "the entry state plays first";
  ASSERT_TRUE(k.Until([&] { return flour->isDraggable; }, 2.0));
  EXPECT_FALSE(whisk->isDraggable);

  // A wrong drop sends the flour back and the stage waits on.
  k.finger.DragWorld(step->_flour->position(), {0, 3.5f, 0}, 20);
  k.h.Advance(1.5);
  EXPECT_TRUE(flour->isDraggable);
  EXPECT_FALSE(whisk->isDraggable);

  // Into the bowl: the pour plays, then the whisk is the next stage.
  k.finger.DragWorld(step->_flour->position(), {0, -1.4f, 0}, 20);
  ASSERT_TRUE(k.Until([&] { return whisk->isDraggable; }, 3.0)) << "the pour played and the whisk's stage began";
  EXPECT_FALSE(flour->isDraggable);

  // Whisked in the bowl past the threshold and let go there: the step ends 2 s later.
  const Vector3 over{0, -1.4f, 0};
  k.finger.PressAt(step->_whisk->position());
  for (int i = 1; i <= 20; ++i) k.finger.MoveTo(step->_whisk->position() + (over - step->_whisk->position()) * (i / 20.0f));
  ASSERT_TRUE(k.Until([&] { return TimeIn(step, "03_Whisking") >= 0.8f; }, 3.0)) << "held in the bowl, the whisking plays";
  k.finger.ReleaseAt(over);
  k.h.Advance(1.5);
  EXPECT_FALSE(ended) << "the mini-game completes 2 s after its end";
  EXPECT_TRUE(k.Until([&] { return ended; }, 1.5));
}

// The hint shows the drag the stage waits for, and nothing while a state plays or once done.
TEST(RecipeHint, ShowsTheWaitedDragOnlyWhileAStageWaitsForIt) {
  Kitchen k;
  auto* parent = GameObject::Create("Sequence");
  BatterStep* step = k.Batter(parent->transform());
  step->gameObject()->SetActive(true);
  k.h.Step();
  step->MiniGame->InitGame();
  auto expectDragToBowl = [&](Transform* item) {
    auto g = WaitedGesture(parent->transform());
    ASSERT_TRUE(g) << item->name();
    EXPECT_LT(Vec3::Distance(g->from, item->position()), 0.05f) << item->name();
    EXPECT_LT(Vec3::Distance(g->to, {0, -1.6f, 0}), 0.05f) << item->name();
  };
  EXPECT_FALSE(WaitedGesture(parent->transform())) << "the entry state plays";
  ASSERT_TRUE(k.Until([&] { return step->_flour->GetComponent<Draggable>()->isDraggable; }, 2.0));
  expectDragToBowl(step->_flour.get());

  k.finger.DragWorld(step->_flour->position(), {0, -1.4f, 0}, 20);
  k.h.Step(3);
  EXPECT_FALSE(WaitedGesture(parent->transform())) << "the flour is placed and pours";
  ASSERT_TRUE(k.Until([&] { return step->_whisk->GetComponent<Draggable>()->isDraggable; }, 3.0));
  expectDragToBowl(step->_whisk.get());

  // A tool left draggable after its work does not hide the item the next stage waits for, even
  // when it comes first among the step's objects.
  step->_flour->SetAsLastSibling();
  auto* flour = step->_flour->GetComponent<Draggable>();
  flour->isDraggable = true;
  flour->SetColliderActive(true);
  expectDragToBowl(step->_flour.get());

  step->gameObject()->SetActive(false);
  EXPECT_FALSE(WaitedGesture(parent->transform())) << "a step put away waits for nothing";
}

TEST(RecipeSequence, PlaysTheStepsHungUnderItAfterTheBackdrop) {
  Kitchen k;
  GameObject* root = BuildSequence("TestSequence", [](Transform* t) {
    StepRoot<BatterStep>("One", t, "");
    StepRoot<BatterStep>("Two", t, "");
    StepRoot<BatterStep>("Three", t, "");
  });
  auto* handler = root->GetComponent<game::MavoBase::Core::Scripts::GameSequenceHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->miniGameCount(), 3);
  EXPECT_EQ(root->transform()->GetChild(0)->name(), "Background");
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(root->transform()->GetChild(i)->gameObject()->activeSelf()) << "a step wakes when it is played";
  EXPECT_NE(Camera::main()->GetComponent<Physics2DRaycaster>(), nullptr);
  EXPECT_NE(root->GetComponent<game::Common::Scripts::IdleHint>(), nullptr) << "a child who idles is shown the gesture";

  // Something else hung among the steps is named: the sequence would start after it.
  GameObject* odd = BuildSequence("OddSequence", [](Transform* t) {
    StepRoot<BatterStep>("One", t, "");
    GameObject::Create("Decor", t);
    StepRoot<BatterStep>("Two", t, "");
  }, "");
  EXPECT_EQ(odd->GetComponent<game::MavoBase::Core::Scripts::GameSequenceHandler>()->miniGameCount(), 1);
  EXPECT_TRUE(k.h.LogContains("'Decor' hangs among the steps"));
}

}  // namespace
