#include "templates/helpers/RoadPieces.h"

#include <cmath>

namespace game::MavoBase::GameTemplates::UtilityScripts {

using namespace engine;

bool WrapTiles(std::span<const Ref<Transform>> tiles, float cameraX, float reach, float jump) {
  bool moved = false;
  for (const Ref<Transform>& tile : tiles) {
    Transform* t = tile.get();
    if (!t || std::abs(cameraX - t->position().x) <= reach) continue;
    // Behind the camera only: a tile ahead of it is left where it is.
    if (t->position().x > cameraX) continue;
    Vector3 p = t->position();
    p.x += jump;
    t->set_position(p);
    moved = true;
  }
  return moved;
}

void SpinWheels(std::span<const Ref<Transform>> wheels, float distance) {
  if (distance == 0.0f) return;
  for (const Ref<Transform>& w : wheels)
    if (Transform* t = w.get()) t->Rotate({0.0f, 0.0f, -distance * 90.0f});
}

void FollowX::LateUpdate() {
  Transform* to = target.get();
  if (!to) return;
  Vector3 p = transform()->position();
  p.x = to->position().x + offset;
  transform()->set_position(p);
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
