/*
 * Loads the coloring book and the single-board test scene into a stepped engine and checks their
 * regions, saved pictures and buttons. SceneRun sets up the engine for one test, and scenes are
 * then loaded into it one after another. A book picture may need further frames after LoadScene,
 * so the tests step until the painter reports Loaded before they use it. Saves are compared as
 * decoded pixels, and the page to open is chosen through the static CurrentPage before the scene
 * is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "drawing/coloring/ColoringManager.h"
#include "drawing/coloring/ColoringMultipleSprites.h"
#include "drawing/coloring/ColoringScenes.h"
#include "engine/core/files.h"
#include "engine/input/event_system.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "scenes/scenes.h"

namespace {

using namespace game::MavoBase::GameTemplates::Coloring;

struct SceneRun {
  engine::test::Harness h;
  engine::test::Pointer pointer{h};
  SceneRun() {
    engine::Screen::SetResolution(1280, 720);
    scenes::RegisterAll();
    // Tests load several scenes in one run, and a scene change would destroy the event system if
    // it were not marked to survive.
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
  // The page is static and outlives this test, so it goes back to the first picture.
  ColoringBookPages::CurrentPage = 0;
}

// The book's saved picture as pixels; empty when there is none.
std::vector<uint8_t> SavedPixels(const std::string& path) {
  auto bytes = engine::files::ReadBytes(path);
  if (!bytes) return {};
  engine::Texture2D t(2, 2);
  if (!t.LoadImage(*bytes)) return {};
  return std::vector<uint8_t>(t.data(), t.data() + static_cast<size_t>(t.width()) * t.height() * 4);
}

// The book keeps the finished state of the child's work whenever it changes: after a fill has
// landed, after undo and redo, and when the child leaves or the app quits while a fill is still
// growing (it lands first). A fill half grown is never what a restart shows.
TEST(ColoringScenes, TheBookSavesEveryFinishedChangeAndNeverAHalfGrownFill) {
  SceneRun run;
  ColoringBookPages::CurrentPage = 0;
  ColoringMultipleSprites* painter = nullptr;
  // Each load builds a new painter, so the shared pointer is looked up again here; the lambdas
  // below hold it by reference and follow the latest one.
  auto open = [&] {
    ASSERT_TRUE(run.h.LoadScene("ColoringBook"));
    painter = engine::FindObjectOfType<ColoringMultipleSprites>();
    ASSERT_NE(painter, nullptr);
    ASSERT_TRUE(run.h.StepUntil([&] { return painter->Loaded(); }, 60.0));
    painter->set_IsBucketColoring(true);
  };
  auto fill = [&] {
    const engine::Vector2 at = engine::test::Pointer::ScreenOf(painter->transform()->position());
    painter->PressRegion(0, at);
    painter->ReleaseRegion(0);
    run.h.Step();
    ASSERT_TRUE(painter->Filling()) << "the fill grows over several frames";
  };
  open();
  const std::string path = painter->SavePath();
  ASSERT_TRUE(painter->SaveNow());
  const auto blank = SavedPixels(path);
  // SavedPixels gives an empty list for a missing or undecodable file, so the baseline must hold
  // pixels before the comparisons below mean anything.
  ASSERT_FALSE(blank.empty());

  fill();
  ASSERT_TRUE(run.h.StepUntil([&] { return !painter->Filling(); }, 10.0));
  run.h.Step(3);
  const auto filled = SavedPixels(path);
  EXPECT_NE(filled, blank) << "saved when the fill landed, without waiting for the stroke delay";

  auto* undo = engine::GameObject::Find("UndoButton")->GetComponent<engine::Button>();
  auto* redo = engine::GameObject::Find("RedoButton")->GetComponent<engine::Button>();
  undo->Press();
  run.h.Step(3);
  EXPECT_EQ(SavedPixels(path), blank) << "undo is saved";
  redo->Press();
  run.h.Step(3);
  EXPECT_EQ(SavedPixels(path), filled) << "redo is saved";

  struct Going {
    const char* what;
    std::function<void()> go;
  };
  const Going ways[] = {
      {"leaving the book", [&] { ASSERT_TRUE(run.h.LoadScene("ColoringTest")); }},
      {"quitting the app", [&] { painter->OnApplicationQuit(); }},
  };
  for (const Going& way : ways) {
    SCOPED_TRACE(way.what);
    // The file still holds the filled picture from the redo or from the previous way; left in
    // place, it could satisfy the final comparison without any new save.
    std::filesystem::remove(path);
    open();
    fill();
    way.go();
    // No frame is stepped between the action and this read, so on quitting the fill must land and
    // be written before OnApplicationQuit returns.
    EXPECT_EQ(SavedPixels(path), filled) << "the growing fill lands before the picture is written";
  }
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
  // The test scene offers colors 0 to 2; an index past the end throws instead of being clamped.
  EXPECT_THROW(test->ChangeColor(3), std::out_of_range);
  test->ChangeBrush(1);
  EXPECT_TRUE(painter->IsBucketColoring());
  test->ChangeBrush(0);
  EXPECT_FALSE(painter->IsBucketColoring());
}

}  // namespace
