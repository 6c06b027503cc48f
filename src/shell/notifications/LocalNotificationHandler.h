#pragma once
// Keeps one reminder scheduled: every start clears the app's notifications and schedules a
// fresh one drawn from the pool, and reports when the app was opened from one.
#include <cstdint>
#include <string>
#include <vector>

#include "common/SingletonBehaviour.h"
#include "engine/core/routine.h"

namespace game {

// One candidate reminder.
struct NotificationData {
  bool useCustomID = false;
  int32_t customID = 0;
  bool useLocalizedNotification = false;
  std::string defaultTitle;
  std::string localizedTitleKey;
  std::string defaultBody;
  std::string localizedBodyKey;
  int32_t scheduleTimeInMinutes = 0;
  bool useCustomIcon = false;
  std::string customSmallIconID;
  std::string customLargeIconID;
  bool hideNotificationOnClick = true;
};

class LocalNotificationHandler : public Orbly::GameUtils::SingletonBehaviour<LocalNotificationHandler> {
 public:
  static constexpr const char* DefaultChannelId = "default_id";
  static constexpr const char* DefaultChannelName = "Default Channel";
  static constexpr const char* DefaultSmallIcon = "sm_icon_0";
  static constexpr const char* DefaultLargeIcon = "lg_icon_0";

  std::vector<NotificationData> notificationDataPool;

  // Schedules one notification; its id (the explicit one when the record asks for it). Fails
  // (and schedules nothing) when the texts cannot be looked up.
  static engine::Task<int> CreateNewNotification(NotificationData notificationData);
  static engine::Task<> SetTexts(NotificationData notificationData);
  engine::Routine RequestNotificationPermission();

  static const std::string& title() { return _title; }
  static const std::string& text() { return _text; }

 protected:
  void Start() override;

 private:
  engine::Routine StartUp();
  static inline std::string _title, _text;
};

}  // namespace game
