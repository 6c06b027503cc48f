#pragma once
// A model as the tool builds it (engine space), written as a glTF 2.0 binary file. Writing
// mirrors z into glTF's right-handed space, which also turns our clockwise front faces into
// glTF's counter-clockwise ones.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "shapes.h"

namespace models {

struct MaterialPlan {
  std::string name;
  Color color = Color::white();
  std::string shader;              // empty: the lit default
  std::vector<std::pair<std::string, float>> floats;  // shader numbers ("_Speed")
  Color emission = Color(0, 0, 0, 1);
  std::vector<uint8_t> png;        // base-colour texture, when any
  bool blend = false;
};

struct BlendShapePlan {
  std::string name;
  std::vector<Vector3> deltas;  // one per vertex of the whole mesh
};

struct MeshPlan {
  std::string name;
  // Sub-meshes in order; their vertices follow one another in the mesh.
  std::vector<Geometry> parts;
  std::vector<int> materials;
  std::vector<engine::BoneWeight> weights;  // empty, or one per vertex of the whole mesh
  std::vector<BlendShapePlan> shapes;
  int vertexCount() const;
};

struct NodePlan {
  std::string name;
  int parent = -1;
  Vector3 position{0.0f};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1.0f};
  int mesh = -1;
  int skin = -1;
};

struct SkinPlan {
  std::vector<int> joints;
  std::vector<Matrix4x4> bindposes;
};

struct ChannelPlan {
  int node = -1;
  std::string path;  // "translation", "rotation", "scale", "weights"
  std::vector<float> times;
  std::vector<float> values;  // engine space; rotations x y z w, weights 0..1
};

struct AnimationPlan {
  std::string name;
  std::vector<ChannelPlan> channels;
};

struct ModelPlan {
  std::string name;
  std::vector<MaterialPlan> materials;
  std::vector<MeshPlan> meshes;
  std::vector<NodePlan> nodes;
  std::vector<SkinPlan> skins;
  std::vector<AnimationPlan> animations;
  int AddMaterial(MaterialPlan m);
  int AddNode(NodePlan n);
};

// The file's bytes; empty (with `error` set) when the model is malformed.
std::vector<uint8_t> WriteGlb(const ModelPlan& model, std::string* error = nullptr);

}  // namespace models
