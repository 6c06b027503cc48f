/*
 * Builds each maze round as a sleeping object under one play root, then has the rounds played in
 * turn. For a round, the layout is generated first and applied to the maze generator; the same
 * layout then decides where walls stand and where the chef and the food wait. All positions come
 * from one grid function and one pitch, which keeps tiles, walls and characters lined up. The
 * round component is added last and joined to the manager, generator and hint it listens to.
 */
#include "games/food_maze/FoodMazeScene.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "games/food_maze/FoodMazeRound.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "templates/maze/MazeLayout.h"
#include "templates/maze/MazeTile.h"
#include "templates/helpers/PlayScene.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FoodMaze::FoodMazeRound;
using MavoBase::Core::Scripts::MiniGame;
namespace Mz = MavoBase::Core::GameTemplates::Maze;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Distance between cell centres in world units. Tile art, walls, floor and the places of chef and
// food all derive from it, so change it here only.
constexpr float kPitch = 1.4f;
const Color kPathColor{1.0f, 0.55f, 0.2f, 1};
const Color kWallColor{0.55f, 0.34f, 0.17f, 1};

struct Round {
  const char* name;
  int columns, rows;
  uint32_t seed;
  const char* food;
};

// The builder makes a tile whose picture is off but whose collider is present. At unit scale the 1
// x 1 box leaves a gap of 0.4 between tiles 1.4 apart.
Prefab TileTemplate() {
  return Prefab("Tile", [] {
    auto* g = GameObject::Create("Tile");
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sortingOrder = 2;
    sr->set_enabled(false);
    g->AddComponent<BoxCollider2D>()->set_size({1, 1});
    g->AddComponent<Mz::MazeTile>();
    return g;
  });
}

void Wall(Transform* parent, Vector3 a, Vector3 b) {
  auto* line = GameObject::Create("Wall", parent)->AddComponent<LineRenderer>();
  // Points are relative to the maze, so the walls follow when BuildRound moves it after they are
  // made.
  line->useWorldSpace = false;
  line->SetPositions({a, b});
  line->startWidth = line->endWidth = 0.16f;
  line->startColor = line->endColor = kWallColor;
  // Above the floor (1) and the tiles (2), below the food (5) and the chef (6).
  line->sortingOrder = 3;
}

// Walls wherever two cells are not linked, and round the outside but for the way in and out.
void BuildWalls(Transform* maze, const Mz::MazeLayout& m) {
  auto* walls = GameObject::Create("Walls", maze)->transform();
  std::set<std::pair<int, int>> open;
  // Links are stored with the smaller cell first, because the lookups below ask for them that way.
  // In a maze 4 wide, a link given as (5, 1) becomes (1, 5) and is found when cell 1 checks the
  // cell above it.
  for (auto [a, b] : m.links) open.insert({std::min(a, b), std::max(a, b)});
  const float h = kPitch / 2;
  auto centre = [&m](int cell) {
    Vector2 p = U::GridPoint(cell, m.width, m.height, kPitch);
    return Vector3{p.x, p.y, 0};
  };
  for (int cell = 0; cell < m.width * m.height; ++cell) {
    int c = cell % m.width, r = cell / m.width;
    Vector3 p = centre(cell);
    // Each cell looks only right and up, so an inner border is handled once, by its lower-numbered
    // cell. In a 4 x 3 maze cell 5 checks 6 and 9; its borders with 4 and 1 were settled by those
    // cells.
    if (c + 1 < m.width && !open.count({cell, cell + 1})) Wall(walls, p + Vector3{h, -h, 0}, p + Vector3{h, h, 0});
    if (r + 1 < m.height && !open.count({cell, cell + m.width})) Wall(walls, p + Vector3{-h, h, 0}, p + Vector3{h, h, 0});
    // The openings exist only on the left side for the start and on the right side for the end, so
    // those cells must lie in the first and last column.
    if (c == 0 && cell != m.start) Wall(walls, p + Vector3{-h, -h, 0}, p + Vector3{-h, h, 0});
    if (c == m.width - 1 && cell != m.end) Wall(walls, p + Vector3{h, -h, 0}, p + Vector3{h, h, 0});
    if (r == 0) Wall(walls, p + Vector3{-h, -h, 0}, p + Vector3{h, -h, 0});
    if (r == m.height - 1) Wall(walls, p + Vector3{-h, h, 0}, p + Vector3{h, h, 0});
  }
}

// Fills the caller's layout as well as building the maze, since BuildRound needs the start and end
// cells afterwards.
GameObject* BuildMaze(Transform* parent, const Round& r, Mz::MazeLayout& layout) {
  auto* maze = GameObject::Create("Maze", parent);
  auto* tiles = GameObject::Create("Tiles", maze->transform());
  auto* generator = maze->AddComponent<Mz::MazeGenerator>();
  generator->_currentMode = Mz::MazeGenerator::Mode::Play;
  generator->_size = kPitch;
  generator->_mazeParent = tiles->transform();
  generator->_mazeTileTemplate = TileTemplate();
  generator->_mazeTileColor = kPathColor;
  auto piece = [](const char* key) { return Art::GetFitted(key, {kPitch, kPitch}); };
  generator->_mazeTileTextures = {piece("maze.top_left"), piece("maze.top_right"), piece("maze.bottom_left"),
                                  piece("maze.bottom_right"), piece("maze.horizontal"), piece("maze.vertical")};
  generator->_startTileTexture = piece("maze.start");
  generator->_endTileTexture = piece("maze.end");
  // The last argument is the first cell of the middle row, with the half rounded down: 4 x 3 gives
  // (3 / 2) * 4 = 4, which is column 0 of row 1.
  layout = Mz::GenerateMazeLayout(r.columns, r.rows, r.seed, (r.rows / 2) * r.columns);
  Mz::ApplyMazeLayout(*generator, layout);
  auto* floor = GameObject::Create("Floor", maze->transform())->AddComponent<SpriteRenderer>();
  // A square drawing stretched to the maze's shape.
  const float floorW = r.columns * kPitch + 0.3f, floorH = r.rows * kPitch + 0.3f;
  // For 4 x 3 cells the floor is 5.9 by 4.5: a 4.5 square widened by about 1.31. The extra 0.3
  // leaves room for the outer walls, which reach 0.08 past the cells' edges.
  floor->set_sprite(Art::GetFitted("maze.floor", {floorH, floorH}));
  floor->transform()->set_localScale({floorW / floorH, 1, 1});
  floor->sortingOrder = 1;
  BuildWalls(maze->transform(), layout);
  return maze;
}

void BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // Put to sleep before any component is added: FoodMazeRound::Awake reads refs that are filled
  // only at the end of this function.
  g->SetActive(false);
  g->AddComponent<MiniGame>();
  Mz::MazeLayout layout;
  auto* maze = BuildMaze(g->transform(), r, layout);
  // Below the game screen's buttons.
  const Vector3 offset{0, -0.6f, 0};
  maze->transform()->set_position(offset);
  // Grid points are relative to the maze, so the same offset is added to get places for the chef
  // and the food, which are not its children.
  auto cell = [&](int i) { return Vector3(U::GridPoint(i, r.columns, r.rows, kPitch), 0) + offset; };

  auto* chef = GameObject::Create("Chef", g->transform())->AddComponent<SpriteRenderer>();
  chef->set_sprite(Art::Get("character.chef", 1.5f));
  chef->sortingOrder = 6;
  // One cell outside the gap in the left wall; the food stands likewise one cell beyond the gap on
  // the right.
  chef->transform()->set_position(cell(layout.start) + Vector3{-kPitch, 0, 0});
  auto* food = GameObject::Create("Food", g->transform())->AddComponent<SpriteRenderer>();
  food->set_sprite(Art::GetFitted(r.food, {1.3f, 1.3f}));
  food->sortingOrder = 5;
  food->transform()->set_position(cell(layout.end) + Vector3{kPitch, 0, 0});

  auto* manager = g->AddComponent<Mz::MazeGameManager>();
  manager->_mazeObjects = {{maze, {}}};
  manager->_endObject = {food->gameObject(), {}};
  manager->_moveObjectOnMaze = true;
  manager->_objectToMoveTemplate = {chef->gameObject(), {}};
  manager->_moveSpeed = 4.0f;
  manager->_moveStartDelay = 0.2f;
  auto* round = g->AddComponent<FoodMazeRound>();
  round->manager = manager;
  round->generator = maze->GetComponent<Mz::MazeGenerator>();
  round->chef = chef->transform();
  round->hint = g->AddComponent<Common::Scripts::IdleHint>();
}

}  // namespace

void BuildFoodMazeScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodMazeSequence", "background.selection");
  const std::vector<Round> rounds = {
      {"SmallMaze", 4, 3, 7, "food.cake"},
      {"MiddleMaze", 5, 4, 21, "food.ice_cream"},
      {"BigMaze", 7, 4, 5, "food.pizza"},
  };
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
