#pragma once
// The effect shaders both backends know by name, their properties, and makers that fill in the
// defaults. The CPU rasterizer draws the alpha mask, trace stamp, trace mask, line fill and the
// soft shadow's silhouette with the same meaning as the GL programs; shine and blur are cosmetic
// and draw plain there.
#include <memory>
#include <string_view>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

namespace shaders {
// "_MainTex" shown only where "_MaskTex" is opaque: its alpha scales the alpha drawn.
inline constexpr const char* kAlphaMaskPaint = "Paint/AlphaMask";
// A brush stamp into a coverage mask: every channel rises by the stamp's coverage c (texture
// alpha x vertex alpha x "_Color" alpha): value = c + value * (1 - c). Meant for R8 targets.
inline constexpr const char* kTraceBrush = "Scriblane/TraceBrush";
// "_MainTex" shown only where the one-channel "_MaskTex" is set: its red scales the alpha drawn.
inline constexpr const char* kTraceMask = "Scriblane/TraceMask";
// A bright diagonal band sweeping across the image as "_ShineLocation" goes 0 to 1 (none at the
// ends).
inline constexpr const char* kShine = "UI/Shine";
// "_MainTex" blurred over "_BlurIntensity" texels (an int; 0 draws it sharp).
inline constexpr const char* kBlur = "UI/Blur";
// A line's texture repeated "_Tiling" times along it (uv.x 0..1 from the start); only the part
// with uv.x + "_FillingValue" >= 0 is drawn, so driving the value 0 to -1 eats the line from
// its start.
inline constexpr const char* kLineFill = "Lines/Fill";
// The texture's shape as a shadow: "_Color" (times the vertex colour) where the texture's alpha
// is, softened over "_ShadowSize" texels.
inline constexpr const char* kSoftShadow = "UI/SoftShadow";
}  // namespace shaders

namespace props {
inline constexpr const char* kMainTex = "_MainTex";
inline constexpr const char* kMaskTex = "_MaskTex";
inline constexpr const char* kColor = "_Color";
inline constexpr const char* kShineLocation = "_ShineLocation";
inline constexpr const char* kBlurIntensity = "_BlurIntensity";
inline constexpr const char* kTiling = "_Tiling";
inline constexpr const char* kFillingValue = "_FillingValue";
inline constexpr const char* kShadowSize = "_ShadowSize";
}  // namespace props

// What a shader name draws; Plain for every other name.
enum class ShaderEffect { Plain, AlphaMask, TraceBrush, TraceMask, Shine, Blur, LineFill, SoftShadow };
ShaderEffect EffectOf(std::string_view shaderName);

// An effect's numbers read from a material, with the defaults of missing properties.
struct EffectParams {
  ShaderEffect effect = ShaderEffect::Plain;
  const Texture* mask = nullptr;  // "_MaskTex" (AlphaMask, TraceMask); null draws unmasked
  float shineLocation = 0;
  int blurIntensity = 0;
  float tiling = 1;                // missing: 1
  float fillingValue = 0;
  float shadowSize = 0;
  static EffectParams Of(const Material* material);
};

// Makers of the effect materials, properties set to their defaults.
namespace effects {
std::shared_ptr<Material> AlphaMaskPaint(std::shared_ptr<Texture> mainTex, std::shared_ptr<Texture> mask);
std::shared_ptr<Material> TraceBrush(std::shared_ptr<Texture> brush);
std::shared_ptr<Material> TraceMask(std::shared_ptr<Texture> mainTex, std::shared_ptr<Texture> mask);
std::shared_ptr<Material> Shine(float location = 0);
std::shared_ptr<Material> Blur(int intensity = 0);
std::shared_ptr<Material> LineFill(float tiling = 1, float fillingValue = 0);
std::shared_ptr<Material> SoftShadow(const Color& color = Color(0, 0, 0, 0.5f), float size = 10);
}  // namespace effects

}  // namespace engine
