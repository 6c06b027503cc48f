#pragma once
// Local notifications: channels, the permission request, scheduling and cancelling, and the
// notification that opened the app. The local stand-in keeps the schedule in memory; a
// notification whose time has come is shown on the desktop through libnotify when a session
// bus and a display exist (and the settings allow it), else only recorded and logged.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/common.h"

namespace engine::sdk {

enum class Importance { Low, Default, High };
// A channel notifications are posted on.
struct NotificationChannel {
  std::string id;
  std::string name;
  Importance importance = Importance::Default;
  std::string description;
};

enum class NotificationStyle { Plain, BigText };
// What a notification shows and when.
struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  WallClock::time_point fireTime{};  // local clock
  NotificationStyle style = NotificationStyle::Plain;
  bool autoCancel = true;  // removed when tapped
};

enum class PermissionStatus { RequestPending, Allowed, Denied, NotificationsBlockedForApp };
std::string_view ToString(PermissionStatus s);
bool Parse(std::string_view text, PermissionStatus& out);

// Polled by the app (once per frame) while its status is RequestPending.
class PermissionRequest {
 public:
  PermissionRequest() = default;
  PermissionStatus Status() const { return status_; }
  void set_Status(PermissionStatus s) { status_ = s; }

 private:
  PermissionStatus status_ = PermissionStatus::RequestPending;
};

// The notification that opened the app.
struct NotificationIntent {
  int id = 0;
  std::string channel;
  Notification notification;
};

// The local-notifications SDK.
class INotifications {
 public:
  virtual ~INotifications() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual std::shared_ptr<const PermissionRequest> RequestPermission() = 0;
  // Returns the id the service assigned.
  virtual int SendNotification(const Notification& n, std::string_view channelId) = 0;
  // Replaces a scheduled notification with the same id.
  virtual void SendNotificationWithExplicitId(const Notification& n, std::string_view channelId, int id) = 0;
  virtual void CancelAllScheduledNotifications() = 0;
  virtual void CancelAllDisplayedNotifications() = 0;
  // The notification the user tapped to open the app, if any.
  virtual std::optional<NotificationIntent> GetLastNotificationIntent() const = 0;
};

// The permission answer of the local notifications.
struct NotificationsSettings {
  PermissionStatus permission = PermissionStatus::Allowed;  // RequestPending: never answered
  double permissionLatency = 0.5;
  std::optional<int> openedFromId;  // the app was opened from this notification
  bool desktop = true;              // show due notifications on the desktop when possible
};

// Keeps the schedule in memory and shows due notifications on the desktop.
class LocalNotifications : public INotifications, public LocalBase {
 public:
  using Interface = INotifications;
  using Settings = NotificationsSettings;
  explicit LocalNotifications(NotificationsSettings s = {});

  void RegisterChannel(const NotificationChannel& channel) override;
  std::shared_ptr<const PermissionRequest> RequestPermission() override;
  int SendNotification(const Notification& n, std::string_view channelId) override;
  void SendNotificationWithExplicitId(const Notification& n, std::string_view channelId, int id) override;
  void CancelAllScheduledNotifications() override;
  void CancelAllDisplayedNotifications() override;
  std::optional<NotificationIntent> GetLastNotificationIntent() const override;

  NotificationsSettings& config() { return s_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  // Waiting to fire, in the order sent.
  const std::vector<NotificationIntent>& scheduled() const { return scheduled_; }
  // Fired and not cancelled.
  const std::vector<NotificationIntent>& displayed() const { return displayed_; }

 private:
  void Schedule(const Notification& n, std::string_view channelId, int id);
  void FireDue();
  NotificationsSettings s_;
  std::vector<NotificationChannel> channels_;
  std::vector<NotificationIntent> scheduled_, displayed_;
  int nextId_ = 1;
};

}  // namespace engine::sdk
