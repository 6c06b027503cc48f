/*
 * Keeps notifications in two in-memory lists, those waiting and those shown. Both send calls end
 * in Schedule, which drops a notification whose channel is not registered yet, so channels have to
 * come first. The frame callback set up by the constructor runs FireDue, which moves entries whose
 * time has come from scheduled_ to displayed_ and may also hand them to a worker for libnotify.
 * The permission answer comes from the settings after a delay and has no effect on sending.
 */
#include "engine/sdk/notifications.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/threading.h"

namespace engine::sdk {

namespace {
// Indexed by the enum value: the order has to match PermissionStatus, because ToString and Parse
// both convert by position. "Denied" sits at index 2, the value of PermissionStatus::Denied.
constexpr std::string_view kPermissionNames[] = {"RequestPending", "Allowed", "Denied", "NotificationsBlockedForApp"};

bool HasSessionBus() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A variable that is set but empty counts as no bus.
  return bus && *bus;
}

// Off the main thread: the call talks to the notification daemon and may take a while.
void ShowOnDesktop(std::string title, std::string text, std::string icon) {
  engine::detail::SubmitToWorkers([title = std::move(title), text = std::move(text), icon = std::move(icon)] {
    // Shared by all jobs, so two workers do not enter libnotify at the same time.
    static std::mutex mu;
    std::lock_guard l(mu);
    // Runs in the first job only and the result is kept. After a failure later jobs do not try
    // again; they log the warning and return.
    static bool ready = notify_init(Application::productName().c_str());
    if (!ready) {
      log::Warning("Desktop notifications are not available (libnotify could not start)");
      return;
    }
    NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), icon.empty() ? nullptr : icon.c_str());
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
      log::Warning(std::string("Could not show a desktop notification: ") + (error ? error->message : "unknown error"));
      // The caller owns the GError that a failed show fills in.
      if (error) g_error_free(error);
    }
    // Gives up the reference that notify_notification_new returned, whether or not the show
    // worked.
    g_object_unref(G_OBJECT(n));
  });
}
}  // namespace

std::string_view ToString(PermissionStatus s) { return kPermissionNames[static_cast<size_t>(s)]; }

// The match is exact and case-sensitive. On failure out keeps its old value.
bool Parse(std::string_view text, PermissionStatus& out) {
  for (size_t i = 0; i < std::size(kPermissionNames); ++i)
    if (kPermissionNames[i] == text) {
      out = static_cast<PermissionStatus>(i);
      return true;
    }
  return false;
}

LocalNotifications::LocalNotifications(NotificationsSettings s) : s_(std::move(s)) {
  EachFrame([this] { FireDue(); });
}

// Registering a known id again overwrites that channel in place, so ids stay unique in channels_.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  for (auto& c : channels_)
    if (c.id == channel.id) {
      c = channel;
      return;
    }
  channels_.push_back(channel);
}

std::shared_ptr<const PermissionRequest> LocalNotifications::RequestPermission() {
  // Starts as RequestPending. The callback shares ownership, so the object is still there to be
  // written if the app has dropped its pointer.
  auto request = std::make_shared<PermissionRequest>();
  PermissionStatus answer = s_.permission;
  // A scripted RequestPending is never answered (the user never decides).
  if (answer != PermissionStatus::RequestPending)
    Answer(s_.permissionLatency, CallbackThread::Main, [request, answer] { request->set_Status(answer); }, {});
  return request;
}

int LocalNotifications::SendNotification(const Notification& n, std::string_view channelId) {
  // Explicit ids share this number space, so both lists are searched. With nextId_ at 1 and
  // explicit ids 1 and 2 in use, the result is 3 and nextId_ becomes 4.
  auto used = [this](int id) {
    auto same = [id](const NotificationIntent& i) { return i.id == id; };
    return std::any_of(scheduled_.begin(), scheduled_.end(), same) || std::any_of(displayed_.begin(), displayed_.end(), same);
  };
  while (used(nextId_)) ++nextId_;
  int id = nextId_++;
  // The id is used up and returned even when Schedule drops the notification.
  Schedule(n, channelId, id);
  return id;
}

void LocalNotifications::SendNotificationWithExplicitId(const Notification& n, std::string_view channelId, int id) {
  Schedule(n, channelId, id);
}

void LocalNotifications::Schedule(const Notification& n, std::string_view channelId, int id) {
  bool known = std::any_of(channels_.begin(), channels_.end(), [&](const NotificationChannel& c) { return c.id == channelId; });
  // Checked before the erasures below, so a send to an unknown channel leaves an existing entry
  // with this id alone.
  if (!known) {
    log::Error("Notification " + std::to_string(id) + " was sent to the unregistered channel \"" + std::string(channelId) +
               "\" and is dropped");
    return;
  }
  // Clearing the id from both lists keeps it unique across them. A replaced entry loses its place
  // and goes to the back.
  std::erase_if(scheduled_, [id](const NotificationIntent& i) { return i.id == id; });
  std::erase_if(displayed_, [id](const NotificationIntent& i) { return i.id == id; });
  scheduled_.push_back({id, std::string(channelId), n});
  log::Debug("Notification " + std::to_string(id) + " scheduled for " + FormatLocalTime(n.fireTime) + ": " + n.title);
}

void LocalNotifications::CancelAllScheduledNotifications() { scheduled_.clear(); }
void LocalNotifications::CancelAllDisplayedNotifications() { displayed_.clear(); }

// Only the id is filled in; the channel and the notification keep their defaults.
std::optional<NotificationIntent> LocalNotifications::GetLastNotificationIntent() const {
  if (!s_.openedFromId) return std::nullopt;
  NotificationIntent intent;
  intent.id = *s_.openedFromId;
  return intent;
}

void LocalNotifications::FireDue() {
  if (scheduled_.empty()) return;
  auto now = Now();
  // Entries still waiting move to the front and due ones to the back, each group in the order
  // sent. With now at 10, fire times 12, 5, 10 become 12 | 5, 10: a time equal to now is due.
  auto due = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                   [now](const NotificationIntent& i) { return i.notification.fireTime > now; });
  std::vector<NotificationIntent> fired(due, scheduled_.end());
  scheduled_.erase(due, scheduled_.end());
  bool desktop = s_.desktop && HasSessionBus() && !IsHeadless();
  for (auto& i : fired) {
    log::Debug("Notification " + std::to_string(i.id) + " shown: " + i.notification.title + " - " + i.notification.text);
    // The icons name app resources of the phone build; the desktop uses its default icon.
    if (desktop) ShowOnDesktop(i.notification.title, i.notification.text, "");
    // Recorded whether or not the desktop showed it. The move empties i, so it has to follow the
    // log and the desktop call.
    displayed_.push_back(std::move(i));
  }
}

}  // namespace engine::sdk
