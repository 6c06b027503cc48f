/*
 * Reads the camera's half extents once on waking, places four box colliders from them and keeps
 * these in a map by side. Calls that switch, shift or re-material a wall go through that map,
 * while input points are clamped against the same stored extents. Moving a wall therefore does not
 * change where input is held.
 */
#include "templates/drag_and_bounce/ScreenColliderHandler.h"

#include <algorithm>

#include "minigame/touch/SmallHelpers.h"
#include "templates/drag_and_bounce/RigidBody2DCollisions.h"
#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts {

using namespace engine;

void ScreenColliderHandler::Awake() {
  SingletonBehaviour::Awake();
  _camera = Camera::main();
  auto* parent = GameObject::Create("Walls Parent", transform());
  parent->transform()->set_position({0, 0, 0});
  _edgeParentTransform = parent->transform();
  const float X = ScreenBoundsManager::GetScreenHalfWidth();
  const float Y = ScreenBoundsManager::CameraOrthographicSize();
  _screenXDistance = X;
  _screenYDistance = Y;
  log::Info("Screen X Distance = " + std::to_string(X));
  log::Info("Screen Y Distance = " + std::to_string(Y));
  struct Wall {
    const char* name;
    Side side;
    Vector3 at;
    Vector2 size;
  };
  // With X = 5 the right wall's centre is at 7 and it spans 5 to 9. The side walls are 8 longer
  // than the view, so with Y = 5 they run from -9 to 9 and close the corners that the top and
  // bottom walls, just 2 * X wide, leave open.
  const Wall walls[] = {
      {"Top Edge", Side::Top, {0, Y + COLLIDER_OFFSET + _topColliderExtraOffset, 0}, {2 * X, COLLIDER_WIDTH}},
      {"Bottom Edge", Side::Bottom, {0, -(Y + COLLIDER_OFFSET), 0}, {2 * X, COLLIDER_WIDTH}},
      {"Left Edge", Side::Left, {-(X + COLLIDER_OFFSET), 0, 0}, {COLLIDER_WIDTH, 2 * Y + 8}},
      {"Right Edge", Side::Right, {X + COLLIDER_OFFSET, 0, 0}, {COLLIDER_WIDTH, 2 * Y + 8}},
  };
  for (const Wall& w : walls) {
    auto* g = GameObject::Create(w.name, parent->transform());
    g->set_tag(WALL_TAG);
    g->transform()->set_position(w.at);
    auto* box = g->AddComponent<BoxCollider2D>();
    box->set_size(w.size);
    g->AddComponent<RigidBody2DCollisions>()->SetTag(tagOnColliders);
    _colliderDict[w.side] = box;
  }
}

// Null before Awake has filled the map, so callers test the result.
BoxCollider2D* ScreenColliderHandler::Wall(Side side) const {
  auto it = _colliderDict.find(side);
  return it == _colliderDict.end() ? nullptr : it->second.get();
}

void ScreenColliderHandler::SetColliderActive(Side side, bool value) {
  if (BoxCollider2D* w = Wall(side)) w->set_enabled(value);
}

// Shifts add up from the wall's present place. A positive value moves right or up, which is
// outward for the right wall but inward for the left.
void ScreenColliderHandler::MoveCollider(Side side, float value) {
  BoxCollider2D* w = Wall(side);
  if (!w) return;
  Vector3 p = w->transform()->position();
  if (side == Side::Left || side == Side::Right)
    p.x += value;
  else
    p.y += value;
  w->transform()->set_position(p);
}

Vector3 ScreenColliderHandler::GetInputPositionWithinScreenBounds(Vector2 screenPosition) const {
  Camera* cam = _camera ? _camera.get() : Camera::main();
  // Without a camera the point is the world origin.
  Vector3 p = cam ? cam->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0}) : Vector3{0, 0, 0};
  const float X = _screenXDistance, Y = _screenYDistance;
  // Held in; a screen smaller than two units leaves the point at its middle.
  p.x = std::clamp(p.x, std::min(1 - X, 0.0f), std::max(X - 1, 0.0f));
  // With Y = 5 the range is -4 to 4. With Y = 0.5 both bounds become 0, which keeps the lower one
  // from exceeding the upper, as std::clamp requires.
  p.y = std::clamp(p.y, std::min(1 - Y, 0.0f), std::max(Y - 1, 0.0f));
  p.z = 0;
  return p;
}

void ScreenColliderHandler::SetScreenBoundariesColliderMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  for (auto& [side, wall] : _colliderDict)
    if (wall) wall->set_sharedMaterial(material);
}

}  // namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts
