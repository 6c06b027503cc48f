#pragma once
// The backend's built-in shader programs, each named after what it does, and which of them
// draws a material's shader name.
#include <string_view>

namespace engine::glsl {

enum class Program {
  SpriteTint,  // texture * vertex colour * tint; sprites, lines, trails, particles, UI, unlit meshes
  MeshLit,     // the same lit by the ambient colour and up to four lights, plus emission
  MaskCutoff,  // writes nothing but the stencil, where the texture's alpha is above a cutoff
  // The effect shaders of effect_materials.h, one each.
  AlphaMask,
  TraceBrush,
  TraceMask,
  Shine,
  Blur,
  LineFill,
  SoftShadow,
  // Not a material's: one way of the box blur that Blur and SoftShadow draw with.
  BoxBlurPass,
  // Not a material's: the sky gradient a skybox camera clears to.
  Sky,
  Count
};

struct ProgramSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

const ProgramSource& Source(Program p);

// The vertex shader that draws `p` on a mesh skinned by joint matrices (u_joints, u_jointCount;
// bone indices and weights at locations 4 and 5), or null when `p` never draws meshes.
const char* SkinnedVertex(Program p);

// The program for a material's shader on triangles (`mesh` false) or a mesh. `known` tells
// whether the name is one of ours; unknown names get SpriteTint.
Program ForShader(std::string_view shaderName, bool mesh, bool& known);

}  // namespace engine::glsl
