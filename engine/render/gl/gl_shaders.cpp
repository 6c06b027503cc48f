#include "engine/render/gl/gl_shaders.h"

#include <array>

#include "engine/render/effect_materials.h"
#include "engine/render/light.h"
#include "engine/render/render_frame.h"

namespace engine::glsl {
namespace {

#define JOINT_SLOTS "48"
static_assert(kMaxSkinJoints + 1 == 48, "the skinning shader holds the joints and the fallback");

// The mesh vertex shaders come in two forms: Skin() is the identity, or the joint matrices
// blended by the vertex's bone weights (scaled when they do not add up to 1), u_joints[u_jointCount]
// for a vertex no weight places (as SkinMatrix on the CPU). Attribute locations are shared by
// every program and the vertex layouts of the backend.
#define VERTEX_IN "#version 330 core\n" \
  "layout(location = 0) in vec3 a_position;\nlayout(location = 1) in vec2 a_uv;\n" \
  "layout(location = 2) in vec4 a_color;\nlayout(location = 3) in vec3 a_normal;\n"
#define NO_SKIN VERTEX_IN "mat4 Skin() { return mat4(1.0); }\n"
#define SKIN VERTEX_IN \
  "layout(location = 4) in vec4 a_joints;\nlayout(location = 5) in vec4 a_weights;\n" \
  "uniform mat4 u_joints[" JOINT_SLOTS "];\nuniform int u_jointCount;\n" \
  "mat4 Skin() {\n  mat4 m = mat4(0.0);\n  float total = 0.0;\n  for (int k = 0; k < 4; ++k) {\n" \
  "    int j = int(a_joints[k] + 0.5);\n    float w = a_weights[k];\n" \
  "    if (w <= 0.0 || j < 0 || j >= u_jointCount) continue;\n    m += u_joints[j] * w;\n    total += w;\n  }\n" \
  "  if (total <= 0.0) return u_joints[u_jointCount];\n  return total != 1.0 ? m * (1.0 / total) : m;\n}\n"

#define TINT_MAIN \
  "uniform mat4 u_mvp;\nout vec2 v_uv;\nout vec4 v_color;\n" \
  "void main() {\n  gl_Position = u_mvp * (Skin() * vec4(a_position, 1.0));\n" \
  "  v_uv = a_uv;\n  v_color = a_color;\n}\n"

#define LIT_MAIN \
  "uniform mat4 u_mvp;\nuniform mat4 u_model;\nuniform mat3 u_normalMatrix;\nuniform vec2 u_uvOffset;\n" \
  "out vec2 v_uv;\nout vec4 v_color;\nout vec3 v_normal;\nout vec3 v_world;\n" \
  "void main() {\n  mat4 skin = Skin();\n  vec4 p = skin * vec4(a_position, 1.0);\n  gl_Position = u_mvp * p;\n" \
  "  v_uv = a_uv + u_uvOffset;\n  v_color = a_color;\n  v_normal = u_normalMatrix * (mat3(skin) * a_normal);\n" \
  "  v_world = (u_model * p).xyz;\n}\n"

constexpr const char* kTintVertex = NO_SKIN TINT_MAIN;
constexpr const char* kSkinnedTintVertex = SKIN TINT_MAIN;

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

constexpr const char* kLitVertex = NO_SKIN LIT_MAIN;
constexpr const char* kSkinnedLitVertex = SKIN LIT_MAIN;
#undef VERTEX_IN
#undef NO_SKIN
#undef SKIN
#undef TINT_MAIN
#undef LIT_MAIN
#undef JOINT_SLOTS

// Ambient plus up to four lights: directional (u_lightRange 0; u_lightDirection is where the
// light travels) or point (fading to nothing at u_lightRange from u_lightPosition).
constexpr const char* kLitFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
in vec3 v_world;
uniform sampler2D u_texture;
uniform vec4 u_tint;
uniform vec3 u_ambient;
uniform int u_lightCount;
uniform vec3 u_lightColor[4];
uniform vec3 u_lightDirection[4];
uniform vec3 u_lightPosition[4];
uniform float u_lightRange[4];
uniform vec3 u_emission;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = u_ambient;
  for (int i = 0; i < u_lightCount; ++i) {
    if (u_lightRange[i] <= 0.0) {
      light += u_lightColor[i] * max(dot(n, -u_lightDirection[i]), 0.0);
    } else {
      vec3 d = u_lightPosition[i] - v_world;
      float dist = length(d);
      if (dist <= 1e-6 || dist >= u_lightRange[i]) continue;
      float fall = 1.0 - dist / u_lightRange[i];
      light += u_lightColor[i] * max(dot(n, d / dist), 0.0) * fall * fall;
    }
  }
  vec4 base = v_color * u_tint * texture(u_texture, v_uv);
  o_color = vec4(base.rgb * light + u_emission, base.a);
}
)";

// The sky gradient along the direction through each pixel (u_invViewProj from clip space).
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 v_uv;
uniform mat4 u_invViewProj;
uniform vec4 u_skyTop;
uniform vec4 u_skyHorizon;
uniform vec4 u_skyBottom;
out vec4 o_color;
void main() {
  vec2 ndc = v_uv * 2.0 - 1.0;
  vec4 a = u_invViewProj * vec4(ndc, -1.0, 1.0);
  vec4 b = u_invViewProj * vec4(ndc, 1.0, 1.0);
  vec3 dir = b.xyz / b.w - a.xyz / a.w;
  float len = length(dir);
  float e = len > 0.0 ? clamp(dir.y / len, -1.0, 1.0) : 0.0;
  vec4 c = e >= 0.0 ? mix(u_skyHorizon, u_skyTop, sqrt(e)) : mix(u_skyHorizon, u_skyBottom, sqrt(-e));
  o_color = vec4(c.rgb, 1.0);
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
    {"sky_gradient", kViewportVertex, kSkyFragment},
}};

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
}  // namespace

const ProgramSource& Source(Program p) { return kPrograms[static_cast<size_t>(p)]; }

const char* SkinnedVertex(Program p) {
  const char* v = Source(p).vertex;
  if (v == kLitVertex) return kSkinnedLitVertex;
  if (v == kTintVertex && p != Program::MaskCutoff) return kSkinnedTintVertex;
  return nullptr;
}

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
  if (lighting::IsLitShader(name)) return mesh ? Program::MeshLit : Program::SpriteTint;
  if (lighting::IsSkyboxShader(name)) return Program::SpriteTint;
  if (StartsWith(name, "Sprites/") || StartsWith(name, "UI/") || StartsWith(name, "Unlit/") ||
      StartsWith(name, "Particles/"))
    return Program::SpriteTint;
  known = false;
  return Program::SpriteTint;
}

}  // namespace engine::glsl
