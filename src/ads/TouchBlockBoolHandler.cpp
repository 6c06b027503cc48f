/*
 * Builds a screen-space canvas holding one invisible strip along the top edge and puts the touch
 * handler on that strip. Once awake, the handler is the shared instance, and presses on the strip
 * flip its flag.
 */
#include "ads/TouchBlockBoolHandler.h"

#include "ads/HouseAdsBuilder.h"
#include "engine/ui/ui.h"

namespace game::AdsAreaBlocker {

TouchBlockBoolHandler* TouchBlockBoolHandler::BuildOverBanner(engine::Transform* parent, int sortingOrder) {
  using namespace engine;
  auto* canvasRect = RectTransform::Create("AdsAreaBlockerCanvas", parent);
  auto* canvas = canvasRect->gameObject()->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->set_sortingOrder(sortingOrder);
  auto* scaler = canvasRect->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // Scale by height alone, so the strip keeps its share of the screen height: 1080 pixels against
  // 720 give a scale of 1.5.
  scaler->matchWidthOrHeight = 1;
  canvasRect->gameObject()->AddComponent<GraphicRaycaster>();
  auto* strip = RectTransform::Create("TouchBlocker", canvasRect->transform());
  strip->set_anchorMin({0, 1});
  strip->set_anchorMax({1, 1});
  strip->set_pivot({0.5f, 1});
  strip->set_anchoredPosition({0, 0});
  strip->set_sizeDelta({0, kHouseBannerHeight});
  auto* image = strip->gameObject()->AddComponent<Image>();
  image->color = Color(1, 1, 1, 0);
  return strip->gameObject()->AddComponent<TouchBlockBoolHandler>();
}

}  // namespace game::AdsAreaBlocker
