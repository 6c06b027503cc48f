/*
 * Supplies the sprite renderer and blend shape entries that the property registry adds to its
 * built-in ones. Each entry wraps typed accessors in the untyped form that animation writes go
 * through.
 */
#include "engine/anim/properties.h"
#include "engine/core/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
// Registration and the model clip builder both take the name from here, so the strings match.
std::string BlendShapeProperty(int index) { return "blendShapeWeight[" + std::to_string(index) + "]"; }
}  // namespace engine

namespace engine::anim_detail {

// SpriteRenderer "sprite" (object keys: Sprite) and "color" (r g b a; "color.a" is the alpha).
std::vector<AnimatableProperty> RenderProperties() {
  std::vector<AnimatableProperty> out;
  out.push_back(AnimatableProperties::MakeObject<SpriteRenderer>(
      "sprite", [](SpriteRenderer& r, const std::shared_ptr<Object>& o) {
        auto s = std::dynamic_pointer_cast<Sprite>(o);
        // A null key passes and sets a null sprite; a non-null object of another type is refused,
        // leaving the current sprite.
        if (o && !s) {
          log::Warning("Animation: a sprite curve key on '" + r.name() + "' is not a Sprite");
          return;
        }
        if (r.sprite() != s) r.set_sprite(std::move(s));
      }));
  out.push_back(AnimatableProperties::MakeVector<SpriteRenderer, 4>(
      "color",
      [](SpriteRenderer& r) {
        Color c = r.color();
        return std::array<float, 4>{c.r, c.g, c.b, c.a};
      },
      [](SpriteRenderer& r, const std::array<float, 4>& v) { r.set_color(Color(v[0], v[1], v[2], v[3])); }));
  // SkinnedMeshRenderer "blendShapeWeight[i]": the weight of blend shape i (0 to 100).
  for (int i = 0; i < kAnimatedBlendShapes; ++i)
    out.push_back(AnimatableProperties::MakeFloat<SkinnedMeshRenderer>(
        BlendShapeProperty(i), [i](SkinnedMeshRenderer& r) { return r.GetBlendShapeWeight(i); },
        [i](SkinnedMeshRenderer& r, float w) {
          auto m = r.sharedMesh();
          // The properties are registered whatever the mesh has, so a write without a mesh or
          // beyond its shape count is dropped.
          if (m && i < m->blendShapeCount() && r.GetBlendShapeWeight(i) != w) r.SetBlendShapeWeight(i, w);
        }));
  return out;
}

}  // namespace engine::anim_detail
