/*
 * Reads a binary glTF file into a Model and builds game objects from it. LoadFromFile hands the
 * bytes to LoadFromMemory, which parses them with tinygltf and lets ReadModel convert the result.
 * ReadModel goes from textures to materials, meshes, nodes, skins and animations, because later
 * steps look up what earlier ones made. Positions, rotations and matrices are mirrored in z on the
 * way in, and blend weights go from 0..1 to 0..100. Bad data is thrown as an exception and ends as
 * a logged, empty model. Instantiate can then be called repeatedly, with the instances sharing the
 * model's materials and, where possible, its meshes.
 */
#include "engine/render/model.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/core/files.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_materials.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace engine {
namespace {

// A reason the file is refused; caught at the top and logged once.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Mirroring z turns glTF's right-handed space into ours.
Vector3 Flip(Vector3 v) { return {v.x, v.y, -v.z}; }
// A mirror in z reverses turns about x and y but keeps turns about z, so 90 degrees about y
// becomes -90. The constructor takes w first.
Quaternion Flip(Quaternion q) { return Quaternion(q.w, -q.x, -q.y, q.z); }
// Mirrors into glTF space, applies the matrix and mirrors back. This negates the third row and the
// third column; the element where they cross is negated twice and stays as it was.
Matrix4x4 Flip(const Matrix4x4& m) {
  Matrix4x4 s(1.0f);
  s[2][2] = -1.0f;
  return s * m * s;
}

// Nothing outside the file is read.
bool NoFileExists(const std::string&, void*) { return false; }
// The path passes through unchanged, since NoRead refuses it anyway.
std::string NoExpand(const std::string& p, void*) { return p; }
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err = "external file '" + path + "' refused";
  return false;
}
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err = "writing refused";
  return false;
}

// Images stay as their bytes; they are decoded into textures afterwards.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
  // A negative size would put the end of the copied range before its start.
  if (size < 0) return false;
  image->image.assign(bytes, bytes + size);
  image->width = image->height = -1;
  return true;
}

// Reads accessor `index` as `width` floats per element, every range checked against its buffer.
std::vector<float> ReadFloats(const tinygltf::Model& g, int index, int width, bool allowNormalized = true) {
  // Used for all the float data of meshes, skins and animations. Any range that does not fit
  // throws Bad, so callers need only compare the returned length with what they expect.
  if (index < 0 || static_cast<size_t>(index) >= g.accessors.size()) throw Bad("accessor out of range");
  const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
  int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  if (comps != width) throw Bad("accessor " + std::to_string(index) + " has the wrong type");
  // Checked before the output is allocated, so a small file cannot claim a huge count and exhaust
  // memory.
  if (a.count > Model::kMaxElements) throw Bad("accessor " + std::to_string(index) + " is too long");
  if (a.sparse.isSparse) throw Bad("sparse accessors are not read");
  int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (compSize <= 0) throw Bad("accessor " + std::to_string(index) + " has an unknown component type");
  std::vector<float> out(a.count * static_cast<size_t>(width), 0.0f);
  if (a.bufferView < 0) return out;  // all zeros, as the format says
  if (static_cast<size_t>(a.bufferView) >= g.bufferViews.size()) throw Bad("buffer view out of range");
  const tinygltf::BufferView& v = g.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= g.buffers.size()) throw Bad("buffer out of range");
  const auto& data = g.buffers[static_cast<size_t>(v.buffer)].data;
  size_t elem = static_cast<size_t>(compSize) * static_cast<size_t>(width);
  // A stride of 0 means tightly packed: three floats then follow each other every 12 bytes. A
  // larger stride skips over interleaved data.
  size_t stride = v.byteStride ? v.byteStride : elem;
  if (stride < elem) throw Bad("buffer view stride too small");
  if (a.count == 0) return out;
  size_t begin = v.byteOffset + a.byteOffset;
  size_t viewEnd = v.byteOffset + v.byteLength;
  // The length is compared with what remains after the offset, because adding the two could wrap
  // around and pass the test.
  if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset || a.byteOffset > v.byteLength)
    throw Bad("buffer view outside its buffer");
  // The end of the last element, without padding after it: 3 elements of 12 bytes at stride 16 end
  // at 44, not 48. An end below the beginning means that the sum wrapped.
  size_t last = begin + stride * (a.count - 1) + elem;
  if (last < begin || last > viewEnd) throw Bad("accessor " + std::to_string(index) + " outside its buffer view");
  // Callers reading whole numbers, such as joint indices, turn normalization off; otherwise 255
  // would come back as 1.
  const bool norm = a.normalized && allowNormalized;
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + begin + i * stride;
    for (int c = 0; c < width; ++c) {
      const unsigned char* q = p + static_cast<size_t>(c) * static_cast<size_t>(compSize);
      float f = 0.0f;
      switch (a.componentType) {
        // Multi-byte values are copied out with memcpy because an offset in the file need not be
        // aligned for the type.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, q, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = norm ? *q / 255.0f : *q; break;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
          auto s = static_cast<int8_t>(*q);
          // -128 / 127 is slightly below -1, so it is clamped; signed shorts have the same case at
          // -32768.
          f = norm ? std::max(s / 127.0f, -1.0f) : s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u;
          std::memcpy(&u, q, 2);
          f = norm ? u / 65535.0f : u;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          int16_t s;
          std::memcpy(&s, q, 2);
          f = norm ? std::max(s / 32767.0f, -1.0f) : s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t u;
          std::memcpy(&u, q, 4);
          f = static_cast<float>(u);
          break;
        }
        default: throw Bad("accessor " + std::to_string(index) + " has an unknown component type");
      }
      // NaN and infinity become 0, so that one bad value does not spread into bounds and matrices.
      if (!std::isfinite(f)) f = 0.0f;
      out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = f;
    }
  }
  return out;
}

// Returns indices relative to the primitive's own vertices; ReadMesh shifts them afterwards.
// `vertexCount` is therefore the size of that primitive, not of the whole mesh.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& g, int index, size_t vertexCount) {
  if (index < 0 || static_cast<size_t>(index) >= g.accessors.size()) throw Bad("index accessor out of range");
  // Integers are read exactly: 32-bit indices above 2^24 do not fit a float.
  const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
  if (a.type != TINYGLTF_TYPE_SCALAR) throw Bad("indices are not scalars");
  std::vector<uint32_t> out;
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
    // Read as pairs of 16-bit halves through the checked reader's bounds, then assembled.
    if (a.count > Model::kMaxElements || a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g.bufferViews.size())
      throw Bad("index accessor out of range");
    const tinygltf::BufferView& v = g.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= g.buffers.size()) throw Bad("buffer out of range");
    const auto& data = g.buffers[static_cast<size_t>(v.buffer)].data;
    size_t stride = v.byteStride ? v.byteStride : 4;
    size_t begin = v.byteOffset + a.byteOffset;
    if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset || a.byteOffset > v.byteLength ||
        stride < 4)
      throw Bad("index buffer view outside its buffer");
    if (a.count > 0 && begin + stride * (a.count - 1) + 4 > v.byteOffset + v.byteLength)
      throw Bad("indices outside their buffer view");
    out.resize(a.count);
    // Each index is copied whole into its integer, with no float in between.
    for (size_t i = 0; i < a.count; ++i) std::memcpy(&out[i], data.data() + begin + i * stride, 4);
  } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
             a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
    // A float holds 8- and 16-bit integers exactly, so the shared reader can be used.
    // Normalization is off, as a fraction would be cut down to index 0.
    std::vector<float> f = ReadFloats(g, index, 1, false);
    out.reserve(f.size());
    for (float x : f) out.push_back(static_cast<uint32_t>(x));
  } else {
    throw Bad("indices of an unknown type");
  }
  // Checked before the indices are shifted: afterwards an index that is too large could land on a
  // vertex of another primitive unnoticed.
  for (uint32_t i : out)
    if (i >= vertexCount) throw Bad("an index past the last vertex");
  if (out.size() % 3 != 0) throw Bad("indices not in threes");
  return out;
}

// The -1 for a missing attribute is what ReadMesh tests for before it reads.
int Attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

// The shader is chosen in rising priority: lit, blended, unlit, then the name given in the extras.
// `textures` has one entry per image of the file and may hold nulls.
std::shared_ptr<Material> ReadMaterial(const tinygltf::Model& g, const tinygltf::Material& src,
                                       const std::vector<std::shared_ptr<Texture2D>>& textures) {
  const auto& pbr = src.pbrMetallicRoughness;
  std::string shader = shaders::kLit;
  if (src.alphaMode == "BLEND") shader = shaders::kLitTransparent;
  if (src.extensions.count("KHR_materials_unlit")) shader = shaders::kUnlit;
  // Our own shaders and their numbers travel in the material's extras.
  const tinygltf::Value& extras = src.extras;
  if (extras.IsObject() && extras.Has("shader") && extras.Get("shader").IsString())
    shader = extras.Get("shader").Get<std::string>();
  auto m = Material::Create(shader);
  m->set_name(src.name);
  // Gives the default for components the file leaves out, so a missing base colour is opaque white
  // and a missing emission is black.
  auto factor = [](const std::vector<double>& f, size_t i, double d) { return i < f.size() ? f[i] : d; };
  m->set_color(Color(static_cast<float>(factor(pbr.baseColorFactor, 0, 1)),
                     static_cast<float>(factor(pbr.baseColorFactor, 1, 1)),
                     static_cast<float>(factor(pbr.baseColorFactor, 2, 1)),
                     static_cast<float>(factor(pbr.baseColorFactor, 3, 1))));
  // The property is set only when there is some glow. MeshShading::Of tests for its presence and
  // otherwise leaves the emission at zero.
  if (factor(src.emissiveFactor, 0, 0) > 0 || factor(src.emissiveFactor, 1, 0) > 0 ||
      factor(src.emissiveFactor, 2, 0) > 0)
    m->SetColor(props::kEmissionColor, Color(static_cast<float>(factor(src.emissiveFactor, 0, 0)),
                                             static_cast<float>(factor(src.emissiveFactor, 1, 0)),
                                             static_cast<float>(factor(src.emissiveFactor, 2, 0)), 1.0f));
  // A material names a texture, and the texture names its image, so two lookups are needed. If
  // either is out of range or the image could not be decoded, the material simply has no main
  // texture.
  int tex = pbr.baseColorTexture.index;
  if (tex >= 0 && static_cast<size_t>(tex) < g.textures.size()) {
    int img = g.textures[static_cast<size_t>(tex)].source;
    if (img >= 0 && static_cast<size_t>(img) < textures.size() && textures[static_cast<size_t>(img)])
      m->set_mainTexture(textures[static_cast<size_t>(img)]);
  }
  if (extras.IsObject()) {
    for (const std::string& key : extras.Keys()) {
      const tinygltf::Value& v = extras.Get(key);
      // Only keys with a leading underscore are shader properties. A number under "_Speed" ends up
      // where the conveyor belt looks for it, while "shader" is passed over.
      if (key.empty() || key[0] != '_') continue;
      if (v.IsNumber()) m->SetFloat(key, static_cast<float>(v.GetNumberAsDouble()));
    }
  }
  return m;
}

// Joins the primitives of a glTF mesh into one vertex array, with one sub-mesh and one material
// index per primitive. The per-vertex arrays grow in step, so entry k of each belongs to vertex k.
// A primitive that lacks an attribute contributes defaults for its vertices.
ModelMesh ReadMesh(const tinygltf::Model& g, const tinygltf::Mesh& src) {
  ModelMesh out;
  std::vector<Vector3> pos, nrm;
  std::vector<Vector2> uv;
  std::vector<Color> col;
  std::vector<BoneWeight> weights;
  std::vector<std::vector<uint32_t>> subs;
  std::vector<BlendShape> shapes;
  bool anyNormals = false, anyUv = false, anyColor = false, anySkin = false;
  for (const tinygltf::Primitive& p : src.primitives) {
    // A mode of -1 means that none was given; glTF's default is triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) throw Bad("only triangle primitives are read");
    int posAt = Attribute(p, "POSITION");
    if (posAt < 0) throw Bad("a primitive without positions");
    std::vector<float> ps = ReadFloats(g, posAt, 3);
    // `base` is the number of vertices from earlier primitives, and so the position of this one's
    // first vertex in the joined arrays.
    size_t n = ps.size() / 3, base = pos.size();
    if (base + n > Model::kMaxElements) throw Bad("too many vertices");
    for (size_t i = 0; i < n; ++i) pos.push_back(Flip(Vector3(ps[3 * i], ps[3 * i + 1], ps[3 * i + 2])));
    // Brings an array to exactly `base` entries before this primitive appends its own; one entry
    // too few would shift the attribute for all later vertices.
    auto fill = [&](auto& arr, auto def) { arr.resize(base, def); };
    fill(nrm, Vector3(0, 0, -1));
    fill(uv, Vector2(0.0f));
    fill(col, Color::white());
    fill(weights, BoneWeight{});
    if (int at = Attribute(p, "NORMAL"); at >= 0) {
      std::vector<float> f = ReadFloats(g, at, 3);
      if (f.size() != n * 3) throw Bad("normals do not match the positions");
      for (size_t i = 0; i < n; ++i) nrm.push_back(Flip(Vector3(f[3 * i], f[3 * i + 1], f[3 * i + 2])));
      anyNormals = true;
    } else {
      nrm.resize(base + n, Vector3(0, 0, -1));
    }
    if (int at = Attribute(p, "TEXCOORD_0"); at >= 0) {
      std::vector<float> f = ReadFloats(g, at, 2);
      if (f.size() != n * 2) throw Bad("uvs do not match the positions");
      // glTF's v runs down the image; ours up.
      for (size_t i = 0; i < n; ++i) uv.push_back(Vector2(f[2 * i], 1.0f - f[2 * i + 1]));
      anyUv = true;
    } else {
      uv.resize(base + n, Vector2(0.0f));
    }
    if (int at = Attribute(p, "COLOR_0"); at >= 0) {
      // Colours come with three or four components, and three get an alpha of 1. The at() throws
      // on a bad index, which LoadFromMemory catches like Bad.
      const auto& acc = g.accessors.at(static_cast<size_t>(at));
      int w = acc.type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
      std::vector<float> f = ReadFloats(g, at, w);
      if (f.size() != n * static_cast<size_t>(w)) throw Bad("colours do not match the positions");
      for (size_t i = 0; i < n; ++i) {
        const float* c = &f[i * static_cast<size_t>(w)];
        col.push_back(Color(c[0], c[1], c[2], w == 4 ? c[3] : 1.0f));
      }
      anyColor = true;
    } else {
      col.resize(base + n, Color::white());
    }
    // Skinning needs both attributes; with only one of them the vertices get empty weights. Joint
    // numbers are positions in the skin's joint list, not node numbers, and are read without
    // normalization.
    int jAt = Attribute(p, "JOINTS_0"), wAt = Attribute(p, "WEIGHTS_0");
    if (jAt >= 0 && wAt >= 0) {
      std::vector<float> j = ReadFloats(g, jAt, 4, false), w = ReadFloats(g, wAt, 4);
      if (j.size() != n * 4 || w.size() != n * 4) throw Bad("skin weights do not match the positions");
      for (size_t i = 0; i < n; ++i) {
        BoneWeight b;
        for (int k = 0; k < 4; ++k) {
          b.boneIndex[k] = static_cast<int>(j[4 * i + static_cast<size_t>(k)]);
          b.weight[k] = std::max(0.0f, w[4 * i + static_cast<size_t>(k)]);
        }
        weights.push_back(b);
      }
      anySkin = true;
    } else {
      weights.resize(base + n, BoneWeight{});
    }
    // Blend shapes: targets line up across primitives by their index.
    if (shapes.size() < p.targets.size()) shapes.resize(p.targets.size());
    // Runs over all the shapes seen so far, not just this primitive's. If the first primitive has
    // 100 vertices and no targets, and the second has 50 and one target, the shape gets 100 zero
    // offsets followed by the 50 read.
    for (size_t t = 0; t < shapes.size(); ++t) {
      BlendShape& s = shapes[t];
      s.deltaVertices.resize(base, Vector3(0.0f));
      s.deltaNormals.resize(base, Vector3(0.0f));
      std::vector<float> dp, dn;
      if (t < p.targets.size()) {
        const auto& target = p.targets[t];
        if (auto it = target.find("POSITION"); it != target.end()) dp = ReadFloats(g, it->second, 3);
        if (auto it = target.find("NORMAL"); it != target.end()) dn = ReadFloats(g, it->second, 3);
      }
      // An empty array means that the target does not move this attribute and is filled with zeros
      // below; any other length must match the vertices.
      if ((!dp.empty() && dp.size() != n * 3) || (!dn.empty() && dn.size() != n * 3))
        throw Bad("a blend shape does not match the positions");
      for (size_t i = 0; i < n; ++i) {
        s.deltaVertices.push_back(dp.empty() ? Vector3(0.0f) : Flip(Vector3(dp[3 * i], dp[3 * i + 1], dp[3 * i + 2])));
        s.deltaNormals.push_back(dn.empty() ? Vector3(0.0f) : Flip(Vector3(dn[3 * i], dn[3 * i + 1], dn[3 * i + 2])));
      }
    }
    std::vector<uint32_t> idx;
    if (p.indices >= 0) {
      idx = ReadIndices(g, p.indices, n);
    } else {
      // Without indices, each run of three vertices is a triangle, so the indices just count up.
      if (n % 3 != 0) throw Bad("vertices not in threes");
      idx.resize(n);
      for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
    }
    // Moves the indices to the joined array: index 2 of a primitive starting at vertex 100 becomes
    // 102.
    for (uint32_t& i : idx) i += static_cast<uint32_t>(base);
    subs.push_back(std::move(idx));
    // Pushed together with the sub-mesh so the two lists stay parallel. It is -1 when the
    // primitive names no material.
    out.materials.push_back(p.material);
  }
  // Target names, when the exporter kept them, are in the mesh's extras.
  const tinygltf::Value& names = src.extras.Has("targetNames") ? src.extras.Get("targetNames") : tinygltf::Value();
  // A shape without a usable name is called after its position, such as "shape0", so it can still
  // be looked up.
  for (size_t t = 0; t < shapes.size(); ++t) {
    shapes[t].name = names.IsArray() && t < names.ArrayLen() && names.Get(static_cast<int>(t)).IsString()
                         ? names.Get(static_cast<int>(t)).Get<std::string>()
                         : "shape" + std::to_string(t);
    shapes[t].deltaVertices.resize(pos.size(), Vector3(0.0f));
    shapes[t].deltaNormals.resize(pos.size(), Vector3(0.0f));
  }
  auto m = Mesh::Create();
  m->set_name(src.name);
  // Exactly 65536 vertices still fit 16 bits, as the highest index is 65535; one more needs 32.
  if (pos.size() > static_cast<size_t>(Mesh::kMaxVertices16)) m->set_indexFormat(IndexFormat::UInt32);
  // Vertices go in before triangles and blend shapes, because the mesh checks both against its
  // vertex count and refuses what does not fit.
  m->set_vertices(std::move(pos));
  // An attribute that no primitive had is left out, so the mesh treats it as absent and does not
  // store an array of defaults.
  if (anyNormals) m->set_normals(std::move(nrm));
  if (anyUv) m->set_uv(std::move(uv));
  if (anyColor) m->set_colors(std::move(col));
  if (anySkin) m->set_boneWeights(std::move(weights));
  m->set_subMeshCount(static_cast<int>(subs.size()));
  for (size_t s = 0; s < subs.size(); ++s) {
    std::vector<int> tri(subs[s].begin(), subs[s].end());
    // Bounds are skipped here and computed once after the last sub-mesh.
    m->SetTriangles(tri, static_cast<int>(s), false);
  }
  m->RecalculateBounds();
  for (BlendShape& s : shapes) m->AddBlendShape(std::move(s));
  // The shapes were moved from, but the list keeps its length. A starting weight of 0.25 becomes
  // 25, and shapes without one start at 0.
  for (size_t t = 0; t < shapes.size(); ++t)
    out.weights.push_back(t < src.weights.size() ? static_cast<float>(src.weights[t]) * 100.0f : 0.0f);
  out.mesh = std::move(m);
  return out;
}

// Fills `out` step by step and throws on the first thing it cannot accept, so after an exception
// `out` is half filled and must be dropped.
void ReadModel(const tinygltf::Model& g, Model& out) {
  if (g.nodes.size() > Model::kMaxNodes) throw Bad("too many nodes");
  for (const tinygltf::Image& img : g.images) {
    std::shared_ptr<Texture2D> t;
    std::vector<unsigned char> bytes = img.image;
    // The bytes are usually those kept by KeepImageBytes; if there are none, they are taken from
    // the image's buffer view, with the same range test as in ReadFloats.
    if (bytes.empty() && img.bufferView >= 0 && static_cast<size_t>(img.bufferView) < g.bufferViews.size()) {
      const auto& v = g.bufferViews[static_cast<size_t>(img.bufferView)];
      if (v.buffer >= 0 && static_cast<size_t>(v.buffer) < g.buffers.size()) {
        const auto& d = g.buffers[static_cast<size_t>(v.buffer)].data;
        if (v.byteOffset <= d.size() && v.byteLength <= d.size() - v.byteOffset)
          bytes.assign(d.begin() + static_cast<std::ptrdiff_t>(v.byteOffset),
                       d.begin() + static_cast<std::ptrdiff_t>(v.byteOffset + v.byteLength));
      }
    }
    if (!bytes.empty()) {
      // The 1 by 1 texture is only something to load into. An image that cannot be decoded leaves
      // a null instead of failing the model.
      t = Texture2D::Create(1, 1);
      if (!t->LoadImage(bytes)) t.reset();
    }
    // Pushed even when null, so that image numbers keep matching positions in the list.
    out.textures.push_back(std::move(t));
  }
  for (const tinygltf::Material& m : g.materials) out.materials.push_back(ReadMaterial(g, m, out.textures));
  for (const tinygltf::Mesh& m : g.meshes) out.meshes.push_back(ReadMesh(g, m));
  for (ModelMesh& m : out.meshes)
    for (int& mi : m.materials)
      if (mi >= static_cast<int>(out.materials.size())) mi = -1;

  // Sized in advance because a node may list children that come later, and their parent is written
  // before their turn.
  out.nodes.resize(g.nodes.size());
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    const tinygltf::Node& s = g.nodes[i];
    ModelNode& n = out.nodes[i];
    n.name = s.name.empty() ? "Node" + std::to_string(i) : s.name;
    // The matrix is stored column by column. The fourth column is the position, the lengths of the
    // first three are the scale, and those columns divided by their lengths give the rotation. The
    // lower limit avoids dividing by zero when an axis is scaled to nothing.
    if (s.matrix.size() == 16) {
      Matrix4x4 m;
      for (int c = 0; c < 16; ++c) m[c / 4][c % 4] = static_cast<float>(s.matrix[static_cast<size_t>(c)]);
      m = Flip(m);
      n.position = Vector3(m[3]);
      n.scale = Vector3(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
      glm::mat3 r(Vector3(m[0]) / std::max(n.scale.x, 1e-12f), Vector3(m[1]) / std::max(n.scale.y, 1e-12f),
                  Vector3(m[2]) / std::max(n.scale.z, 1e-12f));
      n.rotation = glm::normalize(glm::quat_cast(r));
    } else {
      if (s.translation.size() == 3)
        n.position = Flip(Vector3(static_cast<float>(s.translation[0]), static_cast<float>(s.translation[1]),
                                  static_cast<float>(s.translation[2])));
      if (s.rotation.size() == 4) {
        // glTF stores x, y, z, w, but the constructor wants w first. The quaternion is brought to
        // unit length, and one without a usable length becomes no rotation.
        Quaternion q(static_cast<float>(s.rotation[3]), static_cast<float>(s.rotation[0]),
                     static_cast<float>(s.rotation[1]), static_cast<float>(s.rotation[2]));
        float len = glm::length(q);
        n.rotation = len > 1e-6f && std::isfinite(len) ? Flip(q / len) : Quaternion(1, 0, 0, 0);
      }
      // Scale needs no mirroring, since the two flips around a scale cancel out.
      if (s.scale.size() == 3)
        n.scale = Vector3(static_cast<float>(s.scale[0]), static_cast<float>(s.scale[1]), static_cast<float>(s.scale[2]));
    }
    // A bad mesh or skin number only leaves the node without one, whereas a bad child below
    // refuses the whole file.
    n.mesh = s.mesh >= 0 && static_cast<size_t>(s.mesh) < out.meshes.size() ? s.mesh : -1;
    n.skin = s.skin >= 0 && static_cast<size_t>(s.skin) < g.skins.size() ? s.skin : -1;
    for (int c : s.children) {
      if (c < 0 || static_cast<size_t>(c) >= g.nodes.size()) throw Bad("a child node out of range");
      // A parent already set means that the node was listed before, by another node or twice by
      // this one.
      if (out.nodes[static_cast<size_t>(c)].parent >= 0 || static_cast<size_t>(c) == i)
        throw Bad("a node with two parents");
      out.nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
      n.children.push_back(c);
    }
  }
  // A node with one parent each can still close a loop: every chain must reach a root.
  for (size_t i = 0; i < out.nodes.size(); ++i) {
    int at = static_cast<int>(i);
    for (size_t steps = 0; at >= 0; ++steps) {
      // A chain without a loop visits each node once at most. With 3 nodes, still walking at step
      // 4 proves a loop, which would keep PathOf from ending.
      if (steps > out.nodes.size()) throw Bad("the node tree has a loop");
      at = out.nodes[static_cast<size_t>(at)].parent;
    }
  }
  // Falls back to the first scene when no valid default is named.
  int scene = g.defaultScene >= 0 && static_cast<size_t>(g.defaultScene) < g.scenes.size() ? g.defaultScene : 0;
  if (static_cast<size_t>(scene) < g.scenes.size()) {
    // Only nodes without a parent are accepted, each once, so Instantiate reaches no node twice.
    // Nodes outside the scene stay in the node list but get no object.
    for (int r : g.scenes[static_cast<size_t>(scene)].nodes)
      if (r >= 0 && static_cast<size_t>(r) < out.nodes.size() && out.nodes[static_cast<size_t>(r)].parent < 0 &&
          std::find(out.roots.begin(), out.roots.end(), r) == out.roots.end())
        out.roots.push_back(r);
  } else {
    for (size_t i = 0; i < out.nodes.size(); ++i)
      if (out.nodes[i].parent < 0) out.roots.push_back(static_cast<int>(i));
  }

  // Joint j and bind pose j belong together, and the vertices' bone indices count in this same
  // order, so no joint may be dropped.
  for (const tinygltf::Skin& s : g.skins) {
    ModelSkin k;
    for (int j : s.joints) {
      if (j < 0 || static_cast<size_t>(j) >= out.nodes.size()) throw Bad("a joint out of range");
      k.joints.push_back(j);
    }
    if (s.inverseBindMatrices >= 0) {
      std::vector<float> f = ReadFloats(g, s.inverseBindMatrices, 16);
      if (f.size() != k.joints.size() * 16) throw Bad("bind matrices do not match the joints");
      for (size_t j = 0; j < k.joints.size(); ++j) {
        Matrix4x4 m;
        for (int c = 0; c < 16; ++c) m[c / 4][c % 4] = f[j * 16 + static_cast<size_t>(c)];
        // Vertices and nodes are mirrored, so the matrices between their spaces must be mirrored
        // on both sides as well.
        k.bindposes.push_back(Flip(m));
      }
    } else {
      // Without matrices in the file, glTF takes each one as the identity.
      k.bindposes.assign(k.joints.size(), Matrix4x4(1.0f));
    }
    out.skins.push_back(std::move(k));
  }

  for (const tinygltf::Animation& a : g.animations) {
    ModelAnimation anim;
    anim.name = a.name.empty() ? "Take" + std::to_string(out.animations.size()) : a.name;
    for (const tinygltf::AnimationChannel& c : a.channels) {
      if (c.sampler < 0 || static_cast<size_t>(c.sampler) >= a.samplers.size()) throw Bad("a channel's sampler out of range");
      // A channel without a valid node has nothing to move and is skipped, while a bad sampler
      // refuses the file.
      if (c.target_node < 0 || static_cast<size_t>(c.target_node) >= out.nodes.size()) continue;
      const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(c.sampler)];
      // Cubic splines store tangents beside each value, so their keys would not fit the
      // one-value-per-key layout used here.
      if (s.interpolation == "CUBICSPLINE") throw Bad("cubic-spline animation is not read");
      ModelChannel ch;
      ch.node = c.target_node;
      ch.step = s.interpolation == "STEP";
      ch.times = ReadFloats(g, s.input, 1);
      if (c.target_path == "translation") {
        ch.path = ModelChannel::Path::Translation;
        ch.width = 3;
      } else if (c.target_path == "rotation") {
        ch.path = ModelChannel::Path::Rotation;
        ch.width = 4;
      } else if (c.target_path == "scale") {
        ch.path = ModelChannel::Path::Scale;
        ch.width = 3;
      } else if (c.target_path == "weights") {
        ch.path = ModelChannel::Path::Weights;
        int mesh = out.nodes[static_cast<size_t>(c.target_node)].mesh;
        // A weights key holds one number per blend shape of the node's mesh, which is why meshes
        // and nodes must be complete by now.
        ch.width = mesh >= 0 ? std::max(1, out.meshes[static_cast<size_t>(mesh)].mesh->blendShapeCount()) : 1;
      } else {
        continue;
      }
      // Weights are stored as a flat list of single numbers: 10 keys for 3 shapes are 30 elements
      // of width 1. Other paths store one vector per key.
      ch.values = ReadFloats(g, s.output, ch.path == ModelChannel::Path::Weights ? 1 : ch.width);
      if (ch.values.size() != ch.times.size() * static_cast<size_t>(ch.width)) throw Bad("a channel's keys do not match");
      for (size_t k = 0; k < ch.times.size(); ++k) {
        float* v = &ch.values[k * static_cast<size_t>(ch.width)];
        // Keys get the same conversion as the node values, or an animated node would jump out of
        // place. Rotations are still in x, y, z, w order here, so the first two numbers change
        // sign; scales stay as they are.
        if (ch.path == ModelChannel::Path::Translation) v[2] = -v[2];
        if (ch.path == ModelChannel::Path::Rotation) {
          v[0] = -v[0];
          v[1] = -v[1];
        }
        if (ch.path == ModelChannel::Path::Weights)
          for (int w = 0; w < ch.width; ++w) v[w] *= 100.0f;
      }
      anim.channels.push_back(std::move(ch));
    }
    out.animations.push_back(std::move(anim));
  }
}

}  // namespace

// The result is not null even on failure: callers get an empty model that carries the label, and
// the reason is logged.
std::shared_ptr<Model> Model::LoadFromMemory(std::span<const uint8_t> bytes, std::string_view label) {
  auto out = std::make_shared<Model>();
  out->name_ = std::string(label);
  // Makes a new model instead of returning `out`, which may be half filled when ReadModel throws.
  auto fail = [&](const std::string& why) {
    log::Error("Model '" + std::string(label) + "': " + why + "; using an empty model");
    auto empty = std::make_shared<Model>();
    empty->name_ = std::string(label);
    return empty;
  };
  // The length is tested first so the comparison does not read past a short buffer.
  if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) return fail("not a glTF binary file");
  // The parser takes the length as an unsigned int, and a larger one would be cut off in the cast
  // below.
  if (bytes.size() > 0xffffffffu) return fail("too large");
  tinygltf::TinyGLTF loader;
  // Must be set before loading, as the parser calls them for outside files and images while it
  // runs.
  loader.SetFsCallbacks({&NoFileExists, &NoExpand, &NoRead, &NoWrite, nullptr});
  loader.SetImageLoader(&KeepImageBytes, nullptr);
  tinygltf::Model g;
  std::string err, warn;
  bool ok = false;
  try {
    ok = loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), "");
  } catch (const std::exception& e) {
    return fail(std::string("unreadable (") + e.what() + ")");
  }
  // Only the first line of the parser's message is kept, so the log entry stays on one line.
  if (!ok) return fail(err.empty() ? "unreadable" : err.substr(0, err.find('\n')));
  try {
    ReadModel(g, *out);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return out;
}

std::shared_ptr<Model> Model::LoadFromFile(const std::string& path) {
  // The label is the file name without folders or its last extension: "models/Hero.glb" gives
  // "Hero". A name whose only dot comes first is kept whole.
  std::string label = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  if (auto dot = label.rfind('.'); dot != std::string::npos && dot > 0) label.resize(dot);
  auto bytes = files::ReadBytes(path);
  if (!bytes) {
    log::Error("Model '" + path + "': cannot be read; using an empty model");
    auto empty = std::make_shared<Model>();
    empty->name_ = label;
    return empty;
  }
  return LoadFromMemory(*bytes, label);
}

// Walks up through the parents and puts each name in front, giving for example "Hips/Spine/Head".
// The object Instantiate adds on top is not part of it, and a node out of range gives an empty
// string.
std::string Model::PathOf(int node) const {
  std::string path;
  for (int at = node; at >= 0 && static_cast<size_t>(at) < nodes.size(); at = nodes[static_cast<size_t>(at)].parent)
    path = path.empty() ? nodes[static_cast<size_t>(at)].name : nodes[static_cast<size_t>(at)].name + "/" + path;
  return path;
}

// Builds the objects in two passes: first the tree, then the renderers. Everything hangs below one
// new object named after the model, which is returned.
GameObject* Model::Instantiate(Transform* parent) const {
  GameObject* root = GameObject::Create(name_.empty() ? "Model" : name_, parent);
  // Indexed by node number; entries stay null for nodes that the chosen scene does not reach.
  std::vector<GameObject*> made(nodes.size(), nullptr);
  // Parents before children: roots first, then breadth first.
  std::vector<int> queue(roots.begin(), roots.end());
  // Goes by position because the queue grows inside the loop, which would invalidate iterators.
  for (size_t q = 0; q < queue.size(); ++q) {
    int i = queue[q];
    const ModelNode& n = nodes[static_cast<size_t>(i)];
    Transform* up = n.parent >= 0 && made[static_cast<size_t>(n.parent)] ? made[static_cast<size_t>(n.parent)]->transform()
                                                                         : root->transform();
    GameObject* go = GameObject::Create(n.name, up);
    go->transform()->set_localPosition(n.position);
    go->transform()->set_localRotation(n.rotation);
    go->transform()->set_localScale(n.scale);
    made[static_cast<size_t>(i)] = go;
    for (int c : n.children) queue.push_back(c);
  }
  // Runs after all objects exist, since a skin may name joints anywhere in the tree.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ModelNode& n = nodes[i];
    if (!made[i] || n.mesh < 0) continue;
    const ModelMesh& mm = meshes[static_cast<size_t>(n.mesh)];
    std::vector<std::shared_ptr<Material>> mats;
    for (int mi : mm.materials)
      mats.push_back(mi >= 0 ? materials[static_cast<size_t>(mi)] : materials3d::Lit(Color::white()));
    // Blend shapes need the skinned renderer even without a skin; its bone list then stays empty.
    if (n.skin >= 0 || mm.mesh->blendShapeCount() > 0) {
      auto* r = made[i]->AddComponent<SkinnedMeshRenderer>();
      std::shared_ptr<Mesh> mesh = mm.mesh;
      if (n.skin >= 0) {
        const ModelSkin& s = skins[static_cast<size_t>(n.skin)];
        // The skin's bind poses travel with the mesh; a mesh shared by two skins gets a copy.
        if (mesh->bindposes() != s.bindposes) {
          // The first skin writes its poses into the model's own mesh, where later instances find
          // them unchanged. A second skin with other poses copies the mesh first, since
          // overwriting them would deform the objects already using it.
          if (!mesh->bindposes().empty()) mesh = std::make_shared<Mesh>(*mesh);
          mesh->set_bindposes(s.bindposes);
        }
        // A joint without an object is entered as null and not left out, because the vertices
        // refer to bones by position.
        for (int j : s.joints) r->bones.push_back(made[static_cast<size_t>(j)] ? made[static_cast<size_t>(j)]->transform() : nullptr);
        if (!s.joints.empty() && made[static_cast<size_t>(s.joints[0])]) r->rootBone = made[static_cast<size_t>(s.joints[0])]->transform();
      }
      r->set_sharedMesh(mesh);
      // Starts the shapes at the weights from the file, already on the 0..100 scale.
      for (size_t w = 0; w < mm.weights.size(); ++w) r->SetBlendShapeWeight(static_cast<int>(w), mm.weights[w]);
      r->set_sharedMaterials(std::move(mats));
    } else {
      // Meshes with neither a skin nor shapes share the model's mesh directly through a filter.
      made[i]->AddComponent<MeshFilter>()->set_sharedMesh(mm.mesh);
      made[i]->AddComponent<MeshRenderer>()->set_sharedMaterials(std::move(mats));
    }
  }
  return root;
}

}  // namespace engine
