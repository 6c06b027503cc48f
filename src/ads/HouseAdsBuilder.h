#pragma once
// Builds the house-ad manager with its banner and full-screen panel from the packaged list
// "HouseAds" (promoted apps: name, art key of the icon, line of text, store link).
#include <string_view>

namespace game {
class CustomAdManager;
// The banner's height in canvas units at the 1280x720 layout: scenes that show a banner keep
// their top strip free of touch targets.
inline constexpr float kHouseBannerHeight = 72.0f;
CustomAdManager* BuildHouseAds();
// Reads the list into the manager; bad text leaves it empty with one log line.
void LoadHouseAds(CustomAdManager& manager, std::string_view jsonText);
}  // namespace game
