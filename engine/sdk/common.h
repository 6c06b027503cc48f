#pragma once
// What every stand-in shares: how an answer reaches the app, the wall clock, and the process
// spawner. Stand-ins answer after a latency in engine real time; the answer first updates the
// stand-in's own state on the main thread, then reaches the app's callback through the
// main-thread queue (Main) or, like a real SDK finishing on its own thread, by a call from a
// worker thread (Worker), which the app must re-post itself.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk {

enum class CallbackThread { Main, Worker };
// "main" / "worker".
std::string_view ToString(CallbackThread t);
bool Parse(std::string_view text, CallbackThread& out);

using WallClock = std::chrono::system_clock;

// The wall clock the stand-ins read (analytics times, notification fire times, device time).
WallClock::time_point Now();
// Tests replace it; an empty function restores the system clock. Lasts for the running engine.
void SetClock(std::function<WallClock::time_point()> clock);
// "2024-05-01 14:03:07" in local time.
std::string FormatLocalTime(WallClock::time_point t);
// "2024-05-01T12:03:07.250Z".
std::string FormatUtcTime(WallClock::time_point t);

// Blocks until every callback handed to a worker thread so far has returned (tests use it
// before stepping, so they never sleep).
void WaitForWorkerCallbacks();

// Starts a program (argv[0] is looked up in PATH) without a shell; true when it started.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
// posix_spawnp with the argument vector; the child is reaped by a background thread.
Spawner ProcessSpawner();
// The spawner the URL opener and the installed-app launcher use (tests inject a recorder).
// Lasts for the running engine; an empty function restores the default, which is
// ProcessSpawner() on a desktop and refuses (with a log line) when IsHeadless().
void SetSpawner(Spawner spawner);
bool Spawn(const std::vector<std::string>& argv);

// True when nothing can be shown to a user: no X11 or Wayland display, or SDL runs headless
// (SDL_VIDEODRIVER "offscreen" or "dummy", as the tests do). Browsers and desktop
// notifications are not started then.
bool IsHeadless();

// Base of the local stand-ins (ad objects handed out as shared_ptr use shared_from_this).
class LocalBase : public std::enable_shared_from_this<LocalBase> {
 public:
  LocalBase() = default;
  LocalBase(const LocalBase&) = delete;
  LocalBase& operator=(const LocalBase&) = delete;
  virtual ~LocalBase() = default;

 protected:
  // After `latency` seconds of engine real time: `apply` runs on the main thread (the
  // stand-in's own state), then `callback` reaches the app on `thread`. Both are dropped when
  // this stand-in is gone by then. Never runs anything inside the call.
  void Answer(double latency, CallbackThread thread, std::function<void()> apply,
              std::function<void()> callback) const;
  // Calls `fn` on the main thread once per frame while this stand-in lives.
  void EachFrame(std::function<void()> fn) const;
  // Expires when this stand-in is gone (for answers that come from elsewhere).
  std::weak_ptr<int> life() const { return life_; }

 private:
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace engine::sdk
