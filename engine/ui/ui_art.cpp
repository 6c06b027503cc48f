#include "engine/ui/ui_art.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/art.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void SetArt(Image* image, std::string_view key) {
  if (!image) return;
  // Layout and canvas scale as they are this frame.
  Canvas::ForceUpdateCanvases();
  Canvas* canvas = image->canvas();
  Vector2 size = glm::abs(image->rectTransform()->rect().size());
  if (!(size.x > 0 && size.y > 0)) size = Vector2(100.0f);
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  float refPpu = canvas ? canvas->referencePixelsPerUnit : 100.0f;
  if (canvas && canvas->effectiveRenderMode() == RenderMode::WorldSpace) {
    // A canvas in the world: its units are world units scaled by its transform.
    Vector3 lossy = glm::abs(image->transform()->lossyScale());
    Vector2 px = Svg::PixelsFor({size.x * lossy.x, size.y * lossy.y}, canvas->eventCamera());
    scale = size.y > 0 ? px.y / size.y : 1.0f;
  }
  float aspect = Art::Aspect(key);
  Vector2 fitted = size.x / size.y > aspect ? Vector2(size.y * aspect, size.y) : Vector2(size.x, size.x / aspect);
  Vector2Int px(std::max(1, static_cast<int>(std::ceil(fitted.x * scale - 1e-3f))),
                std::max(1, static_cast<int>(std::ceil(fitted.y * scale - 1e-3f))));
  // Pixels per unit such that the sprite's own size is the fitted size in canvas units.
  image->sprite = Art::GetPixels(key, px, refPpu * static_cast<float>(px.y) / fitted.y);
  image->preserveAspect = true;
}

}  // namespace engine
