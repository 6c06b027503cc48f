/*
 * Answers questions about the device's connection and country from values other services hold.
 */
#include "services/core/AppConstants.h"

#include "services/initializer/modules/InternetConnectivityInitializer.h"
#include "services/remote_config/RemoteConfigValues.h"
#include "engine/core/core.h"
#include "engine/sdk/sdk.h"

namespace game::AppConstants {

bool HasInternetConnection() {
  return ZizuVazUdivaz::Initializer::Modules::InternetConnectivityInitializer::HasInternet;
}

bool CountryIsRussia() {
  // The remote value decides first and must match exactly; otherwise the device region counts in
  // either case, "ru" or "RU".
  if (RemoteConfigValues::GetString("Country") == "russia") return true;
  return engine::ToUpper(engine::sdk::Device().Info().regionName) == "RU";
}

}  // namespace game::AppConstants
