/*
 * Expands PiePlaces.def twice, once into built and entered positions and once into resting poses,
 * and answers lookups by step and object name. Each expansion leaves the other kind of row empty,
 * so one table feeds both arrays. A lookup that finds nothing logs an error and falls back to a
 * default instead of stopping.
 */
#include "games/pies/PiePlaces.h"

#include <string>

#include "engine/core/log.h"

namespace game::BlueberryPieGame::PiePlaces {

namespace {
struct Place {
  std::string_view step, object;
  engine::Vector2 built, entered;
};
struct Settle {
  std::string_view step, object;
  engine::Vector2 at;
  // Rotation about z, and one factor for both x and y.
  float degrees, scale;
};

const Place kPlaces[] = {
#define PIE_PLACE(step, object, bx, by, ex, ey) \
  {#step, #object, {static_cast<float>(bx), static_cast<float>(by)}, {static_cast<float>(ex), static_cast<float>(ey)}},
#define PIE_POSE(step, object, x, y, degrees, scale)
#include "games/pies/PiePlaces.def"
#undef PIE_POSE
#undef PIE_PLACE
};

const Settle kPoses[] = {
#define PIE_PLACE(step, object, bx, by, ex, ey)
#define PIE_POSE(step, object, x, y, degrees, scale) \
  {#step, #object, {static_cast<float>(x), static_cast<float>(y)}, static_cast<float>(degrees), static_cast<float>(scale)},
#include "games/pies/PiePlaces.def"
#undef PIE_POSE
#undef PIE_PLACE
};

// Returns the first row matching both names, so a repeated pair would hide the later row. The
// pointer leads into a static table; null means no match.
template <class Table>
const auto* Find(const Table& table, std::string_view step, std::string_view object) {
  for (const auto& p : table)
    if (p.step == step && p.object == object) return &p;
  engine::log::Error("Pie places: no " + std::string(object) + " in " + std::string(step));
  return static_cast<decltype(&table[0])>(nullptr);
}
}  // namespace

engine::Vector2 Built(std::string_view step, std::string_view object) {
  const Place* p = Find(kPlaces, step, object);
  return p ? p->built : engine::Vector2(0, 0);
}

engine::Vector2 Entered(std::string_view step, std::string_view object) {
  const Place* p = Find(kPlaces, step, object);
  return p ? p->entered : engine::Vector2(0, 0);
}

RecipeKit::Pose Settled(std::string_view step, std::string_view object) {
  RecipeKit::Pose pose;
  // On a miss the pose keeps the values it was constructed with.
  if (const Settle* p = Find(kPoses, step, object)) {
    pose.position = {p->at, 0};
    pose.eulerAngles = {0, 0, p->degrees};
    pose.scale = {p->scale, p->scale, 1};
  }
  return pose;
}

}  // namespace game::BlueberryPieGame::PiePlaces
