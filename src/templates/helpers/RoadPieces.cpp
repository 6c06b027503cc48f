/*
 * Keeps a side-view drive supplied with road and keeps things in step with the vehicle.
 * WrappingTiles lays three tiles at Start and moves those left behind ahead of the camera in
 * Update, while FollowX copies its target's x in LateUpdate. The hand, the view and the camera
 * ride are all a FollowX with a different target or offset.
 */
#include "templates/helpers/RoadPieces.h"

#include <cmath>

#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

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

// Entries stay null when the prefab is empty or a copy fails; WrapTiles and SpinWheels both skip
// null entries.
std::array<Ref<Transform>, 3> LayTiles(const Prefab& tile, Transform* parent, float width) {
  std::array<Ref<Transform>, 3> out;
  if (!tile) return out;
  const Vector3 places[3] = {{0, 0, 0}, {-width, 0, -1}, {width, 0, -1}};
  for (size_t i = 0; i < 3; ++i) {
    GameObject* g = Instantiate(tile, places[i], Quat::identity());
    if (!g) continue;
    // Passing true keeps the world position, so the tiles stand around the world origin wherever
    // the parent is.
    if (parent) g->transform()->SetParent(parent, true);
    out[i] = g->transform();
  }
  return out;
}

void SpinWheels(std::span<const Ref<Transform>> wheels, float distance) {
  if (distance == 0.0f) return;
  // A full turn takes 4 units of road, which matches a wheel of about 0.64 units radius. A
  // negative distance turns the wheels the other way.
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

void WrappingTiles::Start() { _tiles = LayTiles(tile, transform(), width); }

void WrappingTiles::Update() {
  // With a width of 25.6 the reach is 50.2 and the jump 76.8: the tile at -25.6 moves once the
  // camera passes 24.6, landing at 51.2, right after the tile at 25.6.
  if (Camera* cam = Camera::main()) WrapTiles(_tiles, cam->transform()->position().x, 2.0f * width - 1.0f, 3.0f * width);
}

Prefab TilePicture(const char* name, const char* art, float width, float height) {
  // `name` and `art` are captured as bare pointers and read at each instantiation, so they must
  // outlive the prefab, as string literals do.
  return Prefab(name, [name, art, width, height] {
    auto* g = GameObject::Create(name);
    auto* sr = g->AddComponent<SpriteRenderer>();
    constexpr float overlap = 0.16f;
    // A tile 25.6 wide is fitted in a box 25.76 wide, and a height of 10 grows to 10.0625, in the
    // same proportion.
    sr->set_sprite(Art::GetFitted(art, {width + overlap, height * (1 + overlap / width)}));
    sr->set_sortingLayerName("Background");
    return g;
  });
}

Transform* HandOnCamera(GameObject* playRoot) {
  Transform* hand = playRoot ? playRoot->transform()->Find("HandTutorial") : nullptr;
  Camera* cam = Camera::main();
  // Without a main camera the hand is still returned, but it does not ride.
  if (hand && cam) hand->gameObject()->AddComponent<FollowX>()->target = cam->transform();
  return hand;
}

Transform* RidingView(Transform* parent, Transform* vehicle, float ahead) {
  auto* view = GameObject::Create("View", parent);
  auto* follow = view->AddComponent<FollowX>();
  follow->target = vehicle;
  follow->offset = ahead;
  return view->transform();
}

FollowX* RideCamera(Transform* target, float offset) {
  Camera* cam = Camera::main();
  if (!cam || !target) return nullptr;
  auto* ride = cam->gameObject()->AddComponent<FollowX>();
  ride->target = target;
  ride->offset = offset;
  return ride;
}

void EndCameraRide(Ref<FollowX>& ride) {
  FollowX* f = ride.get();
  // The caller's reference is cleared first, so ending the same ride twice does nothing the second
  // time.
  ride = nullptr;
  if (!f) return;
  Transform* cam = f->transform();
  // Off at once: a destroyed component still updates until the frame ends.
  f->set_enabled(false);
  Destroy(f);
  Vector3 p = cam->position();
  p.x = 0;
  cam->set_position(p);
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
