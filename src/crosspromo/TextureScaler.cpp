/*
 * Resizes a texture in place: sizes below one pixel are refused first, and new pixels are applied
 * only after resampling succeeds.
 */
#include "crosspromo/TextureScaler.h"

namespace game::ZizuVazUdivaz::Modules::Misc {

bool TextureScaler::scale(engine::Texture2D& tex, int width, int height, engine::FilterMode mode) {
  if (width < 1 || height < 1) return false;
  tex.filterMode = mode;
  if (!tex.Resize(width, height, mode)) return false;
  tex.Apply(true);
  return true;
}

}  // namespace game::ZizuVazUdivaz::Modules::Misc
