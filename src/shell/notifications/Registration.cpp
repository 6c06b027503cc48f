// The reminder handler sits in the first scene, so every start of the app schedules one.
#include "shell/AppServices.h"
#include "shell/notifications/LocalNotificationHandler.h"
#include "engine/core/gameobject.h"

namespace game {

namespace {
NotificationData Reminder(std::string key, std::string title, std::string body) {
  NotificationData d;
  d.localizedTitleKey = "notification_title_" + key;
  d.defaultTitle = std::move(title);
  d.localizedBodyKey = "notification_body_" + key;
  d.defaultBody = std::move(body);
  d.scheduleTimeInMinutes = 1440;  // tomorrow, same time
  return d;
}

void BuildLocalNotificationHandler() {
  auto* handler = engine::GameObject::Create("LocalNotificationHandler")->AddComponent<LocalNotificationHandler>();
  handler->notificationDataPool = {
      Reminder("0", "The kitchen is open!", "Your chef hat is waiting. Come and bake something yummy!"),
      Reminder("1", "Pizza time!", "Roll the dough, add the toppings and pop it in the oven."),
      Reminder("2", "Something sweet?", "Cupcakes, cookies and ice cream are ready to be made."),
  };
}
}  // namespace

void RegisterLocalNotification() { AddAppWideBuilder(&BuildLocalNotificationHandler); }

}  // namespace game
