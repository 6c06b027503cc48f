// How answers reach the app: latency in engine time, the main-thread queue or a worker thread,
// the registry and its lifetime.
#include <gmock/gmock.h>

#include "sdk_fixture.h"

using namespace engine;
using sdktest::Seen;
using sdktest::SdkTest;

namespace {

TEST_F(SdkTest, AnswersComeAfterTheLatencyThroughTheMainThreadQueue) {
  sdk::Local<sdk::LocalAnalytics>().config().latency = 0.5;
  Seen seen;
  // Starts with a status other than the expected one, so that only the callback can make the last
  // check pass.
  sdk::DependencyStatus got = sdk::DependencyStatus::UnavailableOther;
  sdk::Analytics().CheckAndFixDependencies([&](sdk::DependencyStatus s) {
    seen.Hit();
    got = s;
  });
  EXPECT_EQ(seen.calls, 0) << "never inside the call";
  // At 0.4 the answer isn't due yet; the next step reaches 0.6 and passes the latency of 0.5.
  h.Advance(0.4);
  EXPECT_EQ(seen.calls, 0);
  h.Advance(0.2);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.onMain);
  EXPECT_EQ(got, sdk::DependencyStatus::Available);
}

TEST_F(SdkTest, ZeroLatencyStillWaitsForTheNextFrame) {
  // Even without latency the answer must not run inside the call, so callers can rely on their own
  // code after it running first.
  sdk::Local<sdk::LocalAnalytics>().config().latency = 0;
  Seen seen;
  sdk::Analytics().CheckAndFixDependencies([&](sdk::DependencyStatus) { seen.Hit(); });
  EXPECT_EQ(seen.calls, 0);
  h.Step();
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.onMain);
}

TEST_F(SdkTest, AnswersDueTogetherArriveInTheOrderOfTheirDueTimes) {
  auto& consent = sdk::Local<sdk::LocalConsent>();
  std::vector<std::string> order;
  // The latency in force at the time of the call belongs to that request; later changes don't move
  // it. The requests fall due at 0.3, 0.1 and 0.1, so the first one made is answered last, and the
  // two with equal times keep the order of their calls.
  consent.config().latency = 0.3;
  consent.RequestConsentInfoUpdate({}, [&](const auto&) { order.push_back("slow"); });
  consent.config().latency = 0.1;
  consent.RequestConsentInfoUpdate({}, [&](const auto&) { order.push_back("fast"); });
  consent.config().latency = 0.1;
  consent.RequestConsentInfoUpdate({}, [&](const auto&) { order.push_back("fast2"); });
  h.Advance(1.0);
  EXPECT_THAT(order, ::testing::ElementsAre("fast", "fast2", "slow"));
}

// A real SDK finishes on its own thread; the app must hand the result to the main thread.
TEST_F(SdkTest, WorkerThreadAnswersMakeTheAppRepost) {
  auto& a = sdk::Local<sdk::LocalAnalytics>();
  a.config().latency = 0.1;
  a.config().thread = sdk::CallbackThread::Worker;
  std::atomic<bool> calledOnWorker{false};
  Seen reposted;
  a.CheckAndFixDependencies([&](sdk::DependencyStatus) {
    calledOnWorker = !MainThread::IsMainThread();
    // The callback runs on the worker, so it only queues the work; the step below then runs it on
    // the main thread.
    MainThread::Post([&] { reposted.Hit(); });
  });
  h.Advance(0.2);
  // Makes sure that the post has been queued before the frame that should run it.
  sdk::WaitForWorkerCallbacks();
  EXPECT_TRUE(calledOnWorker);
  h.Step();
  EXPECT_EQ(reposted.calls, 1);
  EXPECT_TRUE(reposted.onMain);
}

TEST_F(SdkTest, ResetDropsPendingAnswersAndMakesFreshStandIns) {
  sdk::Local<sdk::LocalAnalytics>().config().latency = 0.5;
  Seen seen;
  sdk::Analytics().CheckAndFixDependencies([&](sdk::DependencyStatus) { seen.Hit(); });
  // The request is still waiting for its latency here. Its callback refers to local variables of
  // the caller, so running it after a reset could touch things that are gone.
  sdk::Reset();
  h.Advance(1.0);
  EXPECT_EQ(seen.calls, 0);
  EXPECT_DOUBLE_EQ(sdk::Local<sdk::LocalAnalytics>().config().latency, 0.1) << "defaults again";
}

class ScriptedReview : public sdk::IInAppReview {
 public:
  void RequestReviewFlow(std::function<void(const std::optional<sdk::ReviewInfo>&, sdk::ReviewErrorCode)> done) override {
    ++requests;
    done(std::nullopt, sdk::ReviewErrorCode::PlayStoreNotFound);
  }
  void LaunchReviewFlow(const sdk::ReviewInfo&, std::function<void(sdk::ReviewErrorCode)>) override {}
  int requests = 0;
};

TEST_F(SdkTest, InstalledImplementationsReplaceTheStandIn) {
  auto scripted = std::make_unique<ScriptedReview>();
  // Taken before the move, since ownership passes to the registry. It may be used only while that
  // implementation is installed.
  ScriptedReview* raw = scripted.get();
  sdk::Install(std::move(scripted));
  sdk::ReviewErrorCode code = sdk::ReviewErrorCode::NoError;
  sdk::InAppReview().RequestReviewFlow([&](const auto&, sdk::ReviewErrorCode c) { code = c; });
  EXPECT_EQ(raw->requests, 1);
  EXPECT_EQ(code, sdk::ReviewErrorCode::PlayStoreNotFound);
  EXPECT_THROW(sdk::Local<sdk::LocalInAppReview>(), std::logic_error);
  sdk::Install(std::unique_ptr<sdk::IInAppReview>());
  EXPECT_NO_THROW(sdk::Local<sdk::LocalInAppReview>()) << "an empty slot gets the stand-in again";
}

// The inner scope ends the first harness before the second one starts, so a setting that survived
// would have to come from state outside the harness.
TEST(SdkRegistry, EveryEngineStartsWithItsOwnStandIns) {
  {
    test::Harness h;
    sdk::Local<sdk::LocalConsent>().config().formRequired = true;
  }
  test::Harness h;
  EXPECT_FALSE(sdk::Local<sdk::LocalConsent>().config().formRequired);
}

TEST_F(SdkTest, TheWallClockCanBeScripted) {
  // The extra 250 milliseconds show that the formatted time keeps its fraction.
  auto t = sdk::WallClock::time_point(std::chrono::seconds(1700000000)) + std::chrono::milliseconds(250);
  sdk::SetClock([t] { return t; });
  EXPECT_EQ(sdk::Now(), t);
  EXPECT_EQ(sdk::FormatUtcTime(t), "2023-11-14T22:13:20.250Z");
  // An empty function brings the real clock back, whose time is well past the scripted instant of
  // 2023.
  sdk::SetClock({});
  EXPECT_NE(sdk::Now(), t);
}

}  // namespace
