/*
 * Requests a review flow from the platform SDK and launches it from the reply, so the two steps
 * run in order, each answered through a main-thread callback.
 */
#include "services/rate_us/NativeRateUsHandler.h"

#include "services/core/Log.h"
#include "services/core/MainThreadCallback.h"
#include "engine/sdk/sdk.h"

namespace game::Mavo::RateUs::NativeRateUsHandler {

namespace sdk = engine::sdk;

void ShowNativeRateUs() {
  sdk::InAppReview().RequestReviewFlow(OnMainThread<const std::optional<sdk::ReviewInfo>&, sdk::ReviewErrorCode>(
      [](const std::optional<sdk::ReviewInfo>& info, sdk::ReviewErrorCode error) {
        if (error != sdk::ReviewErrorCode::NoError) {
          Log::ToConsole(std::string(sdk::ToString(error)), true);
          return;
        }
        // NoError alone does not prove that a ReviewInfo came back, and dereferencing an empty
        // optional is undefined, so the chain ends here.
        if (!info) return;
        sdk::InAppReview().LaunchReviewFlow(*info, OnMainThread<sdk::ReviewErrorCode>([](sdk::ReviewErrorCode e) {
          if (e != sdk::ReviewErrorCode::NoError) Log::ToConsole(std::string(sdk::ToString(e)), true);
        }));
      }));
}

}  // namespace game::Mavo::RateUs::NativeRateUsHandler
