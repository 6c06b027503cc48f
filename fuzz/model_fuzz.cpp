// The glTF model reader: whatever the bytes, the model it gives (empty for a bad file) holds
// only indices that stay inside its own arrays (what instancing and drawing rely on).
#include <cstdlib>

#include "engine/render/model.h"
#include "fuzz_util.h"

namespace {
// Aborts rather than using assert, so the checks also hold in builds with NDEBUG, and the fuzzer
// records the input as a crash.
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  auto m = engine::Model::LoadFromMemory(std::span<const uint8_t>(data, size), "fuzz");
  // Even refused bytes must give a model object, never null.
  Check(m != nullptr);
  const int nodes = static_cast<int>(m->nodes.size());
  for (int i = 0; i < nodes; ++i) {
    const engine::ModelNode& n = m->nodes[static_cast<size_t>(i)];
    // A parent of -1 marks a root; mesh and skin use -1 for none in the same way.
    Check(n.parent >= -1 && n.parent < nodes && n.parent != i);
    Check(n.mesh >= -1 && n.mesh < static_cast<int>(m->meshes.size()));
    Check(n.skin >= -1 && n.skin < static_cast<int>(m->skins.size()));
    // Links must agree both ways: if node 2 lists child 5, node 5 must name 2 as its parent.
    for (int c : n.children) Check(c >= 0 && c < nodes && m->nodes[static_cast<size_t>(c)].parent == i);
  }
  for (int r : m->roots) Check(r >= 0 && r < nodes && m->nodes[static_cast<size_t>(r)].parent < 0);
  for (const engine::ModelMesh& mm : m->meshes) {
    Check(mm.mesh != nullptr);
    const auto count = static_cast<uint32_t>(mm.mesh->vertexCount());
    Check(mm.materials.size() == static_cast<size_t>(mm.mesh->subMeshCount()));
    for (int mat : mm.materials) Check(mat >= -1 && mat < static_cast<int>(m->materials.size()));
    // Each index of each submesh must point at an existing vertex: with 24 vertices, 23 is the
    // highest allowed.
    for (int s = 0; s < mm.mesh->subMeshCount(); ++s)
      for (uint32_t i : mm.mesh->indices(s)) Check(i < count);
    for (const engine::BlendShape& b : mm.mesh->blendShapes()) Check(b.deltaVertices.size() == count);
  }
  for (const engine::ModelSkin& s : m->skins) {
    // Bind poses pair with joints by position, so the counts must match.
    Check(s.bindposes.size() == s.joints.size());
    for (int j : s.joints) Check(j >= 0 && j < nodes);
  }
  for (const engine::ModelAnimation& a : m->animations)
    for (const engine::ModelChannel& c : a.channels) {
      Check(c.node >= 0 && c.node < nodes);
      // Values lie flat, width numbers per key: 10 times at width 3 need 30 values.
      Check(c.values.size() == c.times.size() * static_cast<size_t>(c.width));
    }
  return 0;
}
