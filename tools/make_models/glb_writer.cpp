/*
 * Turns a ModelPlan into the bytes of a binary glTF file. WriteGlb fills a tinygltf model section
 * by section, and its Writer helper appends vertex, index, image and animation data to one shared
 * buffer, handing back the index by which the model refers to it. The plan's z axis points the
 * opposite way to glTF's, so positions, normals, rotations, bind poses and animation keys are all
 * mirrored in z; changing one of them alone would tear the model apart. Sections refer to each
 * other by position in their lists, so plan order is kept.
 */
#include "glb_writer.h"

#include <cstring>
#include <sstream>

// The same configuration as the engine's reader, which holds the implementation.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace models {
namespace {

Vector3 Flip(Vector3 v) { return {v.x, v.y, -v.z}; }
// Mirrors before and after the matrix, so that it maps mirrored points to mirrored points. Entries
// with exactly one index equal to 2 change sign; s[2][2]'s counterpart in m is negated twice and
// stays as it was.
Matrix4x4 Flip(const Matrix4x4& m) {
  Matrix4x4 s(1.0f);
  s[2][2] = -1.0f;
  return s * m * s;
}

class Writer {
 public:
  // Creates buffer 0, which View appends to. The model is held by reference and must outlive the
  // writer.
  explicit Writer(tinygltf::Model& g) : g_(g) { g_.buffers.emplace_back(); }

  // A buffer view over `bytes`, four-byte aligned.
  int View(const void* data, size_t size, int target) {
    // Padding comes before the offset is taken: with 10 bytes stored, two zeros are added and the
    // view starts at 12. glTF wants accessor data aligned to its component size, and four covers
    // floats and 32-bit indices.
    auto& buf = g_.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = buf.size();
    v.byteLength = size;
    v.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buf.insert(buf.end(), p, p + size);
    g_.bufferViews.push_back(v);
    return static_cast<int>(g_.bufferViews.size() - 1);
  }

  // Stores a flat list as elements of the given type and returns the accessor's index. The list
  // length should be a multiple of the component count, as six floats make two VEC3 elements.
  int Floats(const std::vector<float>& f, int type, int target = TINYGLTF_TARGET_ARRAY_BUFFER, bool bounds = false) {
    int width = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
    tinygltf::Accessor a;
    a.bufferView = View(f.data(), f.size() * sizeof(float), target);
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.type = type;
    a.count = f.size() / static_cast<size_t>(width);
    // glTF requires min and max on positions and on animation times. They are kept per component:
    // in a VEC3 list, float 4 is the second element's y. An empty list gets none, or the starting
    // extremes would be written out.
    if (bounds && a.count > 0) {
      a.minValues.assign(static_cast<size_t>(width), 1e30);
      a.maxValues.assign(static_cast<size_t>(width), -1e30);
      for (size_t i = 0; i < f.size(); ++i) {
        size_t c = i % static_cast<size_t>(width);
        a.minValues[c] = std::min(a.minValues[c], static_cast<double>(f[i]));
        a.maxValues[c] = std::max(a.maxValues[c], static_cast<double>(f[i]));
      }
    }
    g_.accessors.push_back(a);
    return static_cast<int>(g_.accessors.size() - 1);
  }

  int Vec3s(const std::vector<Vector3>& v, bool flip, bool bounds = false) {
    std::vector<float> f;
    for (Vector3 p : v) {
      Vector3 q = flip ? Flip(p) : p;
      f.insert(f.end(), {q.x, q.y, q.z});
    }
    return Floats(f, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, bounds);
  }

  int Indices(const std::vector<uint32_t>& idx) {
    tinygltf::Accessor a;
    a.bufferView = View(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    a.type = TINYGLTF_TYPE_SCALAR;
    a.count = idx.size();
    g_.accessors.push_back(a);
    return static_cast<int>(g_.accessors.size() - 1);
  }

  // Four 16-bit indices for each vertex. They count within the skin's joint list, not the model's
  // nodes, and must fit 0 to 65535.
  int Joints(const std::vector<engine::BoneWeight>& w) {
    std::vector<uint16_t> j;
    for (const auto& b : w)
      for (int k = 0; k < 4; ++k) j.push_back(static_cast<uint16_t>(b.boneIndex[k]));
    tinygltf::Accessor a;
    a.bufferView = View(j.data(), j.size() * 2, TINYGLTF_TARGET_ARRAY_BUFFER);
    a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    a.type = TINYGLTF_TYPE_VEC4;
    a.count = w.size();
    g_.accessors.push_back(a);
    return static_cast<int>(g_.accessors.size() - 1);
  }

 private:
  tinygltf::Model& g_;
};

}  // namespace

// Weights and blend shape deltas run through all parts in order, so WriteGlb checks their lengths
// against this sum.
int MeshPlan::vertexCount() const {
  int n = 0;
  for (const auto& p : parts) n += static_cast<int>(p.positions.size());
  return n;
}

int ModelPlan::AddMaterial(MaterialPlan m) {
  materials.push_back(std::move(m));
  return static_cast<int>(materials.size() - 1);
}

// The returned index is what a child node's parent or an animation channel's node refers to.
int ModelPlan::AddNode(NodePlan n) {
  nodes.push_back(std::move(n));
  return static_cast<int>(nodes.size() - 1);
}

// Returns an empty vector on failure, with the reason in error unless that is null.
std::vector<uint8_t> WriteGlb(const ModelPlan& plan, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = plan.name + ": " + why;
    return std::vector<uint8_t>{};
  };
  tinygltf::Model g;
  g.asset.version = "2.0";
  g.asset.generator = "make_models";
  Writer w(g);

  for (const MaterialPlan& m : plan.materials) {
    tinygltf::Material out;
    out.name = m.name;
    out.pbrMetallicRoughness.baseColorFactor = {m.color.r, m.color.g, m.color.b, m.color.a};
    // No metal and full roughness give a matte surface, where glTF's defaults would be fully
    // metallic.
    out.pbrMetallicRoughness.metallicFactor = 0.0;
    out.pbrMetallicRoughness.roughnessFactor = 1.0;
    out.emissiveFactor = {m.emission.r, m.emission.g, m.emission.b};
    if (m.blend) out.alphaMode = "BLEND";
    // glTF has no field for a shader name or its float settings, so they travel in the material's
    // extras.
    tinygltf::Value::Object extras;
    if (!m.shader.empty()) extras["shader"] = tinygltf::Value(m.shader);
    for (const auto& [k, v] : m.floats) extras[k] = tinygltf::Value(static_cast<double>(v));
    if (!extras.empty()) out.extras = tinygltf::Value(extras);
    // The PNG bytes are embedded as they are. The material points to a texture, which points to
    // the image, which points to the buffer view.
    if (!m.png.empty()) {
      tinygltf::Image img;
      img.name = m.name;
      img.mimeType = "image/png";
      img.bufferView = w.View(m.png.data(), m.png.size(), 0);
      g.images.push_back(img);
      tinygltf::Texture t;
      t.source = static_cast<int>(g.images.size() - 1);
      g.textures.push_back(t);
      out.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(g.textures.size() - 1);
    }
    g.materials.push_back(out);
  }

  for (const MeshPlan& m : plan.meshes) {
    const int total = m.vertexCount();
    if (m.parts.size() != m.materials.size()) return fail("mesh " + m.name + " has parts without materials");
    if (!m.weights.empty() && static_cast<int>(m.weights.size()) != total) return fail("mesh " + m.name + " weights");
    tinygltf::Mesh out;
    out.name = m.name;
    // Where the current part begins in the mesh-wide weights and deltas. With parts of 24 and 10
    // vertices, the second takes entries 24 to 33.
    int first = 0;
    tinygltf::Value::Array names;
    for (const auto& s : m.shapes) names.push_back(tinygltf::Value(s.name));
    if (!names.empty()) {
      tinygltf::Value::Object extras;
      // Blend shape names have no standard field; targetNames in the mesh extras is the common
      // convention. The zero weights start each shape switched off.
      extras["targetNames"] = tinygltf::Value(names);
      out.extras = tinygltf::Value(extras);
      out.weights.assign(m.shapes.size(), 0.0);
    }
    for (size_t p = 0; p < m.parts.size(); ++p) {
      const Geometry& geo = m.parts[p];
      const int n = static_cast<int>(geo.positions.size());
      tinygltf::Primitive prim;
      prim.mode = TINYGLTF_MODE_TRIANGLES;
      prim.material = m.materials[p];
      prim.attributes["POSITION"] = w.Vec3s(geo.positions, true, true);
      prim.attributes["NORMAL"] = w.Vec3s(geo.normals, true);
      // Texture coordinates are left out unless there is one for each vertex. glTF measures v from
      // the top of the image, so 0.25 becomes 0.75.
      if (geo.uvs.size() == geo.positions.size()) {
        std::vector<float> f;
        for (Vector2 uv : geo.uvs) f.insert(f.end(), {uv.x, 1.0f - uv.y});
        prim.attributes["TEXCOORD_0"] = w.Floats(f, TINYGLTF_TYPE_VEC2);
      }
      if (!m.weights.empty()) {
        std::vector<engine::BoneWeight> part(m.weights.begin() + first, m.weights.begin() + first + n);
        std::vector<float> f;
        for (const auto& b : part) f.insert(f.end(), {b.weight[0], b.weight[1], b.weight[2], b.weight[3]});
        prim.attributes["JOINTS_0"] = w.Joints(part);
        prim.attributes["WEIGHTS_0"] = w.Floats(f, TINYGLTF_TYPE_VEC4);
      }
      for (const auto& s : m.shapes) {
        if (static_cast<int>(s.deltas.size()) != total) return fail("blend shape " + s.name + " size");
        std::vector<Vector3> part(s.deltas.begin() + first, s.deltas.begin() + first + n);
        std::map<std::string, int> target;
        // Deltas are offsets, but they need the same mirroring as the positions they are added to.
        target["POSITION"] = w.Vec3s(part, true, true);
        prim.targets.push_back(target);
      }
      // The index order is kept: mirroring z turns clockwise triangles into counterclockwise ones,
      // which glTF takes as front faces.
      prim.indices = w.Indices(geo.indices);
      out.primitives.push_back(prim);
      first += n;
    }
    g.meshes.push_back(out);
  }

  for (const NodePlan& n : plan.nodes) {
    tinygltf::Node out;
    out.name = n.name;
    out.mesh = n.mesh;
    out.skin = n.skin;
    Vector3 p = Flip(n.position);
    if (p != Vector3(0.0f)) out.translation = {p.x, p.y, p.z};
    // Mirroring z reverses turns about x and y and keeps those about z, so only x and y change
    // sign. glTF stores w last.
    if (n.rotation != Quaternion(1, 0, 0, 0)) out.rotation = {-n.rotation.x, -n.rotation.y, n.rotation.z, n.rotation.w};
    if (n.scale != Vector3(1.0f)) out.scale = {n.scale.x, n.scale.y, n.scale.z};
    g.nodes.push_back(out);
  }
  tinygltf::Scene scene;
  scene.name = plan.name;
  // The plan names each node's parent while glTF lists children. This runs after all nodes exist,
  // so a parent may come later in the list than its child; a negative parent makes a scene root.
  for (size_t i = 0; i < plan.nodes.size(); ++i) {
    int parent = plan.nodes[i].parent;
    if (parent < 0) {
      scene.nodes.push_back(static_cast<int>(i));
    } else {
      if (static_cast<size_t>(parent) >= plan.nodes.size()) return fail("a parent out of range");
      g.nodes[static_cast<size_t>(parent)].children.push_back(static_cast<int>(i));
    }
  }
  g.scenes.push_back(scene);
  g.defaultScene = 0;

  for (const SkinPlan& s : plan.skins) {
    tinygltf::Skin out;
    out.joints = s.joints;
    std::vector<float> f;
    for (const Matrix4x4& m : s.bindposes) {
      Matrix4x4 q = Flip(m);
      // glTF reads matrices column by column, so the first index has to be the column: c = 14
      // writes q[3][2].
      for (int c = 0; c < 16; ++c) f.push_back(q[c / 4][c % 4]);
    }
    out.inverseBindMatrices = w.Floats(f, TINYGLTF_TYPE_MAT4, 0);
    // The first joint is named as the skeleton's root, so the order of the joint list matters.
    if (!s.joints.empty()) out.skeleton = s.joints[0];
    g.skins.push_back(out);
  }

  for (const AnimationPlan& a : plan.animations) {
    tinygltf::Animation out;
    out.name = a.name;
    for (const ChannelPlan& c : a.channels) {
      std::vector<float> v = c.values;
      int type = TINYGLTF_TYPE_VEC3;
      if (c.path == "translation") {
        // Negates z of each key, at positions 2, 5, 8 and so on, to match the mirrored node
        // translations.
        for (size_t k = 2; k < v.size(); k += 3) v[k] = -v[k];
      } else if (c.path == "rotation") {
        type = TINYGLTF_TYPE_VEC4;
        // The same sign change as for node rotations, applied to each group of four.
        for (size_t k = 0; k + 3 < v.size(); k += 4) {
          v[k] = -v[k];
          v[k + 1] = -v[k + 1];
        }
      } else if (c.path == "weights") {
        // Weights are single numbers, one per shape at each time: three keys for two shapes make
        // six values. Any other path, such as scale, stays VEC3 and unchanged.
        type = TINYGLTF_TYPE_SCALAR;
      }
      tinygltf::AnimationSampler s;
      s.input = w.Floats(c.times, TINYGLTF_TYPE_SCALAR, 0, true);
      s.output = w.Floats(v, type, 0);
      s.interpolation = "LINEAR";
      out.samplers.push_back(s);
      tinygltf::AnimationChannel ch;
      ch.sampler = static_cast<int>(out.samplers.size() - 1);
      ch.target_node = c.node;
      ch.target_path = c.path;
      out.channels.push_back(ch);
    }
    g.animations.push_back(out);
  }

  tinygltf::TinyGLTF writer;
  std::ostringstream os;
  // The flags ask for no pretty printing and for the binary form, which packs the JSON and the
  // buffer into one stream.
  if (!writer.WriteGltfSceneToStream(&g, os, false, true)) return fail("tinygltf could not write it");
  std::string s = os.str();
  return {s.begin(), s.end()};
}

}  // namespace models
