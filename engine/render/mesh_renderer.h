#pragma once
// Draws the mesh of the MeshFilter on its object: sub-mesh i with material i; extra materials
// draw the last sub-mesh again.
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  bool HasGeometry() const override;
  void BuildDrawItems(DrawContext& ctx) const override;

 private:
  const Mesh* CurrentMesh() const;
};

}  // namespace engine
