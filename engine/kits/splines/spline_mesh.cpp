/*
 * Turns each spline segment into an object with a ribbon mesh and an optional box collider,
 * remaking just those whose inputs changed. Rebuild, run from LateUpdate when autoRebuild is on,
 * gathers a key of values for each segment and compares it with the one stored in pieces_. Where
 * they differ, Build poses the object first and then writes its geometry in that pose's space.
 * pieces_[k] stands for segment k, so slots are added and dropped at the end.
 */
#include "engine/kits/splines/spline_mesh.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/physics3d/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace engine::splines {

namespace {
// Winds the triangle so that it faces `outward`: clockwise as seen from there, which in our
// left-handed space is a right-handed cross product (b - a) x (c - a) pointing outward.
void AddFacing(const std::vector<Vector3>& v, std::vector<int>& t, int a, int b, int c, Vector3 outward) {
  // With a = (0,0,0), b = (1,0,0), c = (0,0,1) the product is (0,-1,0); for an outward of (0,1,0)
  // the dot is -1, so b and c trade places.
  Vector3 n = glm::cross(v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)], v[static_cast<size_t>(c)] - v[static_cast<size_t>(a)]);
  if (glm::dot(n, outward) < 0) std::swap(b, c);
  t.insert(t.end(), {a, b, c});
}
}  // namespace

void SplineMeshGenerator::Awake() {
  if (!spline) spline = GetComponent<Spline>();
}

std::vector<GameObject*> SplineMeshGenerator::segments() const {
  std::vector<GameObject*> out;
  // Destroyed pieces are skipped, so an index in the result can differ from the segment number.
  for (const auto& p : pieces_)
    if (GameObject* g = p.object.get()) out.push_back(g);
  return out;
}

void SplineMeshGenerator::Clear() {
  for (auto& p : pieces_)
    if (GameObject* g = p.object.get()) Destroy(g);
  pieces_.clear();
}

void SplineMeshGenerator::LateUpdate() {
  if (autoRebuild) Rebuild();
}

int SplineMeshGenerator::Rebuild() {
  // Asked before its wake (inside a scene build): the spline beside it.
  if (!spline) spline = GetComponent<Spline>();
  Spline* s = spline.get();
  if (!s) return 0;
  const CatmullRomPath& path = s->WorldPath();
  int count = path.segmentCount();
  std::vector<Vector3> ups = s->WorldUps();
  // Pieces destroyed from outside (a reset clearing the parent) are made again.
  for (auto& p : pieces_)
    if (!p.object) p.key.clear();
  while (static_cast<int>(pieces_.size()) > count) {
    if (GameObject* g = pieces_.back().object.get()) Destroy(g);
    pieces_.pop_back();
  }
  int built = 0;
  for (int k = 0; k < count; ++k) {
    // A segment's curve depends on four control points, its ups on the anchors either side.
    std::vector<Vector3> key;
    // With 4 open points, segment 2 reads the mirrored Control(4); a fifth point replaces that
    // value and adds segment 3, so two pieces are built.
    for (int i = k - 1; i <= k + 2; ++i) key.push_back(path.Control(i));
    // Nearest anchors around the segment: with anchors at points 0 and 5, segment 2 gets before =
    // 0 and after = 5; -1 means none on that side.
    int before = -1, after = -1;
    for (int i = 0; i < static_cast<int>(ups.size()); ++i) {
      if (glm::length(ups[static_cast<size_t>(i)]) == 0) continue;
      if (i <= k) before = i;
      if (i >= k + 1 && after < 0) after = i;
    }
    for (int i : {before, after}) {
      // The index goes in beside the up, so an anchor that shifts to another point changes the key
      // even if its direction stays the same.
      key.push_back(Vector3(static_cast<float>(i)));
      if (i >= 0) key.push_back(ups[static_cast<size_t>(i)]);
    }
    key.push_back(s->transform()->up());
    key.push_back(Vector3(width, thickness, static_cast<float>(stepsPerSegment)));
    if (k < static_cast<int>(pieces_.size()) && pieces_[static_cast<size_t>(k)].object &&
        pieces_[static_cast<size_t>(k)].key == key)
      continue;
    bool fresh = k >= static_cast<int>(pieces_.size()) || !pieces_[static_cast<size_t>(k)].object;
    GameObject* go = fresh ? GameObject::Create("Segment " + std::to_string(k)) : pieces_[static_cast<size_t>(k)].object.get();
    if (fresh) {
      // A dead piece is replaced in its own slot; a new one is appended, which lands at index k
      // because k rises from 0.
      go->transform()->SetParent(segmentParent ? segmentParent.get() : transform(), false);
      if (k < static_cast<int>(pieces_.size())) pieces_[static_cast<size_t>(k)].object = go;
      else pieces_.push_back({go, {}});
    }
    Build(go, *s, k);
    pieces_[static_cast<size_t>(k)].key = std::move(key);
    ++built;
    // Raised after Build, so handlers receive a piece that already has its mesh and pose.
    if (fresh) segmentCreated.Invoke(go);
  }
  return built;
}

void SplineMeshGenerator::Build(GameObject* go, const Spline& s, int segment) {
  const CatmullRomPath& path = s.WorldPath();
  float d0 = path.DistanceAtPoint(segment), d1 = path.DistanceAtPoint(segment + 1);
  int steps = std::max(1, stepsPerSegment);
  // The piece sits at its middle, turned along its chord (square to the up there), so its box
  // collider lies along it; the mesh is in the piece's own space.
  Vector3 mid = path.PointAtDistance((d0 + d1) * 0.5f);
  Vector3 midUp = s.GetUpAtDistance((d0 + d1) * 0.5f);
  Vector3 a = path.PointAtDistance(d0), b = path.PointAtDistance(d1);
  Vector3 chord = b - a;
  float len = glm::length(chord);
  Transform* t = go->transform();
  t->set_position(mid);
  // A chord of almost no length gives no direction to look along, hence the identity. The pose
  // must be set before the InverseTransform calls below, which depend on it.
  t->set_rotation(len > 1e-5f ? Quat::LookRotation(chord, midUp) : Quat::identity());
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tris;
  for (int i = 0; i <= steps; ++i) {
    // Rows are spaced by distance, not by t; neighbouring pieces share the distance at their
    // joint, so their edges meet.
    float d = d0 + (d1 - d0) * static_cast<float>(i) / static_cast<float>(steps);
    Vector3 p = path.PointAtDistance(d), up = s.GetUpAtDistance(d);
    Vector3 along = path.DirectionAtDistance(d);
    // Up (0,1,0) and travel (0,0,1) give side (1,0,0): p - side is the left edge, p + side the
    // right.
    Vector3 side = Vec3::Normalized(glm::cross(up, along)) * (width * 0.5f);
    v.push_back(t->InverseTransformPoint(p - side));
    v.push_back(t->InverseTransformPoint(p + side));
    Vector3 nl = t->InverseTransformDirection(up);
    n.push_back(nl);
    n.push_back(nl);
    float u = static_cast<float>(i) / static_cast<float>(steps);
    uv.push_back({0, u});
    uv.push_back({1, u});
  }
  for (int i = 0; i < steps; ++i) {
    // Each row holds two vertices, left then right: for i = 3 the quad is 6, 7 and 8, 9.
    int l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    Vector3 up = n[static_cast<size_t>(l0)];
    AddFacing(v, tris, l0, r0, l1, up);
    AddFacing(v, tris, r0, r1, l1, up);
  }
  // Components are looked up before being added, so a piece built again in place does not collect
  // duplicates.
  auto* filter = go->GetComponent<MeshFilter>();
  if (!filter) filter = go->AddComponent<MeshFilter>();
  auto mesh = Mesh::Create();
  mesh->set_vertices(v);
  mesh->set_normals(n);
  mesh->set_uv(uv);
  mesh->set_triangles(tris);
  filter->set_sharedMesh(mesh);
  auto* renderer = go->GetComponent<MeshRenderer>();
  if (!renderer) renderer = go->AddComponent<MeshRenderer>();
  if (material) renderer->set_sharedMaterial(material);
  if (!addColliders) return;
  auto* box = go->GetComponent<BoxCollider>();
  if (!box) box = go->AddComponent<BoxCollider>();
  box->set_isTrigger(collidersAreTriggers);
  box->set_center(t->InverseTransformPoint((a + b) * 0.5f));
  // The z axis runs along the chord. The floor keeps the box from going flat: width 1 and chord 0
  // give a depth of 0.1.
  box->set_size(Vector3(width, thickness, std::max(len, width * 0.1f)));
}

}  // namespace engine::splines
