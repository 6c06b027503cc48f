// What the kit's parts keep between events: each hold-to-act tool its own hold, and the tracing
// games of a run one brush texture that ends with the run.
#include <gtest/gtest.h>

#include "drawing/curve_tracing/TracePainter.h"
#include "minigame/recipe/RecipeStep.h"
#include "minigame/recipe/SceneParts.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Trigger.h"
#include "engine/anim/animator_data.h"
#include "engine/render/line_renderer.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

namespace {

using namespace engine;
using namespace game::RecipeKit;
using game::MavoBase::GameUtils::Scripts::Draggable;
using game::MavoBase::GameUtils::Scripts::Basic::Trigger;

class ToolStep : public RecipeStep {};

constexpr const char* kStates = R"({"name": "Tools", "states": [
  {"name": "00_Idle", "clip": {"length": 0.1}},
  {"name": "01_Mixing", "clip": {"length": 1.0}},
  {"name": "02_Rolling", "clip": {"length": 1.0}}]})";

TEST(HoldToActTools, TwoToolsOfAStepKeepTheirOwnHold) {
  test::Harness h;
  scenes::RegisterAll();
  auto* step = GameObject::Create("Step")->AddComponent<ToolStep>();
  step->_animator = step->gameObject()->AddComponent<Animator>();
  step->_animator->set_runtimeAnimatorController(AnimatorData::Parse(kStates, "tools"));
  GameObject* mixer = HoldTool("Mixer", step->transform(), "utensil.mixer", 2.0f, {-4, -1}, Front, "Audio/Pie/mixer_loop");
  GameObject* pin = HoldTool("Pin", step->transform(), "utensil.mixer", 2.0f, {4, -1}, Front, "Audio/Pie/mixer_loop");
  for (auto [tool, state] : {std::pair{mixer, "01_Mixing"}, std::pair{pin, "02_Rolling"}}) {
    HoldToActTool t;  // no flag of the step's own
    t.tool = tool->transform();
    t.tag = "Bowl";
    t.stateHash = Animator::StringToHash(state);
    step->LoadHoldToActTool(std::move(t));
  }
  h.Step();

  // One finger takes the pin to its target; another finger lets go of the mixer meanwhile.
  pin->GetComponent<Draggable>()->onPointerDownEvent.Invoke();
  h.Step();
  mixer->GetComponent<Draggable>()->onPointerUpEvent.Invoke();
  pin->GetComponent<Trigger>()->OnTriggerStay.Invoke();
  EXPECT_TRUE(step->_animator->enabled()) << "the pin is still held: its state plays";
  EXPECT_FLOAT_EQ(step->_animator->speed(), 1.0f);
}

TEST(TracingGames, ShareOneBrushTextureThatEndsWithTheirRun) {
  std::weak_ptr<Texture> brush;
  {
    test::Harness h;
    scenes::RegisterAll();
    auto* parent = GameObject::Create("Traces");
    GameObject* a = TracingGame("A", parent->transform(), "PieLine", {0, 0}, 0, 1, "icon.star", "pie.filling_circle");
    GameObject* b = TracingGame("B", parent->transform(), "PieLine", {0, 0}, 0, 1, "icon.star", "pie.filling_circle");
    auto* pa = a->GetComponent<game::Scriblane::TracePainter>();
    auto* pb = b->GetComponent<game::Scriblane::TracePainter>();
    ASSERT_TRUE(pa && pb && pa->BrushTexture);
    EXPECT_EQ(pa->BrushTexture, pb->BrushTexture);
    brush = pa->BrushTexture;
  }
  // Kept by a static it would outlive the renderer that made it.
  EXPECT_TRUE(brush.expired());
}

// A shape of strokes that do not meet (the cross of an apple cut) gets one guide a stroke: a
// single line through them would draw a bent band across the picture.
TEST(TracingGames, DrawOneGuideAStroke) {
  test::Harness h;
  scenes::RegisterAll();
  auto* parent = GameObject::Create("Traces");
  struct Case {
    const char* shape;
    std::vector<std::vector<Vector3>> strokes;
  };
  const Case cases[] = {
      {"PieLine", {{{-2, 0, 0}, {2, 0, 0}}}},
      {"PieCut", {{{-2, 0, 0}, {2, 0, 0}}, {{0, 2, 0}, {0, -2, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    GameObject* game = TracingGame(c.shape, parent->transform(), c.shape, {0, 0}, 0, 1, "icon.star", "pie.filling_circle");
    std::vector<std::vector<Vector3>> got;
    for (auto* line : game->GetComponentsInChildren<LineRenderer>(true)) got.push_back(line->GetPositions());
    EXPECT_EQ(got, c.strokes);
  }
}

}  // namespace
