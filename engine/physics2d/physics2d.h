#pragma once
// 2D physics on Box2D: colliders, bodies, joints, queries, the layer collision matrix.
//
// Each fixed step, after FixedUpdate: transforms moved by code or tweens are synced into the
// bodies, the world steps by Time::fixedDeltaTime(), the bodies' poses are written back, and
// then the trigger and collision messages found by the step are delivered (Enter on the first
// step of a contact, Stay on each later one, Exit when it ends). Messages go to every Behaviour
// of the collider's object and of its body's object, enabled or not, while the object is
// active. Disabling a collider, or deactivating or destroying its object, delivers Exit for its
// contacts at once; enabling it again finds them afresh (a new Enter).
//
// Queries sync moved transforms first. Results are in collider creation order (rays: by
// distance, then creation order). The simple forms hit triggers; a ContactFilter2D decides.
#include <vector>

#include "engine/core/math.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Vector2 point{0.0f};
  Vector2 normal{0.0f};
  float distance = 0;
  float fraction = 0;
  Transform* transform() const;
  explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {
inline constexpr int AllLayers = ~0;
inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

Vector2 gravity();
void set_gravity(Vector2 g);

// The layer collision matrix (layers 0..31; all pairs collide at first).
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

// Pushes transforms moved since the last step into the bodies (queries do this themselves).
void SyncTransforms();

Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results);

Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = DefaultRaycastLayers);
std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = DefaultRaycastLayers);
int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter, std::vector<Collider2D*>& results);

// `angle` in degrees.
Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = DefaultRaycastLayers);
std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                       int layerMask = DefaultRaycastLayers);
int OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
               std::vector<Collider2D*>& results);

// Colliders whose shapes overlap `collider` (not itself, nor others of its body).
int OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter, std::vector<Collider2D*>& results);

// A ray from `origin`; a collider holding the origin is hit at distance 0. A zero direction
// (or distance) is a point query: every collider at the origin, distance 0.
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                     int layerMask = DefaultRaycastLayers);
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                     int layerMask = DefaultRaycastLayers);
int Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
            float distance = Mathf::Infinity);

// Shape overlap between two enabled colliders of different bodies whose layers collide.
bool IsTouching(const Collider2D* a, const Collider2D* b);
// Whether `collider` overlaps any collider on the layers of `layerMask`.
bool IsTouchingLayers(const Collider2D* collider, int layerMask = AllLayers);
}  // namespace Physics2D

}  // namespace engine
