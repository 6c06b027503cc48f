#pragma once
// Scene lighting: the ambient light and the sky in RenderSettings, and Light components
// (directional or point, colour times intensity). Lit materials read them; with no Light in the
// scene a fixed key light from the upper left stands in, so a mesh never draws black.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Material;

enum class LightType { Directional, Point };

// A light shining on lit materials. Directional lights shine along the object's forward (+z);
// point lights from its position, fading to nothing at `range`.
class Light : public Behaviour {
 public:
  Light();
  ~Light() override;
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;

  // Every light that exists, in creation order.
  static const std::vector<Light*>& all();
};

// One light as drawing uses it: colour already times intensity, direction the way light travels.
struct FrameLight {
  LightType type = LightType::Directional;
  Vector3 color{1.0f};
  Vector3 direction{0, 0, 1};
  Vector3 position{0.0f};
  float range = 10.0f;
};

// The lighting and sky of one frame.
struct SceneLighting {
  static constexpr int kMaxLights = 4;
  Vector3 ambient{0.0f};
  std::vector<FrameLight> lights;  // at most kMaxLights, directional ones first
  // Sky gradient for cameras that clear with the skybox: overhead, at the horizon, below.
  Color skyTop, skyHorizon, skyBottom;

  // The lights of the running scene (the stand-in when none is on) and RenderSettings.
  void Gather();
  // What a lit surface with normal `n` at `p` receives (ambient plus every light).
  Vector3 Irradiance(Vector3 p, Vector3 n) const;
  // The sky seen along world direction `dir`.
  Color SkyAt(Vector3 dir) const;
};

// The scene's lighting settings (reset at program load).
struct RenderSettings {
  static Color ambientLight;
  static float ambientIntensity;
  // Shader "Skybox/Gradient" with "_SkyColor", "_HorizonColor" and "_GroundColor"; null: the
  // default friendly blue sky over a warm ground.
  static std::shared_ptr<Material> skybox;
  static void Reset();
};

namespace lighting {
// The stand-in key light when no Light is on, and the ambient light that goes with it.
Vector3 DefaultAmbient();
Vector3 DefaultLightColor();
Vector3 DefaultLightDirection();
// Shaders that take light; on geometry without normals (sprites, lines) they draw unlit.
bool IsLitShader(std::string_view shaderName);
// Sky materials (RenderSettings.skybox).
bool IsSkyboxShader(std::string_view shaderName);
}  // namespace lighting

}  // namespace engine
