/*
 * Carries effect settings from materials to the plain parameters that drawing code shades with.
 * The builders in effects store an effect's inputs as named properties on a new material.
 * EffectParams::Of picks the effect from the shader name, then reads those properties back,
 * limiting some of the numbers. Both sides must use the same shader and property names, so a new
 * effect needs matching changes in EffectOf, Of and its builder.
 */
#include "engine/render/effect_materials.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

// Names must match whole and in case; one that matches nothing gives Plain, so a misspelt shader
// raises no error.
ShaderEffect EffectOf(std::string_view name) {
  if (name == shaders::kAlphaMaskPaint) return ShaderEffect::AlphaMask;
  if (name == shaders::kTraceBrush) return ShaderEffect::TraceBrush;
  if (name == shaders::kTraceMask) return ShaderEffect::TraceMask;
  if (name == shaders::kShine) return ShaderEffect::Shine;
  if (name == shaders::kBlur) return ShaderEffect::Blur;
  if (name == shaders::kLineFill) return ShaderEffect::LineFill;
  if (name == shaders::kSoftShadow) return ShaderEffect::SoftShadow;
  return ShaderEffect::Plain;
}

EffectParams EffectParams::Of(const Material* m) {
  EffectParams p;
  if (!m) return p;
  p.effect = EffectOf(m->shaderName());
  switch (p.effect) {
    case ShaderEffect::AlphaMask:
    case ShaderEffect::TraceMask: {
      std::shared_ptr<Texture> t = m->GetTexture(props::kMaskTex);
      // The pointer is borrowed: t ends with this block, so something else must keep the texture
      // alive while p is used.
      p.mask = IsAlive(t) ? t.get() : nullptr;
      break;
    }
    case ShaderEffect::Shine: p.shineLocation = m->GetFloat(props::kShineLocation); break;
    case ShaderEffect::Blur: p.blurIntensity = std::max(0, m->GetInt(props::kBlurIntensity)); break;
    case ShaderEffect::LineFill:
      // Without the property, tiling keeps its EffectParams default.
      if (m->HasProperty(props::kTiling)) p.tiling = m->GetFloat(props::kTiling);
      p.fillingValue = m->GetFloat(props::kFillingValue);
      if (!std::isfinite(p.tiling)) p.tiling = 1;
      if (!std::isfinite(p.fillingValue)) p.fillingValue = 0;
      break;
    // The argument order matters: 0 < NaN is false, so NaN gives 0, as does -2.5.
    case ShaderEffect::SoftShadow: p.shadowSize = std::max(0.0f, m->GetFloat(props::kShadowSize)); break;
    case ShaderEffect::Plain:
    case ShaderEffect::TraceBrush: break;
  }
  return p;
}

namespace effects {
namespace {
std::shared_ptr<Material> Make(const char* shader, std::shared_ptr<Texture> main = nullptr) {
  auto m = Material::Create(shader);
  if (main) m->set_mainTexture(std::move(main));
  return m;
}
}  // namespace

std::shared_ptr<Material> AlphaMaskPaint(std::shared_ptr<Texture> mainTex, std::shared_ptr<Texture> mask) {
  auto m = Make(shaders::kAlphaMaskPaint, std::move(mainTex));
  m->SetTexture(props::kMaskTex, std::move(mask));
  return m;
}

std::shared_ptr<Material> TraceBrush(std::shared_ptr<Texture> brush) { return Make(shaders::kTraceBrush, std::move(brush)); }

std::shared_ptr<Material> TraceMask(std::shared_ptr<Texture> mainTex, std::shared_ptr<Texture> mask) {
  auto m = Make(shaders::kTraceMask, std::move(mainTex));
  m->SetTexture(props::kMaskTex, std::move(mask));
  return m;
}

std::shared_ptr<Material> Shine(float location) {
  auto m = Make(shaders::kShine);
  m->SetFloat(props::kShineLocation, location);
  return m;
}

std::shared_ptr<Material> Blur(int intensity) {
  auto m = Make(shaders::kBlur);
  m->SetInt(props::kBlurIntensity, intensity);
  return m;
}

std::shared_ptr<Material> LineFill(float tiling, float fillingValue) {
  auto m = Make(shaders::kLineFill);
  m->SetFloat(props::kTiling, tiling);
  m->SetFloat(props::kFillingValue, fillingValue);
  return m;
}

// The size is stored as given; Of limits it when reading. The colour stays on the material, as Of
// doesn't copy it.
std::shared_ptr<Material> SoftShadow(const Color& color, float size) {
  auto m = Make(shaders::kSoftShadow);
  m->set_color(color);
  m->SetFloat(props::kShadowSize, size);
  return m;
}
}  // namespace effects

}  // namespace engine
