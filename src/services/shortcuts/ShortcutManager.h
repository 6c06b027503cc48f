#pragma once
// The app-icon shortcuts (the long-press menu of the app's icon) and the bridge that hands them
// to the platform's shortcut service.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace game::Quick_Actions::Scripts {

// Hands shortcuts to the platform's shortcut service.
class QuickActionSetter : public engine::Behaviour {
 public:
  void AddShortcuts(const std::string& id, const std::string& title, const std::string& iconType,
                    const std::string& subTitle);
  void RemoveShortcut(const std::string& type);
  void RemoveShortcutAll();
};

class ShortcutManager : public engine::PersistentSingleton<ShortcutManager> {
 public:
  enum class AppIconMessage { CustomerSupport = 0 };
  enum class AppIconType { play = 0, favorite = 1, mail = 2, cloud = 3 };

  struct AppIconData {
    AppIconMessage id = AppIconMessage::CustomerSupport;
    AppIconType iconType = AppIconType::play;
    std::string title, subTitle;
  };

  std::vector<AppIconData> appIconData;
  engine::Ref<QuickActionSetter> actionSetter;
  static inline bool getSupportClicked = false;

  void Start() override;

  void Init();
  void AddShortcut(AppIconMessage message);
  void RemoveShortcut(AppIconType type);
  void RemoveAllShortcuts();
  // The first record with that id.
  std::optional<AppIconData> GetAppIconData(AppIconMessage message) const;
  // The platform's call with the chosen shortcut's id; a text that names no message is ignored.
  void OnShortcutClicked(std::string_view type);
};

std::string_view ToString(ShortcutManager::AppIconMessage m);
std::string_view ToString(ShortcutManager::AppIconType t);

}  // namespace game::Quick_Actions::Scripts
