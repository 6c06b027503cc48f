// Local notifications: permission, channels, schedule, firing by the wall clock, cancelling,
// the notification that opened the app. Recording only (desktop display is off here).
#include <gmock/gmock.h>

#include "sdk_fixture.h"

using namespace engine;
using sdktest::SdkTest;

namespace {

// Two clocks are at work here. Permission answers take harness time, passed with h.Advance, while
// notifications fire by the wall clock, which is the "now" member and moves only when a test
// changes it.
class NotificationsTest : public SdkTest {
 protected:
  // A fixed moment, exactly 19700 days after the clock's epoch, so the results do not depend on
  // the day the tests run.
  sdk::WallClock::time_point now = sdk::WallClock::time_point(std::chrono::hours(24 * 19700));
  sdk::LocalNotifications* n = nullptr;
  void SetUp() override {
    Settings(R"({"notifications": {"desktop": false}})");
    // The clock reads the member at each call, so adding to "now" is enough to move time for the
    // service.
    sdk::SetClock([this] { return now; });
    n = &sdk::Local<sdk::LocalNotifications>();
    // Sending to a channel that was not registered drops the notification, so the tests need this
    // one in place first.
    n->RegisterChannel({"default_id", "Default Channel", sdk::Importance::Default, "Channel for General notifications"});
  }
  sdk::Notification Make(std::string title, std::chrono::minutes in) {
    sdk::Notification x;
    x.title = std::move(title);
    x.text = "text";
    x.smallIcon = "sm_icon_0";
    x.largeIcon = "lg_icon_0";
    // Counted from "now" at the moment the notification is made, not when it is sent.
    x.fireTime = now + in;
    x.style = sdk::NotificationStyle::BigText;
    return x;
  }
};

// The same request object goes from pending to answered: still pending after 0.3 seconds, settled
// after 0.6.
TEST_F(NotificationsTest, ThePermissionIsPendingThenAnswered) {
  for (auto answer : {sdk::PermissionStatus::Allowed, sdk::PermissionStatus::Denied}) {
    n->config().permission = answer;
    auto request = n->RequestPermission();
    EXPECT_EQ(request->Status(), sdk::PermissionStatus::RequestPending);
    h.Advance(0.3);
    EXPECT_EQ(request->Status(), sdk::PermissionStatus::RequestPending);
    h.Advance(0.3);
    EXPECT_EQ(request->Status(), answer);
  }
  n->config().permission = sdk::PermissionStatus::RequestPending;
  auto undecided = n->RequestPermission();
  h.Advance(5);
  EXPECT_EQ(undecided->Status(), sdk::PermissionStatus::RequestPending) << "scripted: the user never answers";
}

// One notification is due in a minute and the other in a day. The first step shows that nothing
// fires early; two minutes later only the first has moved from the scheduled list to the displayed
// one.
TEST_F(NotificationsTest, ScheduledNotificationsFireWhenTheirTimeComes) {
  int a = n->SendNotification(Make("soon", std::chrono::minutes(1)), "default_id");
  int b = n->SendNotification(Make("tomorrow", std::chrono::minutes(1440)), "default_id");
  EXPECT_NE(a, b);
  EXPECT_EQ(n->scheduled().size(), 2u);
  h.Step();
  EXPECT_TRUE(n->displayed().empty());

  now += std::chrono::minutes(2);
  h.Step();
  ASSERT_EQ(n->displayed().size(), 1u);
  EXPECT_EQ(n->displayed()[0].id, a);
  EXPECT_EQ(n->displayed()[0].notification.style, sdk::NotificationStyle::BigText);
  EXPECT_TRUE(h.LogContains("Notification " + std::to_string(a) + " shown: soon - text"));
  ASSERT_EQ(n->scheduled().size(), 1u);
  EXPECT_EQ(n->scheduled()[0].id, b);

  n->CancelAllScheduledNotifications();
  n->CancelAllDisplayedNotifications();
  // Brings the total to 2002 minutes, past the 1440 of the second notification, so it would have
  // appeared now if the cancelling had missed it.
  now += std::chrono::minutes(2000);
  h.Step();
  EXPECT_TRUE(n->scheduled().empty());
  EXPECT_TRUE(n->displayed().empty());
}

// Both notifications use id 7, and the later one takes the place of the earlier: one entry
// remains, titled "second".
TEST_F(NotificationsTest, AnExplicitIdReplacesTheOneScheduledAndAnUnknownChannelDrops) {
  n->SendNotificationWithExplicitId(Make("first", std::chrono::minutes(5)), "default_id", 7);
  n->SendNotificationWithExplicitId(Make("second", std::chrono::minutes(5)), "default_id", 7);
  ASSERT_EQ(n->scheduled().size(), 1u);
  EXPECT_EQ(n->scheduled()[0].notification.title, "second");
  EXPECT_NE(n->SendNotification(Make("auto", std::chrono::minutes(5)), "default_id"), 7) << "assigned ids avoid taken ones";

  n->SendNotification(Make("lost", std::chrono::minutes(5)), "other_channel");
  // Still the two from before, "second" and "auto": the one for the unknown channel was not
  // queued, and the log says why.
  EXPECT_EQ(n->scheduled().size(), 2u);
  EXPECT_TRUE(h.LogContains("unregistered channel \"other_channel\""));
}

// Without the setting there is no opening notification. Once an id is given, the service is asked
// for again through sdk::Notifications() and reports that id.
TEST_F(NotificationsTest, TheOpeningNotificationComesFromTheSettings) {
  EXPECT_FALSE(n->GetLastNotificationIntent());
  Settings(R"({"notifications": {"openedFromId": 7, "desktop": false}})");
  auto intent = sdk::Notifications().GetLastNotificationIntent();
  ASSERT_TRUE(intent);
  EXPECT_EQ(intent->id, 7);
}

}  // namespace
