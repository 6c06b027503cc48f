/*
 * Replaces the scheduled reminders with one fresh reminder at each start. StartUp registers the
 * channel, starts the permission request, logs a click if a notification opened the app, clears
 * what is scheduled or displayed, and then sends one random entry of the pool. The texts are
 * looked up asynchronously and pass through the _title and _text members into the notification.
 */
#include "shell/notifications/LocalNotificationHandler.h"

#include <chrono>
#include <exception>

#include "services/localization/LocalizationManager.h"
#include "common/CollectionsExtension.h"
#include "services/core/Log.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/core/log.h"
#include "engine/sdk/sdk.h"

namespace game {

namespace Localization = MavoPlugin::Modules::Localization::LocalizationManager;

void LocalNotificationHandler::Start() { StartCoroutine(StartUp()); }

engine::Routine LocalNotificationHandler::StartUp() {
  auto& service = engine::sdk::Notifications();
  service.RegisterChannel({DefaultChannelId, DefaultChannelName, engine::sdk::Importance::Default,
                           "Channel for General notifications"});
  // Runs beside this routine, so the reminder is prepared without waiting for the user's answer.
  StartCoroutine(RequestNotificationPermission());

  if (auto intent = engine::sdk::Notifications().GetLastNotificationIntent()) {
    Log::ToConsole("App is opened from notification.");
    AnalyticsHandler::LogEvent("notification_clicked", {{"notification_id", intent->id}});
  }
  // Cancelling comes before the new reminder is created; the other way round it would remove that
  // one too, and without it reminders would pile up from start to start.
  engine::sdk::Notifications().CancelAllScheduledNotifications();
  engine::sdk::Notifications().CancelAllDisplayedNotifications();

  // A random pick needs at least one element. The old reminders are already cancelled at this
  // point, so an empty pool leaves none scheduled.
  if (notificationDataPool.empty()) {
    engine::log::Error("LocalNotificationHandler: the notification pool is empty; no reminder is scheduled");
    co_return;
  }
  try {
    co_await CreateNewNotification(Orbly::GameUtils::CollectionsExtension::GetRandomElement(notificationDataPool));
  } catch (const engine::TaskCanceled&) {
    // Cancellation is passed on, so it is not logged as a failed look-up.
    throw;
  } catch (const std::exception& e) {
    engine::log::Error(std::string("No reminder scheduled: the texts could not be looked up (") + e.what() + ")");
  }
}

engine::Routine LocalNotificationHandler::RequestNotificationPermission() {
  auto request = engine::sdk::Notifications().RequestPermission();
  // The request is captured by value, so the condition keeps its own handle to it across the
  // frames it waits.
  co_await engine::WaitWhile([request] { return request->Status() == engine::sdk::PermissionStatus::RequestPending; });
  Log::ToConsole("Notification Permission Status: " + std::string(engine::sdk::ToString(request->Status())));
}

engine::Task<> LocalNotificationHandler::SetTexts(NotificationData notificationData) {
  _title = co_await Localization::GetLocalizedText(notificationData.localizedTitleKey, notificationData.defaultTitle);
  _text = co_await Localization::GetLocalizedText(notificationData.localizedBodyKey, notificationData.defaultBody);
}

engine::Task<int> LocalNotificationHandler::CreateNewNotification(NotificationData notificationData) {
  // Must finish first: it fills the two members read just below, and a second call running at the
  // same time would write to the same ones.
  co_await SetTexts(notificationData);
  engine::sdk::Notification n;
  n.title = _title;
  n.text = _text;
  n.smallIcon = DefaultSmallIcon;
  // The delay counts from the end of the text look-up, not from the app's start; 1440 minutes
  // means a day from that moment.
  n.fireTime = engine::sdk::Now() + std::chrono::minutes(notificationData.scheduleTimeInMinutes);
  n.largeIcon = notificationData.useCustomIcon ? notificationData.customLargeIconID : DefaultLargeIcon;
  n.style = engine::sdk::NotificationStyle::BigText;
  n.autoCancel = notificationData.hideNotificationOnClick;
  // Asked again: the service may have been replaced while the texts were looked up.
  auto& service = engine::sdk::Notifications();
  // A fixed id is chosen by the data and returned unchanged; otherwise the service's own id is
  // returned.
  if (notificationData.useCustomID) {
    service.SendNotificationWithExplicitId(n, DefaultChannelId, notificationData.customID);
    co_return notificationData.customID;
  }
  co_return service.SendNotification(n, DefaultChannelId);
}

}  // namespace game
