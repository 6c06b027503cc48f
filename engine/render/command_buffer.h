#pragma once
// Recorded drawing into render textures, run at once when executed: on the GPU when the backend
// draws command buffers (its pictures are read back only when the CPU next reads the target),
// else by the CPU rasterizer, exactly. Positions go through the view and projection matrices
// (identity until set), e.g. an orthographic 0..1 projection for drawing in texture space.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

// Orthographic projection of the box to clip space (-1..1 on every axis).
Matrix4x4 OrthoMatrix(float left, float right, float bottom, float top, float zNear = -1.0f, float zFar = 100.0f);

class CommandBuffer {
 public:
  CommandBuffer() = default;
  explicit CommandBuffer(std::string n) : name(std::move(n)) {}
  std::string name;

  // Removes every recorded command.
  void Clear() { commands_.clear(); }
  int sizeInCommands() const { return static_cast<int>(commands_.size()); }

  void SetRenderTarget(std::shared_ptr<RenderTexture> target);
  void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& backgroundColor);
  void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
  // The mesh is read when the buffer runs (so later edits before Execute count).
  void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                int subMesh = 0);
  // A quad over `rect` at z = 0 (in the space the matrices map), optionally textured.
  void DrawQuad(Rect rect, const Color& color, std::shared_ptr<Texture> texture = nullptr, Rect uv = {0, 0, 1, 1});

 private:
  friend void ExecuteCommandBufferImpl(const CommandBuffer&, bool);
  struct SetTarget {
    std::shared_ptr<RenderTexture> target;
  };
  struct ClearTarget {
    bool color;
    Color background;
  };
  struct SetMatrices {
    Matrix4x4 view, projection;
  };
  struct DrawMeshCmd {
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 matrix;
    std::shared_ptr<Material> material;
    int subMesh;
  };
  struct DrawQuadCmd {
    Rect rect;
    Color color;
    std::shared_ptr<Texture> texture;
    Rect uv;
  };
  using Command = std::variant<SetTarget, ClearTarget, SetMatrices, DrawMeshCmd, DrawQuadCmd>;
  std::vector<Command> commands_;
};

// `gpu` false keeps the run on the CPU rasterizer whatever the backend.
void ExecuteCommandBufferImpl(const CommandBuffer& buffer, bool gpu);

namespace Graphics {
// Runs the buffer now. Drawing with no target set draws into RenderTexture::active(); with none
// either, it draws nothing (logged once per buffer run).
inline void ExecuteCommandBuffer(const CommandBuffer& buffer) { ExecuteCommandBufferImpl(buffer, true); }
}  // namespace Graphics

namespace cpu {
// Runs the buffer on the CPU rasterizer even when the backend could draw it (the exact picture).
inline void ExecuteCommandBuffer(const CommandBuffer& buffer) { ExecuteCommandBufferImpl(buffer, false); }
}  // namespace cpu

}  // namespace engine
