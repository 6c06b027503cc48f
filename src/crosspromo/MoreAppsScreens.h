#pragma once
// The screens of the more-apps catalogue: a floating panel filled once with icons, the home
// screen's strip that folds itself away and invites the child back with a bouncing arrow, and
// the layout of the more-apps scene's play button.
#include <memory>
#include <string>

#include "common/SingletonBehaviour.h"
#include "crosspromo/MoreAppsHandler.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::MavoBase::MainApp::Modules::MoreApps::Scripts {

// Fills `content` with one copy of `iconTemplate` per catalogue entry, in order; each opens
// its store link after the click sound. `location`, when set, is sent with "more_apps".
void CreateMoreAppIcons(const engine::Prefab& iconTemplate, engine::Transform* content, const std::string& location);

class FloatingMoreAppsHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> moreAppPanel;
  engine::Prefab moreAppTemplate;
  engine::Ref<engine::RectTransform> contentTransform;

  void Start() override;
};

class MoreAppsScrollHandler : public Orbly::GameUtils::SingletonBehaviour<MoreAppsScrollHandler> {
 public:
  engine::Ref<engine::GameObject> moreAppPanel;
  engine::Prefab moreAppTemplate;
  engine::Ref<engine::RectTransform> contentTransform;
  bool isMoreAppsReady = false;
  engine::Ref<engine::Button> _toggleMoreAppsSizeButton;
  engine::Ref<engine::Image> _arrowImage;
  engine::Ref<engine::RectTransform> _bg;
  std::shared_ptr<engine::Sprite> _upArrow, _downArrow;
  bool _isExtended = false;
  bool _animateArrow = false;
  engine::Vector2 _initialAnchorPosition{0, 207.5f};
  engine::Vector2 _initialSizeDelta{120, -415};
  // The unfolded place and size of `_bg`.
  engine::Vector2 _extendedAnchorPosition{0, 0};
  engine::Vector2 _extendedSizeDelta{120, 0};

  static inline engine::Signal<bool> OnToggleMoreAppSize;

  void Start() override;
  bool isExtended() const { return _isExtended; }

 private:
  engine::Routine StartRoutine();
  engine::Routine ArrowRoutine();
  void ToggleMoreAppsSize();
  void ShrinkMoreApps();
  void ExtendMoreApps();
};

class MoreAppsScreenHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> canvas, moreAppsPanel, playButton;

  // The play button's side and x for a canvas W wide and H high with the panel at x, p wide.
  struct Layout {
    float side, x;
  };
  static Layout PlayButtonLayout(float W, float H, float panelX, float panelWidth);

  void Start() override;
  void GoToHomeScreen();
};

}  // namespace game::MavoBase::MainApp::Modules::MoreApps::Scripts
