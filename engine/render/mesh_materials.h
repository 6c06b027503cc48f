#pragma once
// The surface shaders of 3D scenes and how both backends shade a mesh with them: lit or unlit,
// blended, a scrolling texture, emission, and which texture property is the surface's.
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

namespace shaders {
// Lit by the scene's lights: "_Color" times "_MainTex" times the vertex colour, plus
// "_EmissionColor".
inline constexpr const char* kLit = "Standard";
// The same, blended over what is behind without hiding it from later meshes.
inline constexpr const char* kLitTransparent = "Lit/Transparent";
// Lit, coloured by the mesh's vertex colours (models painted per vertex).
inline constexpr const char* kLitVertexColor = "Lit/VertexColor";
// Colour and texture as they are, no light.
inline constexpr const char* kUnlit = "Unlit/Texture";
// A belt: lit, its texture scrolling along v at "_Speed" repeats per second.
inline constexpr const char* kConveyorBelt = "Custom/ConveyorBelt";
// The hole game's ground: lit, the surface texture is "_Texture".
inline constexpr const char* kHoleGround = "Custom/HoleGround";
// The void under the ground: unlit, "_Gradient_Texture" down the hole's walls.
inline constexpr const char* kVoid = "Unlit/Void";
// A sky for RenderSettings::skybox: "_SkyColor", "_HorizonColor", "_GroundColor".
inline constexpr const char* kSkyboxGradient = "Skybox/Gradient";
}  // namespace shaders

namespace props {
inline constexpr const char* kSpeed = "_Speed";
inline constexpr const char* kTexture = "_Texture";
inline constexpr const char* kGradientTexture = "_Gradient_Texture";
inline constexpr const char* kEmissionColor = "_EmissionColor";
}  // namespace props

// How a mesh item is shaded.
struct MeshShading {
  bool lit = false;
  // A closed surface of a 3D model: faces turned away are not drawn (lit shaders and the void).
  bool solid = false;
  bool transparent = false;
  Vector2 uvOffset{0.0f};
  Vector3 emission{0.0f};
  // The surface texture when the shader names another property than "_MainTex" (else null).
  const Texture* texture = nullptr;
  // `time`: seconds of scaled time, for the scrolling shaders.
  static MeshShading Of(const Material* material, float time);
};

// Materials of those shaders with their properties set.
namespace materials3d {
std::shared_ptr<Material> Lit(const Color& color);
std::shared_ptr<Material> Unlit(const Color& color);
std::shared_ptr<Material> Transparent(const Color& color);
std::shared_ptr<Material> VertexColor();
std::shared_ptr<Material> ConveyorBelt(std::shared_ptr<Texture> texture, float speed);
std::shared_ptr<Material> HoleGround(std::shared_ptr<Texture> texture);
std::shared_ptr<Material> Void(std::shared_ptr<Texture> gradient);
std::shared_ptr<Material> SkyboxGradient(const Color& sky, const Color& horizon, const Color& ground);
}  // namespace materials3d

}  // namespace engine
