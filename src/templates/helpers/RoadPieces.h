#pragma once
// What the side-view drives share: background tiles laid again ahead once the camera has left
// them behind, wheels turned by the distance driven, and objects that keep pace with one in x
// (the camera, a score along the top).
#include <array>
#include <span>

#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

// Every tile farther than `reach` from `cameraX` moves `jump` to the right. Tiles only ever move
// right: a drive goes one way. True when one moved.
bool WrapTiles(std::span<const engine::Ref<engine::Transform>> tiles, float cameraX, float reach, float jump);
// Three copies of `tile` under `parent`: one at the origin and one `width` either side of it, a
// unit nearer the camera.
std::array<engine::Ref<engine::Transform>, 3> LayTiles(const engine::Prefab& tile, engine::Transform* parent, float width);
// Turns each wheel about z by -distance x 90 degrees (clockwise going right).
void SpinWheels(std::span<const engine::Ref<engine::Transform>> wheels, float distance);

// Keeps its object at the target's x plus `offset`, after everything has moved in the frame; its
// own y and z stay.
class FollowX : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  float offset = 0.0f;

  void LateUpdate() override;
};

// Three tiles `width` wide laid at start and wrapped ahead of the main camera for ever.
class WrappingTiles : public engine::Behaviour {
 public:
  engine::Prefab tile;
  float width = 25.6f;

  void Start() override;
  void Update() override;
  const std::array<engine::Ref<engine::Transform>, 3>& Tiles() const { return _tiles; }

 private:
  std::array<engine::Ref<engine::Transform>, 3> _tiles;
};

// A tile of the drawing `art` on the background layer, `width` x `height` world units and a little
// wider (and as much taller, the shape kept), so that tiles laid `width` apart overlap: no seam.
engine::Prefab TilePicture(const char* name, const char* art, float width, float height);
// The play root's hand, made to ride along with the main camera (a drive's tap hints stay on
// screen); null when the root has none.
engine::Transform* HandOnCamera(engine::GameObject* playRoot);

// A new child "View" of `parent` that keeps `ahead` to the right of `vehicle` in x, as the camera
// riding with it does: what it holds stays in place on screen.
engine::Transform* RidingView(engine::Transform* parent, engine::Transform* vehicle, float ahead);

// The main camera rides along with `target`, `offset` to its right; null without a main camera.
FollowX* RideCamera(engine::Transform* target, float offset);
// Ends the ride and puts the camera back at x 0, where a round's view begins.
void EndCameraRide(engine::Ref<FollowX>& ride);

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
