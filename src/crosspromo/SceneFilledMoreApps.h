#pragma once
// The maker's other apps promoted by buttons whose pictures and links are scene data: a row on
// the selection screen in an order drawn once per run, a list of link buttons, a sliding advert
// button that opens a panel of app links, and a scroll view that drifts up and down by itself.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui.h"

namespace game {

// Plays the click sound and opens `link` (nothing when it is empty).
void OpenMoreAppLink(const std::string& link);

// What a link button of the maker's apps reads on this platform.
struct MoreAppLinkButton {
  engine::Ref<engine::Button> MoreAppButton;
  bool ChangeSprite = false;
  std::shared_ptr<engine::Sprite> DefaultSprite;
  std::string GPStoreLink;
};
// Gives each button its picture (when it changes it) and a click that opens its store link.
void BindLinkButtons(engine::Behaviour* owner, const std::vector<const MoreAppLinkButton*>& links);
template <class T>
void BindLinkButtons(engine::Behaviour* owner, const std::vector<T>& links) {
  std::vector<const MoreAppLinkButton*> all;
  for (const T& l : links) all.push_back(&l);
  BindLinkButtons(owner, all);
}

namespace DarazerIzod_::Scripts {

class CookingSelectionScreenMoreApps : public engine::Behaviour {
 public:
  struct MoreAppsData {
    std::string Name;
    std::shared_ptr<engine::Sprite> Sprite;
    std::string Link;
  };
  std::vector<MoreAppsData> _moreAppDatas;
  std::vector<engine::Ref<engine::Button>> _moreAppButtonList;
  bool _shouldShuffle = false;

  // Which data entry each button shows and each button's sibling place, kept for the run.
  static inline std::vector<int> MoreAppIndices, PositionIndices;

  void RefreshButtonPositions();
  void Awake() override;
  void OnEnable() override;
  void Start() override;
};

}  // namespace DarazerIzod_::Scripts

namespace MainApp::Scripts::SelectionScene {

class MoreAppLinksHandler : public engine::Behaviour {
 public:
  struct MoreAppsLinkData : MoreAppLinkButton {
    std::shared_ptr<engine::Sprite> IOSSprite;
    std::string IOSStoreLink, appName;
    std::shared_ptr<engine::Sprite> AmazonSprite;
    std::string AmazonStoreLink;
  };
  std::vector<MoreAppsLinkData> _moreAppsLinks;

  void Start() override;
};

}  // namespace MainApp::Scripts::SelectionScene

// The panel of app links, one per run, opened by the advert button.
class FWPlusMoreAppsHandler : public engine::Behaviour {
 public:
  struct MoreAppsLinkData : MoreAppLinkButton {
    std::shared_ptr<engine::Sprite> AmazonSprite;
    std::string AmazonStoreLink;
  };
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::GameObject> panel;
  std::vector<MoreAppsLinkData> _moreAppsLinks;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::GameObject> touchBlocker;
  float scrollDuration = 2;
  float pauseTime = 0.5f;

  static FWPlusMoreAppsHandler* Instance() { return instance_.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void ShowMoreApps();
  void HideMoreApps();
  bool hasScrolled() const { return hasScrolled_; }

 private:
  engine::Routine PingPongScroll();
  engine::Routine ScrollTo(float target);
  engine::Routine ShowBannerLater();
  engine::Action BackAction() { return engine::Action::Bind(this, &FWPlusMoreAppsHandler::PressClose); }
  void PressClose();

  bool hasScrolled_ = false;
  static inline engine::Ref<FWPlusMoreAppsHandler> instance_;
};

// The sliding advert button that opens the panel of app links.
class FWPlusMoreAppButton : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> _FWMoreAppsButton;
  engine::Ref<engine::Image> adImage;
  std::vector<std::shared_ptr<engine::Sprite>> ads;
  float changeDelay = 2;
  float slideTime = 0.25f;
  float slideOffset = 150;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::vector<int> excludedSceneEnums;  // build indices of the shell's scenes

  void OnEnable() override;
  void Start() override;
  bool IsSceneExcluded() const;
  int index() const { return index_; }

 private:
  engine::Routine SlideRoutine();
  int index_ = 0;
  engine::Ref<engine::RectTransform> rect_;
};

// Keeps a scroll view drifting up and down until the child scrolls it; a second after the child
// lets go it drifts on, in the direction the child last moved it.
class MoreAppsAutoScroll : public engine::Behaviour {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  float autoScrollSpeed = 0.1f;

  void Start() override;
  void OnEnable() override;
  float scrollDirection() const { return scrollDirection_; }
  bool userInteracting() const { return userInteracting_; }

 private:
  engine::Routine Drift();
  engine::Routine Resume();
  void OnValueChanged(engine::Vector2 position);

  float scrollDirection_ = -1;
  float lastScrollPos_ = 1;
  float position_ = 1;
  bool started_ = false;
  bool userInteracting_ = false;
  engine::Coroutine resume_;
};

}  // namespace game
