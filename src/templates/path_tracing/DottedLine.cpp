/*
 * Paints a single dot and its gap into a small texture and wraps it in a line fill material.
 */
#include "templates/path_tracing/DottedLine.h"

#include <algorithm>
#include <vector>

#include "engine/render/effect_materials.h"
#include "engine/render/texture.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

using namespace engine;

std::shared_ptr<Material> DottedLineMaterial(int dotPixels, int periodPixels) {
  // The dot is at least 2 pixels, and the period is never shorter than the dot, so the loops below
  // stay inside each row.
  const int h = std::max(2, dotPixels), w = std::max(h, periodPixels);
  const float r = static_cast<float>(h) * 0.5f;
  // The gap is transparent white rather than black, so filtering at the dot's edge doesn't darken
  // it.
  std::vector<Color32> px(static_cast<size_t>(w) * h, Color32(255, 255, 255, 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < h; ++x) {
      // Pixel centres are measured in radii from the dot's centre. For 8 pixels, r is 4 and the
      // corner pixel lies at -0.875 on both axes; the squares add up to 1.53, so it stays clear.
      const float dx = (static_cast<float>(x) + 0.5f - r) / r, dy = (static_cast<float>(y) + 0.5f - r) / r;
      if (dx * dx + dy * dy <= 1.0f) px[static_cast<size_t>(y) * w + x] = Color32(255, 255, 255, 255);
    }
  auto tex = Texture2D::Create(w, h);
  tex->SetPixels32(px);
  tex->Apply();
  auto material = effects::LineFill(1, 0);
  material->set_mainTexture(tex);
  material->set_color(Color::white());
  return material;
}

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
