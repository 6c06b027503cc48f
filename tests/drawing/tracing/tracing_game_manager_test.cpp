// The tracing step's plain events over a traced line.
#include <gtest/gtest.h>

#include "../curve_tracing/trace_fixture.h"
#include "drawing/tracing/TracingGameManager.h"

using namespace tracetest;
using game::MavoBase::Core::GameTemplates::Tracing::TracingGameManager;

namespace {
// A traced line with a tracing manager counting its four events.
struct ManagedLine : TraceScene {
  int start = 0, down = 0, up = 0, complete = 0;
  TracingGameManager* manager = nullptr;

  // Begin() comes first because the manager needs the input it creates. The manager's object stays
  // inactive until _traceInput and the four listeners are set.
  ManagedLine() {
    Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
    Begin();
    auto* go = engine::GameObject::Create("TracingGame");
    go->SetActive(false);
    manager = go->AddComponent<TracingGameManager>();
    manager->_traceInput = input;
    manager->OnTraceStart.AddListener([this] { ++start; });
    manager->OnPointerDown.AddListener([this] { ++down; });
    manager->OnPointerUp.AddListener([this] { ++up; });
    manager->OnTraceComplete.AddListener([this] { ++complete; });
    go->SetActive(true);
  }
};
}  // namespace

TEST(TracingGameManager, FirstPressStartsLaterOnesTouchAndTheEndCompletes) {
  ManagedLine s;
  s.Press({-1.5f, 0});
  s.Move({0, 0});
  s.Release({0, 0});
  // Disabled and enabled again: still one listener each.
  s.manager->set_enabled(false);
  s.manager->set_enabled(true);
  // The first press counted as the start, not as a touch, so this one brings down to 1. A listener
  // attached twice on re-enabling would make it 2.
  s.Press({0, 0});
  s.Release({0, 0});
  EXPECT_EQ(s.start, 1);
  EXPECT_EQ(s.down, 1);
  EXPECT_EQ(s.up, 2);
  s.Press({0, 0});
  s.Move({1.5f, 0});
  s.Release({1.5f, 0});
  EXPECT_EQ(s.complete, 1);
  // Still 2: the third release follows completion and is not reported.
  EXPECT_EQ(s.up, 2);
}

TEST(TracingGameManager, WhileDisabledNothingIsPassedOn) {
  ManagedLine s;
  s.manager->set_enabled(false);
  s.Press({-1.5f, 0});
  s.Move({0, 0});
  s.Release({0, 0});
  EXPECT_EQ(s.start + s.down + s.up, 0);
  ExpectAt(s.Brush(), {0, 0});  // the trace input kept going
}

TEST(TracingGameManager, LettingGoOfTheBrushBreaksTheNextDragStep) {
  ManagedLine s;
  s.Press({-1.5f, 0});
  // The finger is still down for the input, yet the next step breaks the drag, though a drag
  // normally survives such a jump.
  s.manager->BrushObject_OnPointerUp();
  s.Move({-1.0f, 0});
  EXPECT_EQ(s.brakes, 1);
  ExpectAt(s.Brush(), {-1.5f, 0});
  s.Release({-1.0f, 0});
  // Undoes the effect of the release; the new press then starts a drag in which a jump of 2.5
  // units passes unbroken.
  s.manager->BrushObject_OnPointerDown();
  s.Press({-1.5f, 0});
  s.Move({1.0f, 0});
  EXPECT_EQ(s.brakes, 1);
  ExpectAt(s.Brush(), {1.0f, 0});
}
