#pragma once
// The store's in-app review and in-app update flows. On a desktop there is no store: the
// local stand-ins log each step and answer with the result codes from their settings.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/common.h"

namespace engine::sdk {

enum class ReviewErrorCode { NoError, ErrorRequestingFlow, ErrorLaunchingFlow, PlayStoreNotFound };
std::string_view ToString(ReviewErrorCode c);
bool Parse(std::string_view text, ReviewErrorCode& out);

// A granted in-app review flow.
struct ReviewInfo {
  int id = 0;
};

// The in-app review SDK.
class IInAppReview {
 public:
  virtual ~IInAppReview() = default;
  // Review information on success, with NoError.
  virtual void RequestReviewFlow(std::function<void(const std::optional<ReviewInfo>&, ReviewErrorCode)> done) = 0;
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) = 0;
};

enum class AppUpdateErrorCode {
  NoError,
  NoErrorPartiallyAllowed,
  ErrorUnknown,
  ErrorApiNotAvailable,
  ErrorInvalidRequest,
  ErrorInstallUnavailable,
  ErrorInstallNotAllowed,
  ErrorDownloadNotPresent,
  ErrorInstallInProgress,
  ErrorInternalError,
  ErrorUserCanceled,
  ErrorUpdateFailed,
  ErrorPlayStoreNotFound,
  ErrorAppNotOwned
};
enum class UpdateAvailability { Unknown, UpdateNotAvailable, UpdateAvailable, DeveloperTriggeredUpdateInProgress };
enum class AppUpdateType { Immediate, Flexible };
std::string_view ToString(AppUpdateErrorCode c);
std::string_view ToString(UpdateAvailability a);
bool Parse(std::string_view text, AppUpdateErrorCode& out);
bool Parse(std::string_view text, UpdateAvailability& out);

// Whether an update of the app is available.
struct AppUpdateInfo {
  UpdateAvailability availability = UpdateAvailability::Unknown;
  int availableVersionCode = 0;
  bool immediateAllowed = false;
  bool flexibleAllowed = false;
};

// The in-app update SDK.
class IInAppUpdate {
 public:
  virtual ~IInAppUpdate() = default;
  virtual void GetAppUpdateInfo(std::function<void(const AppUpdateInfo&, AppUpdateErrorCode)> done) = 0;
  // `done` runs when the flow ended without the app restarting.
  virtual void StartUpdate(const AppUpdateInfo& info, AppUpdateType type, std::function<void(AppUpdateErrorCode)> done) = 0;
};

// The failures and delay of the local review flow.
struct ReviewSettings {
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
  double latency = 0.3;
  CallbackThread thread = CallbackThread::Main;
};

// Answers review requests from its settings.
class LocalInAppReview : public IInAppReview, public LocalBase {
 public:
  using Interface = IInAppReview;
  using Settings = ReviewSettings;
  explicit LocalInAppReview(ReviewSettings s = {}) : s_(s) {}
  void RequestReviewFlow(std::function<void(const std::optional<ReviewInfo>&, ReviewErrorCode)> done) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override;
  ReviewSettings& config() { return s_; }
  int launches() const { return launches_; }

 private:
  ReviewSettings s_;
  int nextId_ = 1;
  int launches_ = 0;
};

// The update the local stand-in reports and how its flow ends.
struct AppUpdateSettings {
  AppUpdateErrorCode infoError = AppUpdateErrorCode::NoError;
  UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
  int availableVersionCode = 0;
  // How an update flow ends on a desktop, where the app cannot replace itself.
  AppUpdateErrorCode updateResult = AppUpdateErrorCode::ErrorUpdateFailed;
  double latency = 0.3;
  CallbackThread thread = CallbackThread::Main;
};

// Answers update checks from its settings.
class LocalInAppUpdate : public IInAppUpdate, public LocalBase {
 public:
  using Interface = IInAppUpdate;
  using Settings = AppUpdateSettings;
  explicit LocalInAppUpdate(AppUpdateSettings s = {}) : s_(s) {}
  void GetAppUpdateInfo(std::function<void(const AppUpdateInfo&, AppUpdateErrorCode)> done) override;
  void StartUpdate(const AppUpdateInfo& info, AppUpdateType type, std::function<void(AppUpdateErrorCode)> done) override;
  AppUpdateSettings& config() { return s_; }

 private:
  AppUpdateSettings s_;
};

}  // namespace engine::sdk
