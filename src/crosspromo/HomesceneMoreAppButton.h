#pragma once
// The home scene's button for one app chosen by remote configuration ("icon URL|app link"): its
// icon is downloaded once and kept in the data folder; the button shows only with its icon.
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game {

class HomesceneMoreAppButton : public engine::Behaviour {
 public:
  static constexpr const char* HOMESCENE_MORE_APP_KEY = "homescene_more_app";
  static constexpr const char* HOMESCENE_MORE_APP_DEFAULT_VALUE = "-";

  engine::Ref<engine::Button> _appButton;
  double timeoutSeconds = 20;

  // Reads the remote value and fetches the icon at start, once the builder set the button.
  void Start() override;
  void OpenApp();

  const std::string& appIconLink() const { return _appIconLink; }
  const std::string& appUrlLink() const { return _appUrlLink; }

 private:
  void ReadRemoteValue();
  engine::Routine StartRoutine();
  void Apply(std::shared_ptr<engine::Texture2D> tex);

  engine::Ref<engine::Image> _appImage;
  std::string _fetchedString = "-";
  std::string _appIconLink, _appUrlLink, _localImagePath;
};

}  // namespace game
