/*
 * Uses saved entries as markers: the setters write a key, the Has functions test only that it
 * exists, and the stored text is not read back here.
 */
#include "services/core/PlayerPrefsManager.h"

#include "engine/core/prefs.h"

namespace game::PlayerPrefsManager {

void SetKey(const std::string& key) { engine::PlayerPrefs::SetString(key, key); }
bool HasKey(const std::string& key) { return engine::PlayerPrefs::HasKey(key); }

void SetFirstLaunchKey() { SetKey(FirstLaunchKey); }
bool HasFirstLaunchKey() { return HasKey(FirstLaunchKey); }
void SetFirstLaunchSplashSkipKey() { SetKey(FirstLaunchSplashKey); }
bool HasFirstLaunchSplashSkipKey() { return HasKey(FirstLaunchSplashKey); }

}  // namespace game::PlayerPrefsManager
