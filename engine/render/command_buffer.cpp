/*
 * Records draw calls as variant commands and replays them in order into render textures. The
 * recording methods only append to `commands_`; nothing is drawn until ExecuteCommandBufferImpl
 * walks the list. During that walk, target and matrix commands change local state that later
 * clears and draws read, so they must be recorded before the draws they affect. Each clear or draw
 * then goes either to the backend or to the CPU rasterizer, a choice made once per run. A run
 * leaves the buffer unchanged, so it can be executed again.
 */
#include "engine/render/command_buffer.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/cpu_raster.h"
#include "engine/render/render_system.h"

namespace engine {

Matrix4x4 OrthoMatrix(float l, float r, float b, float t, float n, float f) {
  if (r == l) r = l + 1e-6f;
  if (t == b) t = b + 1e-6f;
  if (f == n) f = n + 1e-6f;
  // Left-handed, with zNear going to -1 and zFar to 1. With the default depths -1 and 100, z = 0
  // lands at -99/101, about -0.98, so flat quads fall inside the range.
  return glm::orthoLH_NO(l, r, b, t, n, f);
}

void CommandBuffer::SetRenderTarget(std::shared_ptr<RenderTexture> target) {
  commands_.push_back(SetTarget{std::move(target)});
}

// The unnamed first argument, the depth flag, is not recorded.
void CommandBuffer::ClearRenderTarget(bool, bool clearColor, const Color& bg) {
  commands_.push_back(ClearTarget{clearColor, bg});
}

void CommandBuffer::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
  commands_.push_back(SetMatrices{view, projection});
}

void CommandBuffer::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                             int subMesh) {
  commands_.push_back(DrawMeshCmd{std::move(mesh), matrix, std::move(material), subMesh});
}

void CommandBuffer::DrawQuad(Rect rect, const Color& color, std::shared_ptr<Texture> texture, Rect uv) {
  commands_.push_back(DrawQuadCmd{rect, color, std::move(texture), uv});
}

namespace {
// Merges the lambdas into one visitor for std::visit. A command type that none of them accepts
// fails to compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

namespace {
// The mesh DrawQuad draws through on the GPU, refilled for each quad.
std::shared_ptr<Mesh>& QuadMesh() {
  static std::shared_ptr<Mesh> m;
  return m;
}
// The callback drops the cached mesh; the next GPU quad finds null and creates a new one.
const bool kResetQuad = RegisterProgramLoad([] { QuadMesh().reset(); });
}  // namespace

void ExecuteCommandBufferImpl(const CommandBuffer& buffer, bool allowGpu) {
  std::shared_ptr<RenderTexture> target;
  // State starts afresh on every run. With these identity matrices a 0..1 quad on a 100 x 100
  // target covers only pixels 50 to 99 each way, because clip 0 is the centre.
  Matrix4x4 view(1.0f), proj(1.0f);
  bool warned = false;
  RenderBackend* gpu = nullptr;
  if (RenderSystem* rs = allowGpu ? RenderSystem::Get() : nullptr; rs && rs->backend().DrawsCommandBuffers())
    gpu = &rs->backend();
  std::vector<cpu::Vertex> tri;
  // Resolved anew for each clear or draw. A set target that is no longer alive yields null instead
  // of falling back to the active one.
  auto current = [&]() -> RenderTexture* {
    RenderTexture* rt = target ? target.get() : RenderTexture::active().get();
    if (!rt || !IsAlive(rt)) {
      if (!warned) log::Warning("CommandBuffer '" + buffer.name + "': no render target; nothing drawn");
      warned = true;
      return nullptr;
    }
    return rt;
  };
  for (const auto& cmd : buffer.commands_) {
    std::visit(Overloaded{
                   [&](const CommandBuffer::SetTarget& c) { target = c.target; },
                   [&](const CommandBuffer::SetMatrices& c) {
                     view = c.view;
                     proj = c.projection;
                   },
                   [&](const CommandBuffer::ClearTarget& c) {
                     RenderTexture* rt = current();
                     // Returning from a lambda skips only this command; the run goes on.
                     if (!rt || !c.color) return;
                     if (gpu) {
                       gpu->ClearTarget(*rt, c.background);
                       return;
                     }
                     cpu::Target t(*rt);
                     t.Clear(c.background, {0, 0, t.width(), t.height()});
                     t.Finish();
                   },
                   [&](const CommandBuffer::DrawMeshCmd& c) {
                     RenderTexture* rt = current();
                     if (!rt || !c.mesh) return;
                     const Mesh& m = *c.mesh;
                     Matrix4x4 mvp = proj * view * c.matrix;
                     const Texture* tex = nullptr;
                     // Holds a reference to the texture while the raw `tex` pointer is in use.
                     std::shared_ptr<Texture> keep;
                     Color tint = Color::white();
                     if (c.material) {
                       keep = c.material->mainTexture();
                       tex = keep.get();
                       tint = c.material->color();
                     }
                     if (gpu) {
                       gpu->DrawMeshInto(*rt, m, c.subMesh, mvp, tex, tint, c.material.get());
                       return;
                     }
                     EffectParams effect = EffectParams::Of(c.material.get());
                     const auto& pos = m.vertices();
                     bool hasUv = m.uv().size() >= pos.size(), hasCol = m.colors().size() >= pos.size();
                     tri.clear();
                     for (uint32_t i : m.indices(c.subMesh)) {
                       if (i >= pos.size()) {
                         // A placeholder keeps the vertices in threes. With four vertices, indices
                         // 0 1 9 2 3 0 must still give 2 3 0 as the second triangle; skipping the
                         // 9 would regroup them.
                         tri.push_back({});
                         continue;
                       }
                       tri.push_back({mvp * Vector4(pos[i], 1.0f), hasUv ? m.uv()[i] : Vector2(0.0f),
                                      hasCol ? m.colors()[i] : Color::white()});
                     }
                     cpu::Target t(*rt);
                     t.DrawTriangles({0, 0, t.width(), t.height()}, tri, tex, tint, nullptr, true, &effect);
                     // Passes the touched area to MarkWritten; drawing alone does not report it.
                     t.Finish();
                   },
                   [&](const CommandBuffer::DrawQuadCmd& c) {
                     RenderTexture* rt = current();
                     if (!rt) return;
                     Matrix4x4 vp = proj * view;
                     const Rect& r = c.rect;
                     const Rect& u = c.uv;
                     Vector3 p[4] = {{r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.yMax(), 0}};
                     Vector2 t4[4] = {{u.x, u.y}, {u.xMax(), u.y}, {u.xMax(), u.yMax()}, {u.x, u.yMax()}};
                     if (gpu) {
                       std::shared_ptr<Mesh>& q = QuadMesh();
                       if (!q) q = Mesh::Create();
                       q->set_vertices({p[0], p[1], p[2], p[3]});
                       q->set_uv({t4[0], t4[1], t4[2], t4[3]});
                       q->set_colors({c.color, c.color, c.color, c.color});
                       q->set_triangles({0, 1, 2, 2, 3, 0});
                       // The quad's colour is already in its vertices, so the tint stays white or
                       // it would be applied twice.
                       gpu->DrawMeshInto(*rt, *q, 0, vp, c.texture.get(), Color::white(), nullptr);
                       return;
                     }
                     tri.clear();
                     // The triangles share the diagonal 0-2. The rasterizer gives pixels lying on
                     // it to just one of them, so a translucent quad is not blended twice there.
                     for (int i : {0, 1, 2, 2, 3, 0}) tri.push_back({vp * Vector4(p[i], 1.0f), t4[i], c.color});
                     cpu::Target t(*rt);
                     t.DrawTriangles({0, 0, t.width(), t.height()}, tri, c.texture.get(), Color::white());
                     t.Finish();
                   },
               },
               cmd);
  }
}

}  // namespace engine
