#pragma once
// The OpenGL 3.3 core backend. It draws the render frame into its own screen framebuffer
// (colour, depth and stencil), which ReadScreen reads and PresentToWindow copies to the window.
//
// - Triangle items (sprites, lines, trails, particles, UI) draw in list order with blending
//   "over", depth tested against meshes drawn before them but not writing depth; mesh items
//   write depth. Masked items go through the stencil, filled from the frame's mask set.
// - Materials pick a built-in program by shader name (gl_shaders.h); an unknown name draws plain
//   textured (one log line per name). "_Color" tints everything.
// - Textures upload on first use, then only their changed rectangle; meshes by version.
// Needs a current context (GLContext) from creation to destruction.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_system.h"

namespace engine {

class GLRenderBackend final : public RenderBackend {
 public:
  // Null with `error` set when the current context is not OpenGL 3.3 core or a program fails.
  static std::unique_ptr<GLRenderBackend> Create(std::string& error);
  ~GLRenderBackend() override;

  const char* name() const override { return "opengl"; }
  void BeginFrame(const RenderFrame& frame) override;
  // Passes with a render texture draw into it on the GPU; its CPU pixels are read back when
  // next read (Texel, ReadPixels, a CPU draw), not every frame.
  void DrawPass(const RenderFrame& frame, const CameraPass& pass) override;
  bool DrawsTargetPasses() const override { return true; }
  // Command buffers draw on the GPU too, read back the same way; targets they draw get no depth.
  bool DrawsCommandBuffers() const override { return true; }
  void ClearTarget(RenderTexture& target, const Color& color) override;
  void DrawMeshInto(RenderTexture& target, const Mesh& mesh, int subMesh, const Matrix4x4& mvp, const Texture* texture,
                    const Color& tint, const Material* material) override;
  void DrawOverlay(const RenderFrame& frame) override;
  void EndFrame(const RenderFrame& frame) override;
  void ReadScreen(const RectInt& area, std::vector<Color32>& out) override;
  // Skinned meshes move in the vertex shader; off, they are baked on the CPU as for the
  // software raster (to compare the two).
  bool SkinsOnGpu() const override;
  void set_skinsOnGpu(bool on);

  // Draws `pass` into `target` on the GPU (a render texture as a framebuffer), its pixels read
  // back when next read. The target's pixels are the starting picture.
  void DrawPassToTexture(const RenderFrame& frame, const CameraPass& pass, RenderTexture& target);
  // Copies the last frame to the window's framebuffer, scaled to `width` x `height`.
  void PresentToWindow(int width, int height);

  // The lighting of lit meshes while the render module names no lights.
  static Vector3 AmbientLight() { return lighting::DefaultAmbient(); }
  static Vector3 LightColor() { return lighting::DefaultLightColor(); }
  // Where the light travels (normalised): down, forward and to the right.
  static Vector3 LightDirection() { return lighting::DefaultLightDirection(); }

 private:
  GLRenderBackend();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
