#include "engine/render/gl/gl_shaders.h"

#include <array>

namespace engine::glsl {
namespace {

// Attribute locations shared by every program and the vertex layouts of the backend.
constexpr const char* kTintVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = u_mvp * vec4(a_position, 1.0);
  v_uv = a_uv;
  v_color = a_color;
}
)";

constexpr const char* kTintFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_tint;
out vec4 o_color;
void main() {
  o_color = v_color * u_tint * texture(u_texture, v_uv);
}
)";

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_normal;
uniform mat4 u_mvp;
uniform mat3 u_normalMatrix;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_normal;
void main() {
  gl_Position = u_mvp * vec4(a_position, 1.0);
  v_uv = a_uv;
  v_color = a_color;
  v_normal = u_normalMatrix * a_normal;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
uniform sampler2D u_texture;
uniform vec4 u_tint;
uniform vec3 u_ambient;
uniform vec3 u_lightColor;
uniform vec3 u_lightDirection;  // where the light travels, normalised
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -u_lightDirection), 0.0);
  vec4 base = v_color * u_tint * texture(u_texture, v_uv);
  o_color = vec4(base.rgb * (u_ambient + u_lightColor * diffuse), base.a);
}
)";

constexpr const char* kMaskFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_cutoff;
out vec4 o_color;
void main() {
  if (texture(u_texture, v_uv).a <= u_cutoff) discard;
  o_color = vec4(1.0);
}
)";

const std::array<ProgramSource, static_cast<size_t>(Program::Count)> kPrograms = {{
    {"sprite_tint", kTintVertex, kTintFragment},
    {"mesh_lit", kLitVertex, kLitFragment},
    {"mask_cutoff", kTintVertex, kMaskFragment},
}};

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
}  // namespace

const ProgramSource& Source(Program p) { return kPrograms[static_cast<size_t>(p)]; }

Program ForShader(std::string_view name, bool mesh, bool& known) {
  known = true;
  // Lit surfaces; on triangles (sprites, lines) they have no normals and draw plain.
  if (name == "Standard" || name == "Diffuse" || name == "Lit" || StartsWith(name, "Legacy Shaders/") ||
      StartsWith(name, "Mobile/"))
    return mesh ? Program::MeshLit : Program::SpriteTint;
  if (StartsWith(name, "Sprites/") || StartsWith(name, "UI/") || StartsWith(name, "Unlit/") ||
      StartsWith(name, "Particles/"))
    return Program::SpriteTint;
  known = false;
  return Program::SpriteTint;
}

}  // namespace engine::glsl
