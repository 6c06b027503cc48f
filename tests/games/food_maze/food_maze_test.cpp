// "Food Maze": every round's maze can be walked from the chef to the food.
#include <gtest/gtest.h>

#include <cmath>


#include "templates/maze/MazeGenerator.h"
#include "templates/maze/MazeTile.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
namespace Mz = game::MavoBase::Core::GameTemplates::Maze;

TEST(FoodMaze, EveryRoundHasAWayFromTheChefToTheFood) {
  test::Harness h;
  scenes::RegisterAll();
  ASSERT_TRUE(h.LoadScene("FoodMaze"));
  auto mazes = FindObjectsOfType<Mz::MazeGenerator>(true);
  ASSERT_EQ(mazes.size(), 3u);
  for (auto* g : mazes) {
    std::vector<Mz::MazeTile*> way = g->GetCorrectTiles();
    ASSERT_GE(way.size(), 2u);
    // Each step of the way goes to a neighbouring tile.
    for (size_t i = 1; i < way.size(); ++i) {
      Vector3 a = way[i - 1]->transform()->position(), b = way[i]->transform()->position();
      EXPECT_NEAR(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1.4f, 1e-3f) << way[i]->name();
      EXPECT_TRUE(way[i - 1]->HasOutlet(way[i]));
    }
    // The chef stands left of the way in, the food right of the way out.
    Transform* chef = g->transform()->parent()->Find("Chef");
    Transform* food = g->transform()->parent()->Find("Food");
    ASSERT_TRUE(chef && food);
    EXPECT_LT(chef->position().x, way.front()->transform()->position().x);
    EXPECT_NEAR(chef->position().y, way.front()->transform()->position().y, 1e-4f);
    EXPECT_GT(food->position().x, way.back()->transform()->position().x);
    EXPECT_NEAR(food->position().y, way.back()->transform()->position().y, 1e-4f);
  }
}
