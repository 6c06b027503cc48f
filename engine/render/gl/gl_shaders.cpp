#include "engine/render/gl/gl_shaders.h"

#include <array>

#include "engine/render/effect_materials.h"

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


// A triangle over the whole viewport, v_uv 0..1 across it (no vertex data).
constexpr const char* kViewportVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One way of a box blur: the mean of 7 taps u_step apart. Run across, then up, it gives the
// 7 x 7 box at every texel.
constexpr const char* kBoxBlurPassFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec2 u_step;
out vec4 o_color;
void main() {
  vec4 sum = vec4(0.0);
  for (int i = -3; i <= 3; ++i) sum += texture(u_texture, v_uv + float(i) * u_step);
  o_color = sum / 7.0;
}
)";

// The effects share one set of uniforms: the main texture on unit 0, "_MaskTex" on unit 1,
// u_params (x, y: the effect's numbers) and u_texel (one texel of the main texture).
#define EFFECT_HEAD "#version 330 core\n" \
  "in vec2 v_uv;\nin vec4 v_color;\nuniform sampler2D u_texture;\nuniform sampler2D u_mask;\n" \
  "uniform vec4 u_tint;\nuniform vec4 u_params;\nuniform vec2 u_texel;\nout vec4 o_color;\n"

constexpr const char* kAlphaMaskFragment = EFFECT_HEAD R"(
void main() {
  vec4 c = v_color * u_tint * texture(u_texture, v_uv);
  c.a *= texture(u_mask, v_uv).a;
  o_color = c;
}
)";

constexpr const char* kTraceMaskFragment = EFFECT_HEAD R"(
void main() {
  vec4 c = v_color * u_tint * texture(u_texture, v_uv);
  c.a *= texture(u_mask, v_uv).r;
  o_color = c;
}
)";

// White at the coverage: blending "over" raises every channel by it.
constexpr const char* kTraceBrushFragment = EFFECT_HEAD R"(
void main() {
  float coverage = v_color.a * u_tint.a * texture(u_texture, v_uv).a;
  o_color = vec4(1.0, 1.0, 1.0, coverage);
}
)";

// x: where the band is, 0..1 sweeping from before the lower-left corner to past the upper right.
constexpr const char* kShineFragment = EFFECT_HEAD R"(
void main() {
  vec4 c = v_color * u_tint * texture(u_texture, v_uv);
  float along = (v_uv.x + v_uv.y) * 0.5;
  float centre = mix(-0.2, 1.2, clamp(u_params.x, 0.0, 1.0));
  float band = clamp(1.0 - abs(along - centre) / 0.12, 0.0, 1.0);
  c.rgb = min(c.rgb + vec3(0.6 * band), vec3(1.0));
  o_color = c;
}
)";

// The main texture comes blurred already (BoxBlurPass), so this is one tap.
constexpr const char* kBlurFragment = EFFECT_HEAD R"(
void main() {
  o_color = v_color * u_tint * texture(u_texture, v_uv);
}
)";

// x: times the texture repeats along the line, y: the filling value.
constexpr const char* kLineFillFragment = EFFECT_HEAD R"(
void main() {
  if (v_uv.x + u_params.y < 0.0) discard;
  o_color = v_color * u_tint * texture(u_texture, vec2(v_uv.x * u_params.x, v_uv.y));
}
)";

// The shape's alpha, softened already (BoxBlurPass), in the tint.
constexpr const char* kSoftShadowFragment = EFFECT_HEAD R"(
void main() {
  vec4 c = v_color * u_tint;
  o_color = vec4(c.rgb, c.a * texture(u_texture, v_uv).a);
}
)";
#undef EFFECT_HEAD

const std::array<ProgramSource, static_cast<size_t>(Program::Count)> kPrograms = {{
    {"sprite_tint", kTintVertex, kTintFragment},
    {"mesh_lit", kLitVertex, kLitFragment},
    {"mask_cutoff", kTintVertex, kMaskFragment},
    {"alpha_mask", kTintVertex, kAlphaMaskFragment},
    {"trace_brush", kTintVertex, kTraceBrushFragment},
    {"trace_mask", kTintVertex, kTraceMaskFragment},
    {"shine", kTintVertex, kShineFragment},
    {"blur", kTintVertex, kBlurFragment},
    {"line_fill", kTintVertex, kLineFillFragment},
    {"soft_shadow", kTintVertex, kSoftShadowFragment},
    {"box_blur_pass", kViewportVertex, kBoxBlurPassFragment},
}};

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
}  // namespace

const ProgramSource& Source(Program p) { return kPrograms[static_cast<size_t>(p)]; }

Program ForShader(std::string_view name, bool mesh, bool& known) {
  known = true;
  switch (EffectOf(name)) {
    case ShaderEffect::AlphaMask: return Program::AlphaMask;
    case ShaderEffect::TraceBrush: return Program::TraceBrush;
    case ShaderEffect::TraceMask: return Program::TraceMask;
    case ShaderEffect::Shine: return Program::Shine;
    case ShaderEffect::Blur: return Program::Blur;
    case ShaderEffect::LineFill: return Program::LineFill;
    case ShaderEffect::SoftShadow: return Program::SoftShadow;
    case ShaderEffect::Plain: break;
  }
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
