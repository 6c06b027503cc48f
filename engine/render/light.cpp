#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_materials.h"

namespace engine {

namespace {
// Being local to the function, the list is built on first use, so a light made during static
// initialisation still finds it.
std::vector<Light*>& Lights() {
  static std::vector<Light*> lights;
  return lights;
}

// substr stops at the end of a shorter name, which then compares unequal.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

const Color kSkyTop(0.36f, 0.64f, 0.93f, 1.0f);
const Color kSkyHorizon(0.78f, 0.9f, 0.98f, 1.0f);
const Color kSkyBottom(0.93f, 0.84f, 0.66f, 1.0f);

// The settings are statics and would otherwise carry over from one program load to the next.
const bool kReset = RegisterProgramLoad([] { RenderSettings::Reset(); });
}  // namespace

Light::Light() { Lights().push_back(this); }
Light::~Light() { std::erase(Lights(), this); }
const std::vector<Light*>& Light::all() { return Lights(); }

Color RenderSettings::ambientLight = Color(1, 1, 1, 1);
float RenderSettings::ambientIntensity = 0.0f;
std::shared_ptr<Material> RenderSettings::skybox;

void RenderSettings::Reset() {
  ambientLight = Color(1, 1, 1, 1);
  ambientIntensity = 0.0f;
  skybox.reset();
}

namespace lighting {
Vector3 DefaultAmbient() { return Vector3(0.4f); }
Vector3 DefaultLightColor() { return Vector3(0.6f); }
Vector3 DefaultLightDirection() { return glm::normalize(Vector3(-0.32f, -0.77f, 0.56f)); }

bool IsLitShader(std::string_view name) {
  return name == "Standard" || name == "Diffuse" || name == "Lit" || StartsWith(name, "Legacy Shaders/") ||
         StartsWith(name, "Mobile/") || StartsWith(name, "Lit/") || name == shaders::kConveyorBelt ||
         name == shaders::kHoleGround;
}

bool IsSkyboxShader(std::string_view name) { return StartsWith(name, "Skybox/"); }
}  // namespace lighting

void SceneLighting::Gather() {
  lights.clear();
  bool any = false;
  for (const Light* l : Light::all()) {
    if (!l->isActiveAndEnabled()) continue;
    any = true;
    // The cap works in creation order and before sorting, so a fifth active light is left out
    // whatever its type.
    if (static_cast<int>(lights.size()) >= kMaxLights) continue;
    FrameLight f;
    f.type = l->type;
    f.color = Vector3(l->color.r, l->color.g, l->color.b) * std::max(0.0f, l->intensity);
    const Transform* t = l->transform();
    f.direction = t ? glm::normalize(t->rotation() * Vector3(0, 0, 1)) : Vector3(0, 0, 1);
    f.position = t ? t->position() : Vector3(0.0f);
    f.range = std::max(1e-3f, l->range);
    lights.push_back(f);
  }
  // Directional ones first, each kind in the order met: a few lights, sorted in place (a stable
  // sort would take a buffer every frame).
  for (size_t i = 1; i < lights.size(); ++i)
    for (size_t j = i; j > 0 && lights[j].type < lights[j - 1].type; --j) std::swap(lights[j], lights[j - 1]);
  const Color& a = RenderSettings::ambientLight;
  float ai = RenderSettings::ambientIntensity;
  // With a light on, zero ambient intensity really means no ambient; the default applies only when
  // the scene has neither.
  if (any || ai > 0.0f) {
    ambient = Vector3(a.r, a.g, a.b) * std::max(0.0f, ai);
  } else {
    ambient = lighting::DefaultAmbient();
  }
  if (!any) lights.push_back({LightType::Directional, lighting::DefaultLightColor(), lighting::DefaultLightDirection()});

  skyTop = kSkyTop;
  skyHorizon = kSkyHorizon;
  skyBottom = kSkyBottom;
  // A colour the material lacks keeps its default, so one with only "_SkyColor" changes just the
  // top.
  if (const Material* m = RenderSettings::skybox.get()) {
    if (m->HasProperty("_SkyColor")) skyTop = m->GetColor("_SkyColor");
    if (m->HasProperty("_HorizonColor")) skyHorizon = m->GetColor("_HorizonColor");
    if (m->HasProperty("_GroundColor")) skyBottom = m->GetColor("_GroundColor");
  }
}

// The normal must have unit length for the dot products to be cosines.
Vector3 SceneLighting::Irradiance(Vector3 p, Vector3 n) const {
  Vector3 sum = ambient;
  for (const FrameLight& l : lights) {
    if (l.type == LightType::Directional) {
      sum += l.color * std::max(0.0f, glm::dot(n, -l.direction));
    } else {
      Vector3 d = l.position - p;
      float dist = glm::length(d);
      if (dist <= 1e-6f || dist >= l.range) continue;
      // At half the range fall is 0.5, squared 0.25, so a surface facing the light gets a quarter
      // of its colour.
      float fall = 1.0f - dist / l.range;
      sum += l.color * (std::max(0.0f, glm::dot(n, d / dist)) * fall * fall);
    }
  }
  return sum;
}

Color SceneLighting::SkyAt(Vector3 dir) const {
  float len = glm::length(dir);
  // A height of 0.25 has root 0.5, halfway from horizon to top; a zero direction counts as the
  // horizon.
  float e = len > 0 ? std::clamp(dir.y / len, -1.0f, 1.0f) : 0.0f;
  // Square roots keep the horizon band narrow and the zenith broad.
  if (e >= 0) return Color::Lerp(skyHorizon, skyTop, std::sqrt(e));
  return Color::Lerp(skyHorizon, skyBottom, std::sqrt(-e));
}

}  // namespace engine
