/*
 * Builds the house-ad objects in code and then fills their manager from JSON. BuildHouseAds
 * creates the manager first, hangs a canvas with the banner strip and the full-screen panel under
 * it, and stores the parts in the manager's fields as they are made. Only then is the packaged
 * list read and its text given to LoadHouseAds, which parses it into plain structs and converts
 * those into the manager's own items. A missing or malformed list costs the ads but not the
 * objects, so the caller gets a manager either way.
 */
#include "ads/HouseAdsBuilder.h"

#include "ads/CustomAdManager.h"
#include "engine/core/json.h"
#include "engine/core/resources.h"
#include "engine/render/art.h"
#include "engine/ui/ui_art.h"

namespace game {

namespace {
using namespace engine;

struct HouseAdEntry {
  std::string name, icon, adText, adLink;
  void JsonFields(auto& f) { f("name", name)("icon", icon)("adText", adText)("adLink", adLink); }
};
// Holds the whole list during parsing, so the manager is touched only once the parse has
// succeeded. Scenes and art are still names here; LoadHouseAds and Item resolve them.
struct HouseAdsData {
  float bannerRotationInterval = 30;
  std::vector<std::string> excludedScenes;
  std::vector<HouseAdEntry> bannerAds, interstitialAds;
  std::string interstitialBackground;
  void JsonFields(auto& f) {
    f("bannerRotationInterval", bannerRotationInterval)("excludedScenes", excludedScenes)("bannerAds", bannerAds)(
        "interstitialAds", interstitialAds)("interstitialBackground", interstitialBackground);
  }
};

// A null icon is passed on as null: the item still enters the list with its text and link, so code
// that draws it must allow for that.
CustomAdItem Item(const HouseAdEntry& e) {
  auto icon = Art::GetPixels(e.icon, {96, 96});
  // The sprite's name is what analytics reports for the promoted app.
  if (icon) icon->set_name(e.name);
  return {icon, e.adText, e.adLink};
}

RectTransform* Rect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                    Vector2 pos, Vector2 size) {
  RectTransform* r = RectTransform::Create(name, parent);
  r->set_anchorMin(anchorMin);
  r->set_anchorMax(anchorMax);
  r->set_pivot(pivot);
  r->set_anchoredPosition(pos);
  r->set_sizeDelta(size);
  return r;
}
}  // namespace

// Items and excluded scenes are appended, so a second call on the same manager adds to the first
// list, while the rotation interval is overwritten.
void LoadHouseAds(CustomAdManager& manager, std::string_view jsonText) {
  HouseAdsData data;
  try {
    data = json::FromJson<HouseAdsData>(jsonText);
  } catch (const std::exception& e) {
    log::Warning(std::string("House ads: the list does not parse, none are shown: ") + e.what());
    return;
  }
  manager.bannerRotationInterval = data.bannerRotationInterval;
  for (const auto& e : data.bannerAds) manager.bannerAds.push_back(Item(e));
  for (const auto& e : data.interstitialAds) manager.interstitialAds.push_back(Item(e));
  for (const auto& scene : data.excludedScenes) {
    int index = SceneManager::GetBuildIndexByName(scene);
    // A name that gives a negative index is skipped without a log line, so a misspelt scene in the
    // list is simply not excluded.
    if (index >= 0) manager.excludedSceneEnums.push_back(index);
  }
  if (!data.interstitialBackground.empty())
    manager.sharedInterstitialBG = Art::GetPixels(data.interstitialBackground, {1280, 720});
}

CustomAdManager* BuildHouseAds() {
  auto* object = GameObject::Create("CustomAdManager");
  auto* manager = object->AddComponent<CustomAdManager>();
  // The manager's own canvas: above the scenes, below pop-ups of the ad networks.
  auto* canvasRect = RectTransform::Create("HouseAdsCanvas", object->transform());
  auto* canvas = canvasRect->gameObject()->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->set_sortingOrder(30000);
  auto* scaler = canvasRect->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // A value of 1 scales by height alone. On a 2400x1080 screen the factor is 1080 / 720 = 1.5, so
  // the canvas is 1600x720 units and the 72-unit banner is 108 pixels high. The height in units
  // stays fixed and the width varies, which is why the banner needs a layout component.
  scaler->matchWidthOrHeight = 1;
  canvasRect->gameObject()->AddComponent<GraphicRaycaster>();

  // The banner: a strip across the top, the app's icon and line on the left, a store badge and
  // a "play" call-to-action on the right.
  RectTransform* root = Rect("CustomBanner", canvasRect->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                             {0, kHouseBannerHeight});
  manager->customBannerRoot = root->gameObject();
  RectTransform* bg = Rect("BannerBG", root->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* bgImage = bg->gameObject()->AddComponent<Image>();
  bgImage->color = Color(1.0f, 0.965f, 0.878f, 1);  // cream
  // The background takes taps for the whole strip: the edge, icon, text, badge and call-to-action
  // all turn raycastTarget off so that they do not block it. With no transition, a press leaves
  // the cream colour unchanged.
  bg->gameObject()->AddComponent<Button>()->transition = Selectable::Transition::None;
  manager->bannerBG = bgImage;
  RectTransform* edge = Rect("BannerEdge", root->transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 3});
  auto* edgeImage = edge->gameObject()->AddComponent<Image>();
  edgeImage->color = Color(0.357f, 0.227f, 0.161f, 1);  // cocoa, the outline colour
  edgeImage->raycastTarget = false;

  RectTransform* left = Rect("LeftGroup", root->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {620, 64});
  RectTransform* icon = Rect("BannerIcon", left->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {60, 60});
  auto* iconImage = icon->gameObject()->AddComponent<Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  manager->bannerIcon = iconImage;
  // Stretched over the 620-unit group, less 76: the text starts at 76 (the 60-unit icon plus a gap
  // of 16) and is 620 - 76 = 544 wide.
  RectTransform* text = Rect("BannerText", left->transform(), {0, 0}, {1, 1}, {0, 0.5f}, {76, 0}, {-76, 0});
  auto* label = text->gameObject()->AddComponent<Text>();
  label->fontSize = 28;
  label->color = Color(0.357f, 0.227f, 0.161f, 1);  // cocoa
  label->alignment = TextAnchor::MiddleLeft;
  label->raycastTarget = false;
  manager->bannerText = label;

  RectTransform* right = Rect("RightGroup", root->transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {300, 64});
  // The badge and the call-to-action both start at the left edge of the right group, one over the
  // other. Spreading them out is the work of the AdaptiveTopBanner added below.
  RectTransform* badge = Rect("StoreBadge", right->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {56, 56});
  auto* badgeImage = badge->gameObject()->AddComponent<Image>();
  badgeImage->raycastTarget = false;
  SetArt(badgeImage, "icon.star");
  RectTransform* cta = Rect("CallToAction", right->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {60, 60});
  auto* ctaImage = cta->gameObject()->AddComponent<Image>();
  ctaImage->raycastTarget = false;
  manager->bannerCTAIcon = ctaImage;
  manager->sharedCTAIcon = Art::GetPixels("button.play", {60, 60});

  // The references are set after AddComponent returns, so code that runs during that call would
  // still find them null.
  auto* layout = root->gameObject()->AddComponent<AdaptiveTopBanner>();
  layout->leftGroup = left;
  layout->rightGroup = right;
  layout->gpRect = badge;
  layout->ctaRect = cta;

  // The full-screen panel, with its close button.
  RectTransform* panel = Rect("CustomInterstitial", canvasRect->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                              {0, 0});
  manager->customInterstitialRoot = panel->gameObject();
  manager->interstitialImage = panel->gameObject()->AddComponent<Image>();
  // Anchor and pivot are both the top right corner, so the offset of -24 leaves a margin of 24
  // units to each edge.
  RectTransform* close = Rect("CloseButton", panel->transform(), {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {96, 96});
  SetArt(close->gameObject()->AddComponent<Image>(), "button.close");
  close->gameObject()->AddComponent<Button>()->onClick.AddListener(
      Delegate<void()>::Bind(manager, &CustomAdManager::HideCustomInterstitial));

  if (auto text = Resources::LoadText("HouseAds"))
    LoadHouseAds(*manager, *text);
  else
    log::Warning("House ads: no packaged list \"HouseAds\"; the house banner stays empty");
  return manager;
}

}  // namespace game
