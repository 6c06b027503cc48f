/*
 * Keeps app-wide settings and run flags in one mutex-guarded struct and passes pause, focus and
 * quit events on to components. The getters for stored values read under the lock and return
 * copies, so callers hold no reference into the shared state. SendPause and SendFocus store the
 * new flag first and broadcast once the lock is released. Quit only raises a flag that
 * quitRequested reports; the OnApplicationQuit calls come from SendQuit.
 */
#include "engine/core/application.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/prefs.h"
#include "engine/core/runtime.h"

#ifndef COOKING_VERSION
#define COOKING_VERSION "0.0.0"
#endif
#ifndef COOKING_ASSETS_DIR
#define COOKING_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {
struct AppState {
  std::mutex mu;
  std::string dataPath;
  std::string assetsPath = COOKING_ASSETS_DIR;
  int targetFrameRate = -1;
  Application::ThreadPriority loadingPriority = Application::ThreadPriority::BelowNormal;
  int sleepTimeout = -2;  // the system's setting
  bool quit = false;
  bool focused = true;
  bool paused = false;
};
// A function-local static is built on first use, so other statics' initializers may already call
// in here.
AppState& A() {
  static AppState a;
  return a;
}
}  // namespace

namespace detail {
// Paths, frame rate, loading priority and sleep timeout keep their values; only the run flags go
// back to their defaults.
void ResetApplicationFlags() {
  std::lock_guard l(A().mu);
  A().quit = false;
  A().focused = true;
  A().paused = false;
}
}  // namespace detail

namespace Application {

std::string persistentDataPath() {
  std::lock_guard l(A().mu);
  // An empty override counts as none, so setting "" brings the environment's path back.
  if (!A().dataPath.empty()) return A().dataPath;
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/cooking";
  const char* home = std::getenv("HOME");
  // HOME=/home/u gives /home/u/.local/share/cooking; unset or empty, it gives
  // ./.local/share/cooking.
  return std::string(home && *home ? home : ".") + "/.local/share/cooking";
}

void SetPersistentDataPath(std::string path) {
  {
    std::lock_guard l(A().mu);
    A().dataPath = std::move(path);
  }
  // Runs with the lock released: std::mutex is not recursive, so a reload that asks for
  // persistentDataPath() would deadlock under it.
  PlayerPrefs::Reload();
}

std::string assetsPath() {
  std::lock_guard l(A().mu);
  return A().assetsPath;
}

void SetAssetsPath(std::string path) {
  std::lock_guard l(A().mu);
  A().assetsPath = std::move(path);
}

std::string streamingAssetsPath() { return assetsPath() + "/StreamingAssets"; }
std::string productName() { return "Cooking Games"; }
std::string version() { return COOKING_VERSION; }
std::string identifier() { return "org.cooking.games"; }

int targetFrameRate() {
  std::lock_guard l(A().mu);
  return A().targetFrameRate;
}
void set_targetFrameRate(int fps) {
  std::lock_guard l(A().mu);
  A().targetFrameRate = fps;
}

ThreadPriority backgroundLoadingPriority() {
  std::lock_guard l(A().mu);
  return A().loadingPriority;
}
void set_backgroundLoadingPriority(ThreadPriority p) {
  std::lock_guard l(A().mu);
  A().loadingPriority = p;
}
int sleepTimeout() {
  std::lock_guard l(A().mu);
  return A().sleepTimeout;
}
void set_sleepTimeout(int seconds) {
  std::lock_guard l(A().mu);
  A().sleepTimeout = seconds;
}

void Quit() {
  std::lock_guard l(A().mu);
  A().quit = true;
}
bool quitRequested() {
  std::lock_guard l(A().mu);
  return A().quit;
}
bool isFocused() {
  std::lock_guard l(A().mu);
  return A().focused;
}
bool isPaused() {
  std::lock_guard l(A().mu);
  return A().paused;
}

void SendPause(bool paused) {
  {
    std::lock_guard l(A().mu);
    A().paused = paused;
  }
  // Handlers run without the lock, so they may call isPaused(), which already gives the new value,
  // or Quit().
  if (Runtime* rt = Runtime::Current()) rt->BroadcastAppMessage([paused](Component* c) { c->OnApplicationPause(paused); });
  // Saving comes after the broadcast so that prefs changed in OnApplicationPause are included.
  // Resuming saves nothing.
  if (paused && PlayerPrefs::dirty()) PlayerPrefs::Save();
}

void SendFocus(bool focused) {
  {
    std::lock_guard l(A().mu);
    A().focused = focused;
  }
  if (Runtime* rt = Runtime::Current()) rt->BroadcastAppMessage([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void SendQuit() {
  if (Runtime* rt = Runtime::Current()) rt->BroadcastAppMessage([](Component* c) { c->OnApplicationQuit(); });
  if (PlayerPrefs::dirty()) PlayerPrefs::Save();
}

}  // namespace Application
}  // namespace engine
