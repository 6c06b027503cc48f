#pragma once
// The plugin's settings panel: music and sound switches, rate and feedback buttons. Opening and
// closing the panel is scene data; this keeps the switches and the saved settings in step.
#include <string>

#include "engine/core/core.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game::ZizuVazUdivaz {

class SettingsHandler : public engine::Behaviour {
 public:
  std::string CurrentVersion;
  engine::Ref<engine::Text> _versionText;
  engine::Ref<engine::GameObject> _settingsPanel;
  engine::Ref<engine::Toggle> _musicToggle;
  engine::Ref<engine::Toggle> _sfxToggle;
  engine::Ref<engine::Button> _rateUsButton;
  engine::Ref<engine::Button> _feedBackButton;
  engine::Ref<engine::Button> _closeButton;

  void ShowSettings() { RefreshSettings(); }
  // The switches show the saved settings.
  void RefreshSettings();
  void HideSettings();
  void OnMusicToggled(bool status);
  void OnSfxToggled(bool status);
  void OnSupportClicked();
  void OnRateUsClicked();
  bool IsBgmEnabled() const;
  bool IsSfxEnabled() const;

 protected:
  void Start() override;
};

}  // namespace game::ZizuVazUdivaz
