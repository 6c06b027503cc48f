/*
 * Checks how the app's reminders are scheduled at start-up, through the local notification service
 * and a clock that the test moves by hand. A test sets up the service, starts a handler with a
 * pool of records, and then reads what the service holds as scheduled or displayed, what was
 * logged and which click events were queued. Starting a second handler in the same test plays the
 * next launch of the app, which must replace the earlier schedule and not add to it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "services/analytics/AnalyticsHandler.h"
#include "shell/notifications/LocalNotificationHandler.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::LocalNotificationHandler;
using game::NotificationData;

namespace {

// A fixed moment, 20000 days after the clock's epoch, so fire times can be compared for equality
// whatever the real date is.
const auto kStart = sdk::WallClock::time_point{} + std::chrono::hours(24 * 20000);

class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    // The event queue is static, so clicks queued by an earlier test would otherwise be counted
    // here.
    game::AnalyticsHandler::EventQueue().clear();
    // The clock reads the member at each call, so assigning to now is enough to move the service's
    // time.
    sdk::SetClock([this] { return now; });
  }
  sdk::LocalNotifications& Service() { return sdk::Local<sdk::LocalNotifications>(); }
  // A fresh handler, as the first scene builds one at every start of the app.
  LocalNotificationHandler* StartHandler(std::vector<NotificationData> pool) {
    auto* handler = GameObject::Create("LocalNotificationHandler")->AddComponent<LocalNotificationHandler>();
    // The pool is filled before any frame runs; the two steps then let the handler schedule, since
    // tests look at the service as soon as this returns.
    handler->notificationDataPool = std::move(pool);
    h.Step(2);
    return handler;
  }
  // The localization keys are meant to match nothing, so the default texts are what reaches the
  // notification.
  static NotificationData Record(std::string title, int minutes) {
    NotificationData d;
    d.defaultTitle = std::move(title);
    d.defaultBody = "body of " + d.defaultTitle;
    d.localizedTitleKey = "no_such_title_key";
    d.localizedBodyKey = "no_such_body_key";
    d.scheduleTimeInMinutes = minutes;
    return d;
  }
  std::vector<game::AnalyticsHandler::AnalyticsEvent> Clicks() {
    std::vector<game::AnalyticsHandler::AnalyticsEvent> out;
    for (auto& e : game::AnalyticsHandler::EventQueue())
      if (e.EventName == "notification_clicked") out.push_back(e);
    return out;
  }
  test::Harness h;
  sdk::WallClock::time_point now = kStart;
};

TEST_F(Notifications, OpenedFromANotificationReportsItsIdThenReplacesTheSchedule) {
  Service().config().openedFromId = 7;
  // Left over from the last run: shown and still waiting.
  Service().RegisterChannel({"default_id", "Default Channel"});
  sdk::Notification old;
  old.title = "old";
  // An hour ahead of the clock, so it is still pending when the handler starts; if it were not
  // cancelled, two entries would be scheduled below.
  old.fireTime = kStart + std::chrono::hours(1);
  Service().SendNotificationWithExplicitId(old, "default_id", 3);

  StartHandler({Record("Pizza time!", 1440)});

  auto clicks = Clicks();
  ASSERT_EQ(clicks.size(), 1u);
  ASSERT_EQ(clicks[0].Parameters.size(), 1u);
  EXPECT_EQ(clicks[0].Parameters[0].name, "notification_id");
  // std::get throws on another alternative, so this also pins the parameter's type to a 64-bit
  // integer.
  EXPECT_EQ(std::get<int64_t>(clicks[0].Parameters[0].value), 7);
  EXPECT_TRUE(h.LogContains("App is opened from notification."));

  ASSERT_EQ(Service().scheduled().size(), 1u);
  const auto& n = Service().scheduled()[0];
  EXPECT_EQ(n.channel, "default_id");
  EXPECT_EQ(n.notification.title, "Pizza time!");  // no localized text: the record's default
  EXPECT_EQ(n.notification.text, "body of Pizza time!");
  EXPECT_EQ(n.notification.smallIcon, "sm_icon_0");
  EXPECT_EQ(n.notification.largeIcon, "lg_icon_0");
  EXPECT_EQ(n.notification.style, sdk::NotificationStyle::BigText);
  EXPECT_TRUE(n.notification.autoCancel);
  EXPECT_EQ(n.notification.fireTime, kStart + std::chrono::minutes(1440));

  // The channel was registered above without a description. One channel that now has one shows
  // that registering the same id again updates it and adds no second.
  ASSERT_EQ(Service().channels().size(), 1u);
  EXPECT_EQ(Service().channels()[0].description, "Channel for General notifications");
}

TEST_F(Notifications, NotOpenedFromANotificationSendsNoClick) {
  StartHandler({Record("Cupcakes", 10)});
  EXPECT_TRUE(Clicks().empty());
  EXPECT_FALSE(h.LogContains("App is opened from notification."));
  EXPECT_EQ(Service().scheduled().size(), 1u);
}

TEST_F(Notifications, EveryStartReplacesThePendingReminderAndItFiresOnce) {
  NotificationData custom = Record("Soup", 1440);
  custom.useCustomID = true;
  custom.customID = 42;
  custom.useCustomIcon = true;
  custom.customLargeIconID = "lg_soup";
  custom.hideNotificationOnClick = false;
  auto* first = StartHandler({custom});
  Destroy(first->gameObject());
  // Gives the destroyed first handler a frame to go away before the next launch begins.
  h.Step();
  now += std::chrono::hours(3);  // the next start of the app, three hours later
  StartHandler({custom});

  ASSERT_EQ(Service().scheduled().size(), 1u);
  const auto& n = Service().scheduled()[0];
  EXPECT_EQ(n.id, 42);
  EXPECT_EQ(n.notification.largeIcon, "lg_soup");
  EXPECT_FALSE(n.notification.autoCancel);
  // Counted from the second start: 3 hours plus 1440 minutes is 27 hours after kStart, where the
  // first start had asked for 24.
  EXPECT_EQ(n.notification.fireTime, kStart + std::chrono::hours(3) + std::chrono::minutes(1440));

  // Reaching the fire time exactly is enough for the next step to deliver it.
  now = n.notification.fireTime;
  h.Step();
  EXPECT_TRUE(Service().scheduled().empty());
  ASSERT_EQ(Service().displayed().size(), 1u);
  // The clock stays at the due time, so a reminder that was not taken off the schedule would show
  // again in these steps.
  h.Step(5);
  EXPECT_EQ(Service().displayed().size(), 1u);
}

TEST_F(Notifications, ThePermissionAnswerIsLoggedAndADenialStillSchedules) {
  Service().config().permission = sdk::PermissionStatus::Denied;
  StartHandler({Record("Juice", 60)});
  EXPECT_FALSE(h.LogContains("Notification Permission Status"));  // still pending
  // Just past the configured latency, so the answer has arrived.
  h.Advance(Service().config().permissionLatency + 0.1);
  EXPECT_EQ(h.LogCount("Notification Permission Status: Denied"), 1);
  EXPECT_EQ(Service().scheduled().size(), 1u);
}

TEST_F(Notifications, CreateNewNotificationReturnsTheServiceIdOrTheExplicitOne) {
  auto* handler = StartHandler({Record("Bread", 5)});
  int assigned = -1, explicitId = -1;
  NotificationData custom = Record("Cake", 5);
  custom.useCustomID = true;
  custom.customID = 900;
  // The lambda captures nothing on purpose: captures live in the temporary lambda object, which is
  // gone once the coroutine suspends and this statement ends, while parameters are kept in the
  // coroutine's frame. The two references point to locals that outlive the steps below.
  handler->StartCoroutine([](int& a, int& e, NotificationData c) -> Routine {
    a = co_await LocalNotificationHandler::CreateNewNotification(Record("Tea", 5));
    e = co_await LocalNotificationHandler::CreateNewNotification(c);
  }(assigned, explicitId, custom));
  h.Step(3);
  EXPECT_EQ(explicitId, 900);
  ASSERT_GT(assigned, 0);
  EXPECT_NE(assigned, Service().scheduled()[0].id);  // a new id beside the start's reminder
  // The start's reminder, Tea and Cake: creating a notification adds to the schedule and clears
  // nothing.
  EXPECT_EQ(Service().scheduled().size(), 3u);
}

}  // namespace
