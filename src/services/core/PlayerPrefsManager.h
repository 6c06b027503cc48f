#pragma once
// The first-launch markers: saved string entries whose value is their own key.
#include <string>

namespace game::PlayerPrefsManager {

inline const std::string FirstLaunchKey = "FIRST_LAUNCH";
inline const std::string FirstLaunchSplashKey = "FIRST_LAUNCH_SPLASH";

// Written once the home scene has been reached.
void SetFirstLaunchKey();
bool HasFirstLaunchKey();
// Written once the splash has been seen up to its skip-button step.
void SetFirstLaunchSplashSkipKey();
bool HasFirstLaunchSplashSkipKey();
// Stores `key` with itself as value (written at the end of the frame).
void SetKey(const std::string& key);
bool HasKey(const std::string& key);

}  // namespace game::PlayerPrefsManager
