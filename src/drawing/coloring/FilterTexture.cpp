/*
 * Builds a filtered copy of a picture in the constructor by writing straight into the new
 * texture's raw data. FilterColor is always given four bytes per texel, so pictures in other
 * formats are widened first.
 */
#include "drawing/coloring/FilterTexture.h"

#include "engine/core/object.h"
#include "engine/kits/paint/regions.h"

namespace game::MavoBase::GameTemplates::Coloring {

FilterTexture::FilterTexture(const engine::Texture2D& texture, engine::Color32 colour, int tolerance) {
  _textureCopy = engine::Texture2D::Create(texture.width(), texture.height());
  auto out = _textureCopy->GetRawTextureData();
  if (texture.format() == engine::TextureFormat::RGBA32) {
    engine::paint::FilterColor({texture.data(), texture.dataSize()}, colour, tolerance, out);
  } else {
    // One-channel pictures read as (r, 0, 0, 255).
    std::vector<uint8_t> rgba(out.size());
    // The vector starts zeroed, so only red and alpha need writing.
    for (size_t i = 0; i < texture.dataSize(); ++i) {
      rgba[i * 4] = texture.data()[i];
      rgba[i * 4 + 3] = 255;
    }
    engine::paint::FilterColor(rgba, colour, tolerance, out);
  }
  _textureCopy->Apply();
}

FilterTexture::~FilterTexture() = default;

// After the reset a repeated call does nothing and GetTexture returns null.
void FilterTexture::Dispose() {
  if (_textureCopy) engine::Destroy(_textureCopy.get());
  _textureCopy.reset();
}

}  // namespace game::MavoBase::GameTemplates::Coloring
