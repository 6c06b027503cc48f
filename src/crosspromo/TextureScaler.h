#pragma once
// Rescales a texture in place, for icons cached at their tile's size.
#include "engine/render/texture.h"

namespace game::ZizuVazUdivaz::Modules::Misc {

struct TextureScaler {
  // `tex` becomes exactly width x height pixels, resampled with `mode`; false when the size is
  // refused (the texture is left as it was).
  static bool scale(engine::Texture2D& tex, int width, int height, engine::FilterMode mode);
};

}  // namespace game::ZizuVazUdivaz::Modules::Misc
