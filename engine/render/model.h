#pragma once
// Models read from glTF 2.0 binary files (.glb): meshes with a sub-mesh per primitive,
// materials, the node tree, skins, blend shapes and animation channels. Reading converts to the
// engine's left-handed space (z mirrored), which also turns glTF's counter-clockwise front faces
// into our clockwise ones. A file that cannot be read gives one log line and an empty model,
// which instantiates as an empty object. Files refer to nothing outside themselves: external
// buffers and images are refused.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class GameObject;
class Transform;

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vector3 position{0.0f};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1.0f};
  int mesh = -1;
  int skin = -1;
};

struct ModelMesh {
  std::shared_ptr<Mesh> mesh;
  std::vector<int> materials;     // per sub-mesh, -1 for the default
  std::vector<float> weights;     // blend-shape weights at rest, 0..100
};

struct ModelSkin {
  std::vector<int> joints;        // node indices, bone i of the skinned meshes
  std::vector<Matrix4x4> bindposes;
};

// One animated property of one node: keys at `times`, `values` holding `width` floats a key
// (3 for translation and scale, 4 for rotation as x y z w, one per blend shape for weights).
struct ModelChannel {
  enum class Path { Translation, Rotation, Scale, Weights };
  int node = -1;
  Path path = Path::Translation;
  bool step = false;
  int width = 3;
  std::vector<float> times;
  std::vector<float> values;
};

struct ModelAnimation {
  std::string name;
  std::vector<ModelChannel> channels;
};

class Model {
 public:
  // The limits a file must keep (beyond them it is refused): vertices and indices per primitive,
  // nodes, and image sides.
  static constexpr size_t kMaxElements = 1u << 22;
  static constexpr size_t kMaxNodes = 1u << 14;
  static constexpr int kMaxImageSide = 4096;

  // `label` names the model in log lines and its root object.
  static std::shared_ptr<Model> LoadFromMemory(std::span<const uint8_t> bytes, std::string_view label = "model");
  static std::shared_ptr<Model> LoadFromFile(const std::string& path);

  bool empty() const { return nodes.empty(); }
  const std::string& name() const { return name_; }

  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the nodes of the file's scene without a parent
  std::vector<ModelMesh> meshes;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Texture2D>> textures;
  std::vector<ModelSkin> skins;
  std::vector<ModelAnimation> animations;

  // The node tree as objects under one root named after the model: MeshFilter and MeshRenderer
  // on mesh nodes, SkinnedMeshRenderer where a node has a skin or blend shapes. Meshes and
  // materials are shared between instances.
  GameObject* Instantiate(Transform* parent = nullptr) const;
  // The path of node `i` below the root ("Body/Arm"), as animation clips bind it.
  std::string PathOf(int node) const;

 private:
  std::string name_;
};

}  // namespace engine
