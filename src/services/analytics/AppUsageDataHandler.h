#pragma once
// Counts app opens, keeps the play-time figures in saved preferences and sends the app's open,
// pause, resume and quit events.
#include <string>

#include "engine/core/core.h"

namespace game {

class AppUsageDataHandler : public engine::PersistentSingleton<AppUsageDataHandler> {
 public:
  // Game time since the app started, whole seconds.
  static int SessionDuration();
  static std::string SessionGroup();
  static std::string SessionGroupOf(int seconds);

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void UpdateUsageFigures();
  void SendSessionEvent(const char* name);
};

}  // namespace game
