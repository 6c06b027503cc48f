#pragma once
// 3D physics on Bullet: bodies, colliders, queries, the layer collision matrix.
//
// Each fixed step, after FixedUpdate: bodies whose transforms moved (by code, tweens or a parent)
// are pushed into the world, the world steps by Time::fixedDeltaTime(), the poses of the bodies
// that are awake are written back, and then the trigger and collision messages found by the step
// are delivered (Enter on the first step of a contact, Stay on each later one, Exit when it
// ends; a contact between sleeping bodies, or a sleeping body and a static collider, is quiet
// until one wakes). Messages go to the Behaviours of the collider's object that declare a 3D
// handler, and to those of its body's object, while the object is active. Trigger messages need a body on one
// side (kinematic ones count, against static colliders too); collision messages need a dynamic
// body on one side. Disabling a collider, or deactivating or destroying its object, delivers Exit
// for its contacts at once.
//
// Queries sync moved transforms first. Results: rays by distance, overlaps in collider creation
// order.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"

namespace engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0;
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  Transform* transform() const;
  GameObject* gameObject() const;
  explicit operator bool() const { return collider != nullptr; }
};

namespace Physics {
inline constexpr int AllLayers = ~0;
inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
// Rays of unbounded length stop this far away (beyond any scene).
inline constexpr float kLongestRay = 1e5f;

Vector3 gravity();
void set_gravity(Vector3 g);
// Whether queries hit triggers when asked with UseGlobal (yes at first).
bool queriesHitTriggers();
void set_queriesHitTriggers(bool hit);

// The layer collision matrix (layers 0..31; all pairs collide at first).
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
// The same by the project's layer names (LayerMask::NameToLayer); an unknown name is logged.
void IgnoreLayerCollision(std::string_view layer1, std::string_view layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
// Mask of the layers that collide with `layer`.
int GetLayerCollisionMask(int layer);

// Pushes transforms moved since the last step into the bodies (queries do this themselves).
void SyncTransforms();

// The nearest hit along the ray; `direction` need not be unit length (zero hits nothing).
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Every collider along the ray, nearest first, one hit each.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                   int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Fills `results` (cleared first); returns the count.
int RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = Mathf::Infinity,
                    int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// A sphere swept along the ray: the first collider it meets. Colliders the sphere already
// overlaps at the start are not hit.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Colliders overlapping the volume, in creation order.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = {1, 0, 0, 0},
                                  int layerMask = AllLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool CheckSphere(Vector3 center, float radius, int layerMask = AllLayers,
                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Whether the two colliders overlap at the given poses (their transforms' when unchanged):
// true with the direction and distance that would separate the first from the second.
bool ComputePenetration(const Collider* a, Vector3 positionA, Quaternion rotationA, const Collider* b,
                        Vector3 positionB, Quaternion rotationB, Vector3& direction, float& distance);
}  // namespace Physics

}  // namespace engine
