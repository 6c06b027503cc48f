#pragma once
// What a frame draws, as backend-independent data: per camera the visible items in draw order
// (back to front), with their geometry in world space (meshes by reference plus a matrix),
// textures, materials, mask use and sort keys. Built at the Render stage; valid until the next.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/light.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Object;
class Renderer;
class RenderTexture;
class Texture;

// A vertex of the frame, in world space.
struct RenderVertex {
  Vector3 position{0.0f};
  Vector2 uv{0.0f};
  Color color = Color::white();
};

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// One level of a sort key: a renderer, or a sorting group its renderers sort inside.
struct SortLevel {
  int layer = 0;         // sorting layer value (back to front from 0)
  int order = 0;         // order in layer
  float distance = 0;    // from the camera; farther draws first
  uint64_t tie = 0;      // creation order, the last word
};

// Outermost sorting group first, the renderer's own level last.
struct SortKey {
  static constexpr int kMaxLevels = 4;
  std::array<SortLevel, kMaxLevels> levels{};
  int count = 0;
  // True when `a` draws before (behind) `b`.
  static bool Before(const SortKey& a, const SortKey& b);
};

// The most joint matrices a skinned draw item names (the GL skinning shader's array holds them
// and the fallback after them).
constexpr uint32_t kMaxSkinJoints = 47;

enum class DrawKind {
  Triangles,  // indices into RenderFrame::indices (vertices in world space)
  Mesh,       // a sub-mesh of `mesh` through `matrix`
};

// One draw: a range of triangles or a mesh, with texture, material, mask and sort key.
struct DrawItem {
  DrawKind kind = DrawKind::Triangles;
  int subMesh = 0;                     // with `mesh`
  const Renderer* renderer = nullptr;  // null for items added by contributors (UI)
  const Object* owner = nullptr;       // the renderer, or the contributor's element
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  const Mesh* mesh = nullptr;
  Matrix4x4 matrix{1.0f};
  // A mesh skinned as it is drawn: `jointCount` matrices from RenderFrame::joints at
  // `firstJoint` move its vertices by their bone weights (see SkinMatrix), the one after them
  // the vertices no weight places. None when 0.
  uint32_t firstJoint = 0, jointCount = 0;
  const Texture* texture = nullptr;    // main texture (sprite's, else the material's "_MainTex")
  const Material* material = nullptr;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  int maskSet = -1;                    // index into RenderFrame::maskSets
  SortKey key;
};

// A sprite mask's shape: texels with alpha above the cutoff let masked items through.
struct MaskShape {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  const Texture* texture = nullptr;
  float alphaCutoff = 0.2f;
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// One camera's view of the frame: matrices, target, clear and its items in order.
struct CameraPass {
  const Camera* camera = nullptr;
  Matrix4x4 view{1.0f};        // world to camera space (x right, y up, z forward)
  Matrix4x4 projection{1.0f};  // camera space to clip space (-1..1 on every axis)
  RenderTexture* target = nullptr;  // null: the screen
  Rect pixelRect;              // in the target's pixels
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color background;
  std::vector<DrawItem> items;  // back to front
};

// Everything one frame draws, for every camera and the overlay.
struct RenderFrame {
  std::vector<RenderVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MaskShape> masks;
  std::vector<std::vector<int>> maskSets;  // indices into masks
  std::vector<CameraPass> passes;          // in camera depth order
  // Screen-space items drawn after every camera (pixels, lower-left origin), in order.
  std::vector<DrawItem> overlay;
  int screenWidth = 0, screenHeight = 0;
  // Ambient light, lights and sky at the time the frame was built.
  SceneLighting lighting;
  // Scaled seconds at the build (scrolling materials).
  float time = 0.0f;
  // Skinned meshes' joint matrices (world space), ranges of them named by draw items.
  std::vector<Matrix4x4> joints;
  // Whether skinned meshes may be drawn skinned by their joints (the backend skins them; the
  // CPU rasterizer can too) rather than baked on the CPU before the frame.
  bool gpuSkinning = false;

  void Clear();
  // Appends a quad (corners in order, two triangles 0-1-2 and 2-3-0); returns the first index.
  uint32_t AddQuad(const RenderVertex (&corners)[4]);
  // Appends triangles over `verts` (indices relative to them); returns the first index.
  uint32_t AddTriangles(const std::vector<RenderVertex>& verts, const std::vector<uint32_t>& localIndices);
  const CameraPass* PassFor(const Camera* camera) const;
};

}  // namespace engine
