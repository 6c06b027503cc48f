// In-app review and update answer with the codes of their settings.
#include "sdk_fixture.h"

using namespace engine;
using sdktest::SdkTest;

namespace {

// Walks the two-step flow through success, a failed request and a failed launch. Both codes are
// set anew in every round, so nothing carries over from the round before.
TEST_F(SdkTest, ReviewFlowsAnswerTheirScriptedCodes) {
  struct Case {
    sdk::ReviewErrorCode request, launch;
  } cases[] = {{sdk::ReviewErrorCode::NoError, sdk::ReviewErrorCode::NoError},
               {sdk::ReviewErrorCode::ErrorRequestingFlow, sdk::ReviewErrorCode::NoError},
               {sdk::ReviewErrorCode::NoError, sdk::ReviewErrorCode::ErrorLaunchingFlow}};
  for (auto& c : cases) {
    auto& review = sdk::Local<sdk::LocalInAppReview>();
    review.config().requestError = c.request;
    review.config().launchError = c.launch;
    std::optional<sdk::ReviewInfo> info;
    // Empty optionals tell "the callback never ran" from "it ran and answered NoError".
    std::optional<sdk::ReviewErrorCode> requested, launched;
    review.RequestReviewFlow([&](const std::optional<sdk::ReviewInfo>& i, sdk::ReviewErrorCode e) {
      info = i;
      requested = e;
    });
    h.Advance(0.4);
    ASSERT_EQ(requested, c.request);
    EXPECT_EQ(info.has_value(), c.request == sdk::ReviewErrorCode::NoError);
    // The launch needs the info object from the request. In the second case the request fails and
    // delivers none, so that round ends here.
    if (!info) continue;
    review.LaunchReviewFlow(*info, [&](sdk::ReviewErrorCode e) { launched = e; });
    h.Advance(0.4);
    EXPECT_EQ(launched, c.launch);
  }
  EXPECT_TRUE(h.LogContains("In-app review: flow requested"));
}

TEST_F(SdkTest, UpdateInformationAndTheImmediateFlow) {
  std::optional<sdk::AppUpdateInfo> info;
  std::optional<sdk::AppUpdateErrorCode> code;
  sdk::InAppUpdate().GetAppUpdateInfo([&](const sdk::AppUpdateInfo& i, sdk::AppUpdateErrorCode c) {
    info = i;
    code = c;
  });
  // With default settings the query succeeds and reports that there is no update: having nothing
  // to offer is not an error.
  h.Advance(0.4);
  ASSERT_TRUE(info);
  EXPECT_EQ(code, sdk::AppUpdateErrorCode::NoError);
  EXPECT_EQ(sdk::ToString(info->availability), "UpdateNotAvailable");

  Settings(R"({"appUpdate": {"availability": "UpdateAvailable", "availableVersionCode": 42,
                             "updateResult": "ErrorUserCanceled"}})");
  sdk::InAppUpdate().GetAppUpdateInfo([&](const sdk::AppUpdateInfo& i, sdk::AppUpdateErrorCode) { info = i; });
  h.Advance(0.4);
  EXPECT_EQ(info->availableVersionCode, 42);
  EXPECT_TRUE(info->immediateAllowed);
  std::optional<sdk::AppUpdateErrorCode> ended;
  sdk::InAppUpdate().StartUpdate(*info, sdk::AppUpdateType::Immediate, [&](sdk::AppUpdateErrorCode c) { ended = c; });
  h.Advance(0.4);
  EXPECT_EQ(ended, sdk::AppUpdateErrorCode::ErrorUserCanceled);

  // A default-constructed info offers no update, so the request is refused before the scripted
  // result counts: the setting still says ErrorUserCanceled, but ErrorInvalidRequest arrives.
  sdk::InAppUpdate().StartUpdate(sdk::AppUpdateInfo{}, sdk::AppUpdateType::Immediate, [&](sdk::AppUpdateErrorCode c) { ended = c; });
  h.Advance(0.4);
  EXPECT_EQ(ended, sdk::AppUpdateErrorCode::ErrorInvalidRequest) << "no update on offer";

  // When the query itself fails, the callback still gets an info object, with its availability
  // Unknown, so the caller has to look at the code first.
  Settings(R"({"appUpdate": {"infoError": "ErrorApiNotAvailable"}})");
  sdk::InAppUpdate().GetAppUpdateInfo([&](const sdk::AppUpdateInfo& i, sdk::AppUpdateErrorCode c) {
    info = i;
    code = c;
  });
  h.Advance(0.4);
  EXPECT_EQ(sdk::ToString(*code), "ErrorApiNotAvailable");
  EXPECT_EQ(info->availability, sdk::UpdateAvailability::Unknown);
}

}  // namespace
