/*
 * Reduces a material to the values a backend shades a mesh with, and builds materials for the
 * surface shaders. Of picks everything by shader name and property; the functions in materials3d
 * set the properties it reads back, such as the belt's speed or the void's gradient.
 */
#include "engine/render/mesh_materials.h"

#include <cmath>

#include "engine/render/light.h"

namespace engine {

// With no material the result keeps the defaults: unlit, not solid, opaque and untextured.
MeshShading MeshShading::Of(const Material* m, float time) {
  MeshShading s;
  if (!m) {
    s.lit = false;
    return s;
  }
  std::string_view name = m->shaderName();
  s.lit = lighting::IsLitShader(name);
  s.solid = s.lit || name == shaders::kVoid;
  s.transparent = name == shaders::kLitTransparent;
  if (name == shaders::kConveyorBelt) {
    // Kept in one repeat so precision holds however long the belt runs.
    float v = time * m->GetFloat(props::kSpeed);
    // Subtracting the floor leaves the fraction: speed 0.5 at 3.5 seconds gives v = 1.75 and an
    // offset of 0.75. A belt running backwards works too, as -0.25 also becomes 0.75.
    s.uvOffset = Vector2(0.0f, v - std::floor(v));
  }
  if (m->HasProperty(props::kEmissionColor)) {
    Color e = m->GetColor(props::kEmissionColor);
    s.emission = Vector3(e.r, e.g, e.b);
  }
  // A main texture wins over the shader's own property. The pointer kept here owns nothing, so the
  // material must keep its texture while the shading is in use.
  if (!m->mainTexture()) {
    if (name == shaders::kHoleGround) s.texture = m->GetTexture(props::kTexture).get();
    if (name == shaders::kVoid) s.texture = m->GetTexture(props::kGradientTexture).get();
  }
  return s;
}

namespace materials3d {
namespace {
std::shared_ptr<Material> Make(const char* shader, const Color& color) {
  auto m = Material::Create(shader);
  m->set_color(color);
  return m;
}
}  // namespace

std::shared_ptr<Material> Lit(const Color& color) { return Make(shaders::kLit, color); }
std::shared_ptr<Material> Unlit(const Color& color) { return Make(shaders::kUnlit, color); }
std::shared_ptr<Material> Transparent(const Color& color) { return Make(shaders::kLitTransparent, color); }
std::shared_ptr<Material> VertexColor() { return Make(shaders::kLitVertexColor, Color::white()); }

std::shared_ptr<Material> ConveyorBelt(std::shared_ptr<Texture> texture, float speed) {
  auto m = Make(shaders::kConveyorBelt, Color::white());
  m->set_mainTexture(std::move(texture));
  m->SetFloat(props::kSpeed, speed);
  return m;
}

std::shared_ptr<Material> HoleGround(std::shared_ptr<Texture> texture) {
  auto m = Make(shaders::kHoleGround, Color::white());
  m->SetTexture(props::kTexture, std::move(texture));
  return m;
}

std::shared_ptr<Material> Void(std::shared_ptr<Texture> gradient) {
  auto m = Make(shaders::kVoid, Color::white());
  m->SetTexture(props::kGradientTexture, std::move(gradient));
  return m;
}

std::shared_ptr<Material> SkyboxGradient(const Color& sky, const Color& horizon, const Color& ground) {
  auto m = Material::Create(shaders::kSkyboxGradient);
  m->SetColor("_SkyColor", sky);
  m->SetColor("_HorizonColor", horizon);
  m->SetColor("_GroundColor", ground);
  return m;
}
}  // namespace materials3d

}  // namespace engine
