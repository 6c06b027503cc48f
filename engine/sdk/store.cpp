/*
 * Answers review and update requests from configured settings, without contacting a store. Each
 * request chooses its result code as it is called, logs it and passes a lambda to Answer with the
 * configured latency and thread. The lambda owns the callback and copies of the results, so
 * changing the settings through config() affects later requests but not an answer already pending.
 * An update starts from the information the caller passes in, normally that of an earlier check.
 * The name tables turn the codes into text for the log and back again.
 */
#include "engine/sdk/store.h"

#include <array>

#include "engine/core/log.h"

namespace engine::sdk {

namespace {
// Indexed by enumerator value, so the order must match ReviewErrorCode; an enumerator inserted in
// the middle of one list alone shifts the names after it.
constexpr std::array<std::string_view, 4> kReviewNames{"NoError", "ErrorRequestingFlow", "ErrorLaunchingFlow",
                                                       "PlayStoreNotFound"};
// The fixed size must grow with the enum, because ToString indexes by value and would read past
// the end for a fifteenth code.
constexpr std::array<std::string_view, 14> kUpdateErrorNames{
    "NoError",          "NoErrorPartiallyAllowed", "ErrorUnknown",          "ErrorApiNotAvailable",
    "ErrorInvalidRequest", "ErrorInstallUnavailable", "ErrorInstallNotAllowed", "ErrorDownloadNotPresent",
    "ErrorInstallInProgress", "ErrorInternalError", "ErrorUserCanceled",     "ErrorUpdateFailed",
    "ErrorPlayStoreNotFound", "ErrorAppNotOwned"};
constexpr std::array<std::string_view, 4> kAvailabilityNames{"Unknown", "UpdateNotAvailable", "UpdateAvailable",
                                                             "DeveloperTriggeredUpdateInProgress"};

// The match is exact and case-sensitive, and the index found becomes the enumerator:
// "UpdateAvailable" sits at index 2, which is UpdateAvailability::UpdateAvailable. On failure
// `out` is left untouched, so a default placed there beforehand survives.
template <class E, size_t N>
bool ParseName(const std::array<std::string_view, N>& names, std::string_view text, E& out) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}
}  // namespace

std::string_view ToString(ReviewErrorCode c) { return kReviewNames[static_cast<size_t>(c)]; }
std::string_view ToString(AppUpdateErrorCode c) { return kUpdateErrorNames[static_cast<size_t>(c)]; }
std::string_view ToString(UpdateAvailability a) { return kAvailabilityNames[static_cast<size_t>(a)]; }
bool Parse(std::string_view text, ReviewErrorCode& out) { return ParseName(kReviewNames, text, out); }
bool Parse(std::string_view text, AppUpdateErrorCode& out) { return ParseName(kUpdateErrorNames, text, out); }
bool Parse(std::string_view text, UpdateAvailability& out) { return ParseName(kAvailabilityNames, text, out); }

void LocalInAppReview::RequestReviewFlow(std::function<void(const std::optional<ReviewInfo>&, ReviewErrorCode)> done) {
  ReviewErrorCode code = s_.requestError;
  std::optional<ReviewInfo> info;
  // Only a successful request uses up an id, starting from 1; a failing one passes an empty
  // optional with its code.
  if (code == ReviewErrorCode::NoError) info = ReviewInfo{nextId_++};
  log::Debug("In-app review: flow requested (local stand-in answers " + std::string(ToString(code)) + ")");
  Answer(s_.latency, s_.thread, {}, [done = std::move(done), info, code] {
    if (done) done(info, code);
  });
}

void LocalInAppReview::LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) {
  ReviewErrorCode code = s_.launchError;
  // Counted at the call, before the delayed answer arrives; a launch set to fail is not counted.
  if (code == ReviewErrorCode::NoError) ++launches_;
  log::Debug("In-app review: flow " + std::to_string(info.id) + " launched (no store here; answers " +
            std::string(ToString(code)) + ")");
  Answer(s_.latency, s_.thread, {}, [done = std::move(done), code] {
    if (done) done(code);
  });
}

void LocalInAppUpdate::GetAppUpdateInfo(std::function<void(const AppUpdateInfo&, AppUpdateErrorCode)> done) {
  AppUpdateInfo info;
  AppUpdateErrorCode code = s_.infoError;
  // On an error the info keeps its defaults (Unknown, version 0, neither type allowed), so passing
  // it to StartUpdate yields ErrorInvalidRequest.
  if (code == AppUpdateErrorCode::NoError) {
    info.availability = s_.availability;
    info.availableVersionCode = s_.availableVersionCode;
    info.immediateAllowed = info.flexibleAllowed = s_.availability == UpdateAvailability::UpdateAvailable;
  }
  log::Debug("In-app update: information requested (local stand-in answers " + std::string(ToString(code)) + ", " +
            std::string(ToString(info.availability)) + ")");
  Answer(s_.latency, s_.thread, {}, [done = std::move(done), info, code] {
    if (done) done(info, code);
  });
}

void LocalInAppUpdate::StartUpdate(const AppUpdateInfo& info, AppUpdateType type, std::function<void(AppUpdateErrorCode)> done) {
  // Judged from the caller's info, not the current settings: UpdateNotAvailable gives
  // ErrorInvalidRequest whatever updateResult holds.
  bool allowed = info.availability == UpdateAvailability::UpdateAvailable &&
                 (type == AppUpdateType::Immediate ? info.immediateAllowed : info.flexibleAllowed);
  AppUpdateErrorCode code = allowed ? s_.updateResult : AppUpdateErrorCode::ErrorInvalidRequest;
  log::Debug("In-app update: update flow started (a desktop build cannot replace itself; answers " +
            std::string(ToString(code)) + ")");
  Answer(s_.latency, s_.thread, {}, [done = std::move(done), code] {
    if (done) done(code);
  });
}

}  // namespace engine::sdk
