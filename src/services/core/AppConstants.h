#pragma once
#include <string>

#include "engine/core/application.h"

namespace game::AppConstants {
// The build's one version ("6.5.5").
inline const std::string AppVersion = engine::Application::version();
inline const std::string VersionCode = "81";
// The online flag of the connectivity probe.
bool HasInternetConnection();
// The remote "Country" is exactly "russia", or the device region in upper case is "RU".
bool CountryIsRussia();
}  // namespace game::AppConstants
