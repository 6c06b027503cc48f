// The maze: generated layouts, the path drawn with a finger, authoring strokes and the game's
// walk along the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

#include "minigame/MiniGame.h"
#include "templates/maze/MazeGameManager.h"
#include "templates/maze/MazeGenerator.h"
#include "templates/maze/MazeLayout.h"
#include "templates/maze/MazeTile.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
namespace Mz = game::MavoBase::Core::GameTemplates::Maze;
using O = Mz::MazeGenerator::Orientation;

namespace {

// --- generated layouts -----------------------------------------------------------------------

TEST(MazeLayout, EveryGeneratedMazeIsATreeWithItsOnlyWayFromStartToEnd) {
  // start is a cell number, counted row by row: row * w + column. In the 4 x 3 case, 4 is the
  // first cell of the second row.
  struct Case {
    int w, h;
    uint32_t seed;
    int start;
  };
  for (const Case& c : {Case{2, 1, 1, 0}, Case{4, 3, 7, 4}, Case{5, 4, 21, 10}, Case{7, 4, 5, 14}, Case{9, 9, 123, 0},
                        Case{1, 6, 3, 2}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " seed " << c.seed);
    Mz::MazeLayout m = Mz::GenerateMazeLayout(c.w, c.h, c.seed, c.start);
    const int cells = c.w * c.h;
    // One link fewer than there are cells, together with every cell being reached below, leaves no
    // room for a loop.
    ASSERT_EQ(static_cast<int>(m.links.size()), cells - 1) << "a spanning tree";
    // The links are replayed in their listed order, so a link may leave only from a cell that an
    // earlier one has reached.
    std::set<int> reached{m.start};
    for (auto [from, to] : m.links) {
      int d = std::abs(from - to);
      // A difference of w is a step between rows. A difference of 1 counts only within a row: in a
      // grid 4 wide, cells 3 and 4 differ by 1 but lie at opposite ends of neighbouring rows.
      EXPECT_TRUE(d == c.w || (d == 1 && from / c.w == to / c.w)) << "neighbours only: " << from << "-" << to;
      EXPECT_TRUE(reached.count(from)) << "links grow away from the start";
      EXPECT_TRUE(reached.insert(to).second) << "every cell entered once";
    }
    EXPECT_EQ(static_cast<int>(reached.size()), cells);
    // Fatal, because front and back must not be called on an empty path. Two cells also mean that
    // the start and the end differ.
    ASSERT_GE(m.path.size(), 2u);
    EXPECT_EQ(m.path.front(), m.start);
    EXPECT_EQ(m.path.back(), m.end);
    // The pairs keep their direction, so the path must run along the links and never against one.
    std::set<std::pair<int, int>> links(m.links.begin(), m.links.end());
    for (size_t i = 1; i < m.path.size(); ++i) EXPECT_TRUE(links.count({m.path[i - 1], m.path[i]}));
    for (int cell = 0; cell < cells; ++cell)
      EXPECT_EQ(m.correct[static_cast<size_t>(cell)], std::count(m.path.begin(), m.path.end(), cell) == 1);
    // In a single column every cell is in the rightmost one, so the check would say nothing there.
    if (c.w > 1) EXPECT_EQ(m.end % c.w, c.w - 1) << "the way out is on the right";
  }
}

TEST(MazeLayout, OneSeedOneMazeAndBadGridsGiveNone) {
  auto a = Mz::GenerateMazeLayout(6, 5, 42), b = Mz::GenerateMazeLayout(6, 5, 42), c = Mz::GenerateMazeLayout(6, 5, 43);
  EXPECT_EQ(a.links, b.links);
  EXPECT_EQ(a.path, b.path);
  EXPECT_NE(a.links, c.links);
  // A single cell has no second one to serve as the end, so it counts as a bad grid.
  EXPECT_TRUE(Mz::GenerateMazeLayout(1, 1, 1).path.empty());
  EXPECT_TRUE(Mz::GenerateMazeLayout(0, 5, 1).path.empty());
  // The cells of a 3 x 3 grid are 0 to 8, which makes 9 the first number outside.
  EXPECT_TRUE(Mz::GenerateMazeLayout(3, 3, 1, 9).path.empty()) << "start outside the grid";
}

TEST(MazeGenerator, OrientationAndTheTurnPieces) {
  EXPECT_EQ(Mz::MazeGenerator::GetOrientation({0, 0, 0}, {0, 2, 0}), O::Top);
  EXPECT_EQ(Mz::MazeGenerator::GetOrientation({0, 0, 0}, {0, -2, 0}), O::Bottom);
  // The longer axis decides: 2 to the left outweighs 0.3 up.
  EXPECT_EQ(Mz::MazeGenerator::GetOrientation({0, 0, 0}, {-2, 0.3f, 0}), O::Left);
  EXPECT_EQ(Mz::MazeGenerator::GetOrientation({0, 0, 0}, {2, 0, 0}), O::Right);
  // With equal points there is no direction to prefer, and Right is the fallback.
  EXPECT_EQ(Mz::MazeGenerator::GetOrientation({1, 1, 0}, {1, 1, 0}), O::Right) << "no distance";

  test::Harness h;
  auto* g = GameObject::Create("Maze")->AddComponent<Mz::MazeGenerator>();
  auto& s = g->_mazeTileTextures;
  for (auto* p : {&s.TopLeft, &s.TopRight, &s.BottomLeft, &s.BottomRight, &s.Horizontal, &s.Vertical})
    *p = Sprites::Placeholder("piece");
  // next is the direction in which the path leaves a tile, previous the one in which it came in.
  // piece points at the generator's own texture slot, and null means that no piece fits.
  struct Case {
    O next, previous;
    const std::shared_ptr<Sprite>* piece;
  };
  // A corner is named after the two sides it closes. Going left and then up uses the right and top
  // sides, so the piece is BottomLeft. Turning straight back has no piece at all.
  for (const Case& c : {Case{O::Top, O::Top, &s.Vertical}, Case{O::Top, O::Left, &s.BottomLeft},
                        Case{O::Top, O::Right, &s.BottomRight}, Case{O::Bottom, O::Left, &s.TopLeft},
                        Case{O::Bottom, O::Right, &s.TopRight}, Case{O::Left, O::Top, &s.TopRight},
                        Case{O::Left, O::Bottom, &s.BottomRight}, Case{O::Right, O::Top, &s.TopLeft},
                        Case{O::Right, O::Bottom, &s.BottomLeft}, Case{O::Right, O::Right, &s.Horizontal},
                        Case{O::Top, O::Bottom, nullptr}, Case{O::Left, O::Right, nullptr}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.next) << " after " << static_cast<int>(c.previous));
    // Slot addresses are compared, so it does not matter that all the placeholders were given the
    // same name.
    EXPECT_EQ(g->CornerPiece(c.next, c.previous), c.piece);
  }
}

// --- playing a maze with a finger --------------------------------------------------------------

GameObject* Tile() {
  auto* g = GameObject::Create("Tile");
  g->AddComponent<SpriteRenderer>();
  // The collider is what the finger's raycast hits. At size 1 and a pitch of 1.5 the tiles leave
  // gaps of 0.5, so a point is over one tile at most.
  g->AddComponent<BoxCollider2D>()->set_size({1, 1});
  g->AddComponent<Mz::MazeTile>();
  return g;
}

// A 3 x 2 maze, cells numbered from the bottom left:   3 4 5
//                                                     0 1 2
// The way: 0 -> 1 -> 4 -> 5 (end); a dead end 1 -> 2; 3 hangs off 4.
struct Played {
  // Both initialisers use the parameter h. The member h is declared after pointer and therefore
  // not yet bound when pointer is built.
  explicit Played(test::Harness& h) : pointer(h), h(h) {
    Screen::SetResolution(1280, 720);
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* maze = GameObject::Create("Maze");
    auto* tiles = GameObject::Create("Tiles", maze->transform());
    g = maze->AddComponent<Mz::MazeGenerator>();
    g->_mazeParent = tiles->transform();
    g->_mazeTileTemplate = Prefab("Tile", &Tile);
    g->_size = 1.0f;
    g->_spacing = 0.5f;
    auto& s = g->_mazeTileTextures;
    s = {piece("TopLeft"), piece("TopRight"), piece("BottomLeft"), piece("BottomRight"), piece("Horizontal"), piece("Vertical")};
    g->_startTileTexture = piece("Start");
    g->_endTileTexture = piece("End");
    Mz::MazeLayout m;
    m.width = 3;
    m.height = 2;
    m.start = 0;
    m.end = 5;
    // Links point away from the start, the way a generated layout lists them, which is why 3 is
    // reached as {4, 3}.
    m.links = {{0, 1}, {1, 2}, {1, 4}, {4, 3}, {4, 5}};
    // Indexed by cell number: only 2 and 3 are off the way out.
    m.correct = {true, true, false, false, true, true};
    m.path = {0, 1, 4, 5};
    // EXPECT and not ASSERT, since a fatal assertion returns from its function with a value
    // expression that a constructor does not allow.
    EXPECT_TRUE(Mz::ApplyMazeLayout(*g, m));
    // The listeners hold this, so a Played has to stay where it was built and cannot be copied
    // about.
    g->OnTileChanged.AddListener(g, [this](Mz::MazeTile*, Mz::MazeTile*) { ++changes; });
    g->OnMazeComplete.AddListener(g, [this](Mz::MazeTile*) { ++completions; });
    g->OnIncorrectTileEnter.AddListener(g, [this](Mz::MazeTile*) { ++wrongSteps; });
    h.Step(2);
  }
  static std::shared_ptr<Sprite> piece(const char* name) { return Sprites::Placeholder(name); }
  Mz::MazeTile* T(int i) const { return g->_mazeTiles[static_cast<size_t>(i)].get(); }
  Vector3 At(int i) const { return T(i)->transform()->position(); }
  std::string Piece(int i) const {
    auto* sr = T(i)->GetComponent<SpriteRenderer>();
    // A dash stands for a tile that is not lit or has no sprite; otherwise the placeholder's name
    // tells which piece is shown.
    return T(i)->IsTileEnabled() && sr->sprite() ? sr->sprite()->name() : "-";
  }
  // Press on the first cell, pass over the others in order, keep the finger down.
  void Stroke(std::initializer_list<int> cells) {
    // The list needs at least one cell, because the first one is read without a check.
    auto it = cells.begin();
    last = At(*it);
    pointer.PressAt(last);
    // Every press and move gets its own frame, so the maze handles the cells one after another and
    // none is skipped.
    h.Step();
    for (++it; it != cells.end(); ++it) Move(*it);
  }
  void Move(int cell) {
    last = At(cell);
    pointer.MoveTo(last);
    h.Step();
  }
  void Lift() {
    // The release happens where the finger last was, so lifting does not touch another tile.
    pointer.ReleaseAt(last);
    h.Step();
  }
  Vector3 last{0.0f};

  test::Pointer pointer;
  test::Harness& h;
  Mz::MazeGenerator* g = nullptr;
  int changes = 0, completions = 0, wrongSteps = 0;
};

TEST(MazePlay, TheGridIsCentredAndBuiltRowByRow) {
  test::Harness h;
  Played p(h);
  ASSERT_EQ(p.g->_mazeTiles.size(), 6u);
  // Pitch 1.5: x -1.5, 0, 1.5; y -0.75, 0.75.
  EXPECT_FLOAT_EQ(p.At(0).x, -1.5f);
  EXPECT_FLOAT_EQ(p.At(0).y, -0.75f);
  EXPECT_FLOAT_EQ(p.At(5).x, 1.5f);
  EXPECT_FLOAT_EQ(p.At(5).y, 0.75f);
  // The tiles come in walking order from start to end, and the side cells 2 and 3 are left out.
  std::vector<Mz::MazeTile*> way = p.g->GetCorrectTiles();
  EXPECT_EQ(way, (std::vector<Mz::MazeTile*>{p.T(0), p.T(1), p.T(4), p.T(5)}));
}

TEST(MazePlay, ThePathFollowsTheLinksBacksUpAndTurnsWithTheRightPieces) {
  test::Harness h;
  Played p(h);
  // A press anywhere but the start does nothing.
  p.Stroke({1, 2});
  p.Lift();
  EXPECT_EQ(p.Piece(1), "-");
  EXPECT_EQ(p.changes, 0);

  // 0 -> 3 is no link: the head stays on 0; then on to 1 and into the dead end 2.
  p.Stroke({0, 3, 0, 1, 2});
  // The start tile lights up with its own picture and not with one of the path pieces.
  EXPECT_EQ(p.Piece(0), "Start");
  // The finger did pass over 3, but the only link to it comes from 4.
  EXPECT_EQ(p.Piece(3), "-");
  EXPECT_EQ(p.Piece(1), "Horizontal");
  EXPECT_EQ(p.Piece(2), "Horizontal");
  // Only the step onto 2 counts: it is linked but off the way out. The attempt on 3 entered no
  // tile and so is not a wrong step.
  EXPECT_EQ(p.wrongSteps, 1);
  // Back out of it: 2 goes dark; then up from 1, which becomes a corner.
  p.Move(1);
  EXPECT_EQ(p.Piece(2), "-");
  EXPECT_EQ(p.g->Head(), p.T(1));
  p.Move(4);
  EXPECT_EQ(p.Piece(1), "BottomRight") << "came in going right, leaves going up: left and top sides";
  // The head has no exit yet, so it shows the straight piece for the direction it came in. It may
  // turn into a corner when the path goes on.
  EXPECT_EQ(p.Piece(4), "Vertical");
  p.Lift();
  EXPECT_EQ(p.completions, 0);

  // A fresh press in the middle of the path is refused; on the head it goes on.
  p.Stroke({1, 2});
  // Cell 2 is linked from 1, so it stays dark only because the press was not on the head, which is
  // still 4.
  EXPECT_EQ(p.Piece(2), "-");
  p.Lift();
  // The lifted path is kept between strokes, so the press on 4 continues it instead of starting
  // again from 0.
  p.Stroke({4, 5});
  EXPECT_EQ(p.completions, 1);
  EXPECT_EQ(p.Piece(4), "TopLeft") << "came in going up, leaves going right: bottom and right sides";
  EXPECT_EQ(p.Piece(5), "End");
  EXPECT_TRUE(p.g->Completed());

  // Done: nothing moves any more.
  int changes = p.changes;
  // The finger is still down on 5 here. Before completion a move back to the previous tile would
  // have shortened the path.
  p.Move(4);
  p.Lift();
  // Pressing on the head normally resumes the path, so this covers a fresh stroke as well as the
  // one that was still held.
  p.Stroke({5, 4, 3});
  p.Lift();
  EXPECT_EQ(p.changes, changes);
  EXPECT_EQ(p.completions, 1);
  EXPECT_EQ(p.Piece(5), "End");
}

TEST(MazeAuthoring, StrokesLinkOneWayInTheNextColourAndEraseClears) {
  test::Harness h;
  Played p(h);
  // The links of the ready-made maze go first, so that every link checked below comes from a
  // stroke.
  for (auto& t : p.g->_mazeTiles) t->ClearInletsAndOutlets();
  p.g->_defaultColor = Color::white();
  p.g->_highlightColors = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
  p.g->ChangeTool(Mz::MazeGenerator::Mode::Draw);
  p.Stroke({0, 1, 2});
  p.Lift();
  // A link is stored on both tiles, as an outlet on the one and an inlet on the other, and the two
  // must agree.
  EXPECT_TRUE(p.T(0)->HasOutlet(p.T(1)) && p.T(1)->HasInlet(p.T(0)));
  EXPECT_TRUE(p.T(1)->HasOutlet(p.T(2)));
  EXPECT_EQ(p.T(2)->CurrentColor(), Color(1, 0, 0, 1));
  // Back over the same tiles: no link the other way; a stroke from a coloured tile keeps its colour.
  p.Stroke({2, 1});
  p.Lift();
  // The link 1 -> 2 already exists, so drawing it backwards adds nothing.
  EXPECT_FALSE(p.T(2)->HasOutlet(p.T(1)));
  EXPECT_FALSE(p.T(1)->HasInlet(p.T(2)));
  p.Stroke({3, 4});
  p.Lift();
  // Blue is the second colour of the list: the stroke from the coloured tile 2 did not use one up.
  EXPECT_EQ(p.T(4)->CurrentColor(), Color(0, 0, 1, 1)) << "a new stroke takes the next colour";

  p.g->ChangeTool(static_cast<Mz::MazeGenerator::Mode>(7));
  EXPECT_EQ(p.g->_currentMode, Mz::MazeGenerator::Mode::Draw) << "unknown tools are ignored";
  p.g->ChangeTool(Mz::MazeGenerator::Mode::Erase);
  // A single press is enough to erase; no movement is needed.
  p.Stroke({1});
  p.Lift();
  // Tile 1 had an inlet from 0 and an outlet to 2, so both lists had something to lose.
  EXPECT_TRUE(p.T(1)->GetOutlets().empty() && p.T(1)->GetInlets().empty());
  EXPECT_EQ(p.T(1)->CurrentColor(), Color::white());
}

TEST(MazeGenerator, BadGridSettingsBuildNothingAndSaySo) {
  test::Harness h;
  auto* g = GameObject::Create("Maze")->AddComponent<Mz::MazeGenerator>();
  g->_mazeTileTemplate = Prefab("Tile", &Tile);
  // Each case breaks a single rule: the first has no width but a valid size, the second a valid
  // grid with tiles below 0.5.
  for (auto [w, hh, size] : {std::tuple{0, 3, 1.0f}, std::tuple{3, 3, 0.4f}}) {
    g->_width = w;
    g->_height = hh;
    g->_size = size;
    EXPECT_FALSE(g->GenerateMaze());
  }
  // One message for each refused call.
  EXPECT_EQ(h.LogCount("Width and Height cannot be zero. And Size cannot be less than 0.5"), 2);
  EXPECT_TRUE(g->_mazeTiles.empty());
}

// --- the game around a maze ----------------------------------------------------------------------

TEST(MazeGame, CompletionEitherEndsTheMiniGameOrWalksTheWayFirst) {
  for (bool walk : {false, true}) {
    SCOPED_TRACE(walk ? "walking" : "ending at once");
    // A new harness for each pass, so the second starts without the objects and events of the
    // first.
    test::Harness h;
    Played p(h);
    auto* round = GameObject::Create("Round");
    // The round is switched on only after the manager has its maze, its walker and its listeners.
    round->SetActive(false);
    auto* miniGame = round->AddComponent<game::MavoBase::Core::Scripts::MiniGame>();
    int ended = 0;
    miniGame->onGameComplete.AddListener(miniGame, [&ended] { ++ended; });
    auto* manager = round->AddComponent<Mz::MazeGameManager>();
    manager->_mazeObjects = {{p.g->gameObject(), {}}};
    auto* walker = GameObject::Create("Walker");
    // The walker waits one pitch to the left of the start. From there through 0, 1 and 4 to 5
    // there are four legs of 1.5, six units in all.
    walker->transform()->set_position(p.At(0) + Vector3{-1.5f, 0, 0});
    manager->_moveObjectOnMaze = walk;
    manager->_objectToMoveTemplate = {walker, {}};
    manager->_moveSpeed = 3.0f;
    manager->_rotateObject = true;
    int walkEnds = 0;
    manager->_onMovementEnd.AddListener(manager, [&walkEnds] { ++walkEnds; });
    round->SetActive(true);
    h.Step();
    EXPECT_FLOAT_EQ(p.g->transform()->localScale().x, 0.0f) << "hidden before it pops in";
    // The pop-in has to finish before the stroke, because the tiles are in their places only at
    // full scale.
    h.Advance(1.0);
    EXPECT_NEAR(p.g->transform()->localScale().x, 1.0f, 1e-4f);
    p.Stroke({0, 1, 4, 5});
    p.Lift();
    // Long enough for the whole walk, and the same for both passes, so an end raised by mistake
    // would show in either.
    h.Advance(3.0);
    if (!walk) {
      EXPECT_EQ(walkEnds, 0);
      EXPECT_EQ(ended, 1);
      continue;
    }
    EXPECT_EQ(walkEnds, 1);
    // With the walk switched on, the manager reports the walk's end through _onMovementEnd and
    // leaves the mini-game running; a listener has to end it.
    EXPECT_EQ(ended, 0) << "the walk's end decides";
    // The position is read from the object made above, so it is the walker itself that moves and
    // not a copy of it.
    Vector3 at = walker->transform()->position();
    EXPECT_NEAR(at.x, p.At(5).x, 1e-3f);
    EXPECT_NEAR(at.y, p.At(5).y, 1e-3f);
  }
}

TEST(MazeGame, TheIndicatorFollowsTheHeadOnceTheMazeIsIn) {
  test::Harness h;
  Played p(h);
  auto* round = GameObject::Create("Round");
  round->SetActive(false);
  // No MiniGame is added here: following the head works without one.
  auto* manager = round->AddComponent<Mz::MazeGameManager>();
  manager->_mazeObjects = {{p.g->gameObject(), {}}};
  auto* indicator = GameObject::Create("Indicator")->transform();
  manager->_indicator = indicator;
  round->SetActive(true);
  // Waits out the pop-in, as the indicator takes its place from tiles that are still scaled until
  // then.
  h.Advance(1.0);
  p.Stroke({0, 1, 4});
  // Compared exactly, because the indicator is put on the head tile's position and does not glide
  // towards it.
  EXPECT_EQ(indicator->position(), p.At(4));
  p.Move(1);
  EXPECT_EQ(indicator->position(), p.At(1)) << "back with the head";
  p.Lift();
}

TEST(MazeGame, TheWalkerFacesEachLeg) {
  // Degrees are counted anticlockwise from facing right. Down is given as -90 and not as 270,
  // which matters to anyone comparing angles.
  EXPECT_FLOAT_EQ(Mz::MazeGameManager::FacingAngle({1, 0, 0}), 0.0f);
  EXPECT_FLOAT_EQ(Mz::MazeGameManager::FacingAngle({-1, 0, 0}), 180.0f);
  EXPECT_FLOAT_EQ(Mz::MazeGameManager::FacingAngle({0, 1, 0}), 90.0f);
  EXPECT_FLOAT_EQ(Mz::MazeGameManager::FacingAngle({0, -1, 0}), -90.0f);
}

}  // namespace
