/*
 * Drives the colouring painters through real pointer presses and drags and reads the painted
 * texels back. PainterScene loads a two-room picture into a multi-region painter and maps picture
 * texels to screen points and to each region's result texture. BookScene puts the colouring-book
 * screen with its palettes and undo stack on top of it, and BoardScene does the same job for the
 * painter that keeps one board. Settings that shape loading have to be set before frames are
 * stepped, because the regions are made while the painter loads. Saving also finishes over later
 * frames, so tests wait for it before they look at the file.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "drawing/coloring/BrushSetter.h"
#include "drawing/coloring/ColoringGameManager.h"
#include "drawing/coloring/ColoringManager.h"
#include "drawing/coloring/ColoringMultipleSprites.h"
#include "coloring_fixture.h"
#include "engine/core/files.h"
#include "engine/physics2d/collider2d.h"

namespace {

using namespace game::MavoBase::GameTemplates::Coloring;
using coloringtest::At;
using coloringtest::DrawPicture;
using engine::Color;
using engine::Color32;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};

// Two regions side by side inside a frame of lines: left x 1..12, right x 14..28, y 1..18.
std::vector<std::string> TwoRooms() {
  // Each row is 30 wide with lines at columns 0, 13 and 29, which gives rooms 12 and 15 texels
  // wide. The first and last rows are then replaced by solid lines.
  std::vector<std::string> rows(20, "#............#...............#");
  rows.front() = rows.back() = std::string(30, '#');
  return rows;
}

struct PainterScene : coloringtest::Screen2D {
  // Shared by each painter made in this scene, so a second one starts from the same picture and
  // any colour it shows came from the save file.
  std::shared_ptr<engine::Texture2D> picture = DrawPicture(TwoRooms());
  ColoringMultipleSprites* painter = nullptr;
  int loadedEvents = 0;

  // The sprite's name and the id make up the save path, SaveFiles/rooms/Test.png by default, so
  // two painters made with the same id share one file. Returns only after loading has ended or the
  // wait has run out, so a saved picture has been applied by then.
  ColoringMultipleSprites* MakePainter(const std::string& id = "Test") {
    auto* go = Picture(picture, "Painter");
    go->GetComponent<engine::SpriteRenderer>()->sprite()->set_name("rooms");
    painter = go->AddComponent<ColoringMultipleSprites>();
    painter->UniqueId = id;
    painter->CurrentBrushData.BrushColor = Color(1, 0, 0, 1);
    painter->CurrentBrushData.BrushSize = 0.03f;
    painter->OnLoadingComplete.AddListener(painter, [this] { ++loadedEvents; });
    EXPECT_TRUE(h.StepUntil([this] { return painter->Loaded(); }));
    return painter;
  }
  engine::Vector2 Texel(int x, int y) const { return Screen2D::Texel(x, y, 30, 20); }
  PaintManager* Region(int i) const { return painter->paintManagers()[i].get(); }
  // The result texel of region i under picture texel (x, y).
  Color32 Painted(int i, int x, int y) const {
    // A region's texture covers only its own room plus a margin, and its padding is where that
    // texture starts in the picture. With a padding of (-4, -4), picture texel (1, 1) is region
    // texel (5, 5).
    const auto pad = painter->paddings()[i];
    return At(*Region(i)->GetResultTexture(), x - pad.x, y - pad.y);
  }
  // Checks the columns x0 to x1, both included, over the 18 rows between the frame lines. One
  // wrong texel is enough to fail, so the range must not touch a line.
  bool RegionAll(int i, int x0, int x1, Color32 c) const {
    for (int y = 1; y <= 18; ++y)
      for (int x = x0; x <= x1; ++x)
        if (!(Painted(i, x, y) == c)) return false;
    return true;
  }
};

TEST(ColoringPainter, RegionsMasksAndBorderWithoutASavedPicture) {
  PainterScene s;
  auto* painter = s.MakePainter();
  EXPECT_TRUE(s.h.LogContains("Save file not found"));
  EXPECT_EQ(s.loadedEvents, 1);
  ASSERT_EQ(painter->paintManagers().size(), 2u);
  auto* t = painter->transform();
  ASSERT_EQ(t->childCount(), 3);
  EXPECT_EQ(t->GetChild(0)->name(), "Part_0");
  EXPECT_EQ(t->GetChild(1)->name(), "Part_1");
  EXPECT_EQ(t->GetChild(2)->name(), "Border");
  EXPECT_EQ(t->GetChild(2)->GetComponent<engine::SpriteRenderer>()->sortingOrder, 3);
  const auto& mask = *painter->maskTextures()[0];
  // The room spans x 1 to 12, and the texture adds 10 to the difference: 5 texels of margin, 12 of
  // room and 4 of margin make 21. The height works the same way from 1 to 18 and gives 27. The
  // left margin of 5 is why the padding is 1 - 5 = -4.
  EXPECT_EQ(mask.width(), 12 - 1 + 10);
  EXPECT_EQ(mask.height(), 18 - 1 + 10);
  EXPECT_EQ(painter->paddings()[0], (engine::Vector2Int{-4, -4}));
  EXPECT_EQ(At(mask, 5, 5), kWhite);
  EXPECT_EQ(At(mask, 4, 5), (Color32{0, 0, 0, 0}));  // the margin
  EXPECT_TRUE(s.RegionAll(0, 1, 12, kWhite));
  EXPECT_TRUE(s.RegionAll(1, 14, 28, kWhite));
  // The border keeps the lines only.
  EXPECT_EQ(At(*painter->BorderTexture, 13, 5), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(At(*painter->BorderTexture, 5, 5).a, 0);
}

// Fixed points each split one region, in point order; a point on a line or in a region already
// taken gets an empty one (keeping the numbering) instead of spilling over the line or making a
// region of one texel.
TEST(ColoringPainter, FixedPointsOnALineOrInATakenRegionGiveEmptyRegions) {
  PainterScene s;
  auto* go = s.Picture(s.picture, "Painter");
  auto* painter = go->AddComponent<ColoringMultipleSprites>();
  // Set by hand instead of through MakePainter, which steps frames until the painter has loaded;
  // the points must be in place before that.
  painter->UseFixedPoints = true;
  // Whole texels from the centre: no rounding of a half decides which texel a point names.
  auto world = [](int x, int y) { return engine::Vector2{(x - 15) / 100.0f, (y - 10) / 100.0f}; };
  // Point 0 takes the left room, point 1 lies on the line at column 13, point 2 is in the left
  // room again and point 3 takes the right one. Regions 1 and 2 are therefore empty, and the right
  // room is still number 3.
  painter->Points = {world(5, 5), world(13, 5), world(8, 12), world(20, 5)};
  ASSERT_TRUE(s.h.StepUntil([&] { return painter->Loaded(); }));
  // The fixture's region helpers read this field, which MakePainter would have filled in.
  s.painter = painter;
  ASSERT_EQ(painter->paintManagers().size(), 4u);
  EXPECT_EQ(s.h.LogCount("ColoringMultipleSprites: a point lies on a line or in a region another point took"), 2);
  EXPECT_EQ(painter->RegionAt({world(5, 5), 0}), 0);
  // The third point's own region is empty, so asking at its place gives 0, the region that really
  // owns the texel.
  EXPECT_EQ(painter->RegionAt({world(8, 12), 0}), 0);
  EXPECT_EQ(painter->RegionAt({world(20, 5), 0}), 3);
  EXPECT_EQ(painter->RegionAt({world(13, 5), 0}), -1) << "the line belongs to no region";
  EXPECT_TRUE(s.RegionAll(3, 14, 28, kWhite));
}

TEST(ColoringPainter, ABrushStrokeStaysInsideThePressedRegion) {
  PainterScene s;
  auto* painter = s.MakePainter();
  std::vector<PaintManager*> pressed;
  painter->OnPointerDown.AddListener(painter, [&](PaintManager* m) { pressed.push_back(m); });
  // The drag starts in the left room, crosses the line at column 13 and ends in the right room.
  // The region is chosen by the press alone, so there is one press event and the right room stays
  // white along the whole path.
  s.pointer.Drag(s.Texel(5, 10), s.Texel(22, 10), 8);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0], s.Region(0));
  EXPECT_EQ(s.Painted(0, 5, 10), kRed);
  // Column 12 is the last one before the line, so the stroke runs right up to the edge and is cut
  // off there.
  EXPECT_EQ(s.Painted(0, 12, 10), kRed);
  EXPECT_TRUE(s.RegionAll(1, 14, 28, kWhite));
  // The pointer was released over the other room, yet the pressed region must still have ended its
  // stroke; otherwise it would go on taking input.
  EXPECT_FALSE(s.Region(0)->PaintObject().ProcessingInput);
  EXPECT_TRUE(s.Region(0)->StatesController().CanUndo());
}

TEST(ColoringPainter, ABucketFillCoversItsRegionAsOneUndoStepAndIgnoresTapsWhileGrowing) {
  PainterScene s;
  auto* painter = s.MakePainter();
  painter->set_IsBucketColoring(true);
  painter->FillDuration = 0.3f;
  // Starts near a corner, so the fill has most of the room still to cover when the next check
  // runs. The second tap, in the opposite corner, must not start another fill or add an undo step.
  s.pointer.Tap(s.Texel(15, 2));
  EXPECT_FALSE(s.RegionAll(1, 14, 28, kRed));  // still growing
  s.pointer.Tap(s.Texel(27, 17));
  s.h.Advance(1.0);
  EXPECT_TRUE(s.RegionAll(1, 14, 28, kRed));
  EXPECT_TRUE(s.RegionAll(0, 1, 12, kWhite));
  auto& states = s.Region(1)->StatesController();
  ASSERT_TRUE(states.CanUndo());
  // One undo has to turn the whole room white and leave nothing more to undo, which shows that the
  // growing steps were not recorded one by one.
  states.Undo();
  EXPECT_TRUE(s.RegionAll(1, 14, 28, kWhite));
  EXPECT_FALSE(states.CanUndo());
  painter->set_IsBucketColoring(false);
}

TEST(ColoringPainter, ASavedPictureComesBackAndACorruptOneShowsTheBlank) {
  std::string path;
  {
    PainterScene s;
    auto* painter = s.MakePainter();
    painter->set_IsBucketColoring(true);
    painter->FillDuration = 0.1f;
    s.pointer.Tap(s.Texel(3, 3));
    s.h.Advance(0.5);
    painter->SaveTexture();
    // The file is written while frames go on, so it may not exist until Saving has turned false.
    EXPECT_TRUE(s.h.StepUntil([&] { return !painter->Saving(); }));
    path = painter->SavePath();
    EXPECT_TRUE(s.h.LogContains("File saved at: " + path));
    // The first painter goes before the next is made with the same id, so the red room can only
    // have come from the file.
    engine::DestroyImmediate(painter->gameObject());

    auto* again = s.MakePainter();
    EXPECT_TRUE(s.h.LogContains("Save file found at " + path));
    EXPECT_TRUE(s.RegionAll(0, 1, 12, kRed));
    EXPECT_TRUE(s.RegionAll(1, 14, 28, kWhite));
    engine::DestroyImmediate(again->gameObject());

    ASSERT_TRUE(engine::files::WriteText(path, "not a picture"));
    // The earlier loads have logged too; clearing makes the next check speak for this load alone.
    s.h.ClearLog();
    s.MakePainter();
    EXPECT_TRUE(s.h.LogContains("cannot be read"));
    EXPECT_TRUE(s.RegionAll(0, 1, 12, kWhite));
    // An id that would leave the save folder is refused, nothing is written.
    auto* bad = s.painter;
    bad->UniqueId = "../../escape";
    EXPECT_TRUE(bad->SavePath().empty());
  }
}

// Someone who can write into the data folder plants a link for the save folder, or swaps the
// picture's folder for one while pictures are saved: nothing is ever written outside.
TEST(ColoringPainter, SavedPicturesNeverLeaveTheDataFolderThroughALink) {
  PainterScene s;
  // A sibling of the data folder, so a file that lands there has left the folder. Its name is
  // built from the data folder's own name.
  const std::filesystem::path data = s.h.dataDir(), outside = data.parent_path() / (data.filename().string() + "-outside");
  std::filesystem::create_directories(outside / "rooms");
  struct Cleanup {
    // Removes the outside folder on each way out of the test, including an early return from a
    // failed ASSERT.
    std::filesystem::path p;
    ~Cleanup() { std::filesystem::remove_all(p); }
  } cleanup{outside};
  // Planted before the painter exists, so loading meets the link as well as saving.
  std::filesystem::create_directory_symlink(outside, data / "SaveFiles");
  auto* painter = s.MakePainter();
  EXPECT_TRUE(s.h.LogContains("Save file not found")) << "a picture outside is not read through the link either";
  std::ofstream(outside / "rooms" / "Test.png") << "theirs";
  painter->SaveTexture();
  ASSERT_TRUE(s.h.StepUntil([&] { return !painter->Saving(); }));
  EXPECT_TRUE(s.h.LogContains("the picture could not be saved"));
  // A missing file reads as an empty string here, so this fails both when the file was overwritten
  // and when it was deleted.
  EXPECT_EQ(engine::files::ReadText((outside / "rooms" / "Test.png").string()).value_or(""), "theirs");
  // The outside folder has to be empty before the racing part, or the emptiness check at the end
  // would mean nothing.
  std::filesystem::remove(outside / "rooms" / "Test.png");

  // A thread swaps SaveFiles/rooms for a link and back while the painter saves, a bounded
  // number of times.
  std::filesystem::remove(data / "SaveFiles");
  std::filesystem::create_directories(data / "SaveFiles" / "rooms");
  std::atomic<bool> stop{false};
  // Each round moves the real folder aside, puts a link in its place, yields so that a save can
  // run into it, and then restores the folder. Removing the link does not touch what it points to.
  // Errors go into ec because a step can fail when it collides with the painter, and the next
  // round simply goes on.
  std::thread swapper([&] {
    const auto real = data / "SaveFiles" / "rooms", aside = data / "SaveFiles" / "aside";
    for (int i = 0; i < 20000 && !stop; ++i) {
      std::error_code ec;
      std::filesystem::rename(real, aside, ec);
      std::filesystem::create_directory_symlink(outside / "rooms", real, ec);
      std::this_thread::yield();
      std::filesystem::remove(real, ec);
      std::filesystem::rename(aside, real, ec);
    }
  });
  // The result of each save is not checked: it may succeed or be refused depending on what it
  // meets. What counts is that nothing turns up outside.
  for (int i = 0; i < 30; ++i) {
    painter->SaveTexture();
    ASSERT_TRUE(s.h.StepUntil([&] { return !painter->Saving(); }));
  }
  stop = true;
  swapper.join();
  EXPECT_TRUE(std::filesystem::is_empty(outside / "rooms"));
}

TEST(ColoringPainter, WorldToTextureRoundsHalvesToEven) {
  PainterScene s;
  auto* go = s.Picture(s.picture);
  go->transform()->set_position({1, 2, 0});
  auto* sr = go->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(ColoringMultipleSprites::WorldToTexture({1, 2}, sr), (engine::Vector2Int{15, 10}));
  // The offsets from the object are about 0.5 and 1.5 texels. Rounded to even they become 0 and 2,
  // and the centre (15, 10) is added afterwards: 15 + 0 and 10 + 2. Rounding after the addition
  // would turn 15.5 into 16.
  EXPECT_EQ(ColoringMultipleSprites::WorldToTexture({1.005f, 2.015f}, sr), (engine::Vector2Int{15, 12}));
  EXPECT_EQ(ColoringMultipleSprites::TextureToLocal({15, 10}, sr), (engine::Vector2{0, 0}));
}

// The colouring-book screen with two palettes of entries and tool buttons.
struct BookScene : PainterScene {
  ColoringGameManager* manager = nullptr;
  // Whether a tool looks chosen is carried by its image being enabled; the button object itself
  // stays active either way.
  engine::Button* Button(const char* name, bool shown) {
    auto* rt = engine::RectTransform::Create(name);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->set_enabled(shown);
    return rt->gameObject()->AddComponent<engine::Button>();
  }
  // Builds a panel holding the scrolling view, its content and one entry per colour. The view is
  // returned because it carries the ScrollSnap that the tests scroll. With no texture an entry has
  // only its colour; with one it also has a sprite, from which the brush pattern is taken.
  engine::GameObject* Palette(const char* name, std::vector<engine::Color> colours, std::shared_ptr<engine::Texture2D> tex) {
    auto* panel = engine::RectTransform::Create("Panel");
    auto* view = engine::RectTransform::Create(name, panel->transform());
    auto* content = engine::RectTransform::Create("Content", view->transform());
    for (auto c : colours) {
      auto* e = engine::RectTransform::Create("Entry", content->transform());
      auto* img = e->gameObject()->AddComponent<engine::Image>();
      img->color = c;
      if (tex) img->sprite = engine::Sprite::Create(tex, {0, 0, 1, 1});
    }
    auto* snap = view->gameObject()->AddComponent<engine::ScrollSnap>();
    snap->content = content;
    return view->gameObject();
  }
  // The painter is made first because the manager needs it, and the tools and palettes are
  // assigned before the step in which the manager first runs.
  BookScene() {
    MakePainter();
    manager = engine::GameObject::Create("Book")->AddComponent<ColoringGameManager>();
    manager->_coloringManger = painter;
    manager->_brushTool = Button("BrushTool", true);
    manager->_bucketTool = Button("BucketTool", false);
    manager->_colorButton = Button("ColorButton", true);
    manager->_glitterButton = Button("GlitterButton", false);
    manager->_patterButton = Button("PatterButton", false);
    manager->_colorPalette = Palette("ColorPalette", {Color(0, 1, 0, 1), Color(0, 0, 1, 1)}, nullptr);
    glitter = engine::Texture2D::Create(2, 2);
    manager->_glitterPalette = Palette("GlitterPalette", {Color(1, 1, 1, 1)}, glitter);
    h.Step();
  }
  // Kept here so that a test can check that the brush holds this very texture.
  std::shared_ptr<engine::Texture2D> glitter;
};

TEST(ColoringBookScreen, OnlyTheLastNinePressesAreUndone) {
  BookScene s;
  // Dots three texels apart, left and right in turn (the book's first colour is green).
  const Color32 green{0, 255, 0, 255};
  // Even taps go to x 5 and odd ones to x 20, while y climbs by 3 after each pair: 2, 5, 8, 11,
  // 14. Each room gets five separate dots, so every undo can be told apart by its place.
  for (int i = 0; i < 10; ++i) s.pointer.Tap(s.Texel(i % 2 ? 20 : 5, 2 + 3 * (i / 2)));
  EXPECT_EQ(s.manager->undoStack().size(), 9u);
  // One call more than the stack holds, so the tenth finds it empty. The dot at (5, 2) was pushed
  // out by the tenth press, which is why it stays green while its region can still undo.
  for (int i = 0; i < 10; ++i) s.manager->OnUndoButtonClick();
  EXPECT_TRUE(s.Region(0)->StatesController().CanUndo());  // the first press stays
  EXPECT_FALSE(s.Region(1)->StatesController().CanUndo());
  EXPECT_EQ(s.Painted(0, 5, 2), green);
  EXPECT_EQ(s.Painted(0, 5, 5), kWhite);
  EXPECT_EQ(s.Painted(1, 20, 2), kWhite);
  // Redo brings the strokes back, the oldest undone first.
  s.manager->OnRedoButtonClick();
  // The last undo that had any effect took back the second tap, at (20, 2), so that is the stroke
  // the first redo restores.
  EXPECT_EQ(s.Painted(1, 20, 2), green);
}

TEST(ColoringBookScreen, PalettesSetTheBrush) {
  BookScene s;
  auto& brush = s.painter->CurrentBrushData;
  EXPECT_EQ(brush.BrushColor, Color(0, 1, 0, 1));  // the centred colour at start
  // Scrolling alone has to change the brush: the second entry is blue, and no entry is clicked.
  s.manager->_colorPalette->GetComponent<engine::ScrollSnap>()->GoToScreen(1);
  EXPECT_EQ(brush.BrushColor, Color(0, 0, 1, 1));
  s.manager->InitGlitter();
  EXPECT_TRUE(brush.UsePattern);
  EXPECT_EQ(brush.BrushColor, Color(1, 1, 1, 1));
  EXPECT_EQ(brush.PatternTexture, s.glitter);
  EXPECT_FALSE(s.manager->_colorPalette->activeSelf());
  s.manager->InitColor();
  EXPECT_FALSE(brush.UsePattern);
  // Going back to the colours gives the entry that was centred before the glitter, blue, and not
  // the first one again.
  EXPECT_EQ(brush.BrushColor, Color(0, 0, 1, 1));
}

TEST(ColoringBrushSetter, AppliesTheBrushOnceAManagerAppears) {
  coloringtest::Screen2D s;
  auto* go = s.Picture(DrawPicture({"..", ".."}));
  auto* setter = go->AddComponent<BrushSetter>();
  setter->BrushData.UsePattern = true;
  setter->BrushData.BrushColor = Color(0, 0, 1, 1);
  setter->BrushData.BrushSize = 0.7f;
  // Runs some frames with no PaintManager on the object, so the setter has to keep looking instead
  // of trying once at start.
  s.h.Step(3);
  auto* manager = go->AddComponent<PaintManager>();
  s.h.Step(2);
  EXPECT_EQ(manager->Brush.Color, Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(manager->Brush.Size, 0.7f);
  EXPECT_TRUE(manager->Tool.Settings.UsePattern);
  EXPECT_EQ(manager->PaintMode, engine::paint::PaintMode::Additive);
}

// Five regions in a row for the single-board painter.
struct BoardScene : coloringtest::Screen2D {
  ColoringManager* painter = nullptr;
  BoardScene() {
    // Lines stand at columns 0, 5, 10, 15, 20 and 25, so region i covers the four columns from 5 *
    // i + 1 to 5 * i + 4, and y runs from 1 to 6.
    std::vector<std::string> rows(8, "#....#....#....#....#....#");
    rows.front() = rows.back() = std::string(26, '#');
    auto* go = Picture(DrawPicture(rows));
    auto* board = engine::GameObject::Create("PaintBoard");
    board->transform()->SetParent(go->transform(), false);
    board->AddComponent<engine::SpriteRenderer>()->set_sprite(go->GetComponent<engine::SpriteRenderer>()->sprite());
    board->AddComponent<PaintManager>()->ObjectForPainting = board;
    // 26 x 8 texels at 100 per unit make 0.26 x 0.08, so the pointer can hit the whole picture,
    // its lines included.
    go->AddComponent<engine::BoxCollider2D>()->set_size({0.26f, 0.08f});
    painter = go->AddComponent<ColoringManager>();
    painter->CurrentBrushData.BrushColor = Color(1, 0, 0, 1);
    painter->CurrentBrushData.BrushSize = 0.02f;
    h.Step(2);
  }
  engine::Vector2 Texel(int x, int y) const { return Screen2D::Texel(x, y, 26, 8); }
};

TEST(ColoringSingleBoard, AtMostFourFillsAtOnceAndNoneOnALine) {
  BoardScene s;
  ASSERT_EQ(s.painter->maskDataList().size(), 5u);
  s.painter->set_IsBucketColoring(true);
  s.painter->FillDuration = 0.5f;
  // Taps x 2, 7, 12, 17 and 22, one in each region, with no time advanced in between. Four fills
  // are running when the fifth tap comes, so that one is dropped, not queued: its region is still
  // white after 10 s.
  for (int i = 0; i < 5; ++i) s.pointer.Tap(s.Texel(2 + i * 5, 3));
  EXPECT_EQ(s.painter->activeFills(), 4);
  s.pointer.Tap(s.Texel(2, 3));  // already filling
  EXPECT_EQ(s.painter->activeFills(), 4);
  s.pointer.Tap(s.Texel(3, 0));  // the frame's bottom line
  EXPECT_TRUE(s.h.LogContains("No white pixels found"));
  EXPECT_EQ(s.painter->activeFills(), 4);
  s.h.Advance(10.0);
  EXPECT_EQ(s.painter->activeFills(), 0);
  EXPECT_EQ(At(*s.painter->currentTexture(), 1, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(At(*s.painter->currentTexture(), 21, 1), kWhite);  // the fifth tap was refused
  s.painter->set_IsBucketColoring(false);
}

TEST(ColoringSingleBoard, ABrushStrokeIsCopiedIntoThePictureInsideItsRegion) {
  BoardScene s;
  // Goes from the second region over the line at column 10 into the third. Texels 7, 10 and 12 all
  // lie under the path, and only the one in the pressed region, mask 1 counting from 0 at the
  // left, may turn red.
  s.pointer.Drag(s.Texel(7, 4), s.Texel(13, 4), 6);
  EXPECT_EQ(s.painter->GetMaskIndex(), 1);
  EXPECT_EQ(At(*s.painter->currentTexture(), 7, 4), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(At(*s.painter->currentTexture(), 10, 4), (Color32{0, 0, 0, 255}));  // the line stays
  EXPECT_EQ(At(*s.painter->currentTexture(), 12, 4), kWhite);
}

}  // namespace
