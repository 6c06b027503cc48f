#include <gtest/gtest.h>

#include "drawing/coloring/ColoringManager.h"
#include "drawing/coloring/ColoringMultipleSprites.h"
#include "drawing/coloring/ColoringScenes.h"
#include "engine/input/event_system.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

namespace {

using namespace game::MavoBase::GameTemplates::Coloring;

struct SceneRun {
  engine::test::Harness h;
  engine::test::Pointer pointer{h};
  SceneRun() {
    engine::Screen::SetResolution(1280, 720);
    scenes::RegisterAll();
    auto* events = engine::GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    engine::DontDestroyOnLoad(events);
  }
};

TEST(ColoringScenes, TheBookSplitsEveryPictureIntoRegionsAndABorder) {
  SceneRun run;
  for (size_t page = 0; page < ColoringBookPictures().size(); ++page) {
    ColoringBookPages::CurrentPage = static_cast<int>(page);
    ASSERT_TRUE(run.h.LoadScene("ColoringBook"));
    auto* painter = engine::FindObjectOfType<ColoringMultipleSprites>();
    ASSERT_NE(painter, nullptr);
    ASSERT_TRUE(run.h.StepUntil([&] { return painter->Loaded(); }, 60.0)) << ColoringBookPictures()[page];
    EXPECT_GE(painter->paintManagers().size(), 5u) << ColoringBookPictures()[page];
  }
  ColoringBookPages::CurrentPage = 0;
}

TEST(ColoringScenes, TheSingleBoardTestScenePaintsWithItsButtons) {
  SceneRun run;
  ASSERT_TRUE(run.h.LoadScene("ColoringTest"));
  run.h.Step(2);
  auto* painter = engine::FindObjectOfType<ColoringManager>();
  ASSERT_NE(painter, nullptr);
  EXPECT_GE(painter->maskDataList().size(), 5u);
  auto* test = engine::FindObjectOfType<ColoringTest>();
  test->ChangeColor(2);
  EXPECT_EQ(painter->CurrentBrushData.BrushColor, engine::Color(0, 0, 1, 1));
  EXPECT_THROW(test->ChangeColor(3), std::out_of_range);
  test->ChangeBrush(1);
  EXPECT_TRUE(painter->IsBucketColoring());
  test->ChangeBrush(0);
  EXPECT_FALSE(painter->IsBucketColoring());
}

}  // namespace
