#include "engine/sdk/common.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/threading.h"
#include "engine/core/time.h"
#include "engine/sdk/hub.h"

extern char** environ;

namespace engine::sdk {

std::string_view ToString(CallbackThread t) { return t == CallbackThread::Main ? "main" : "worker"; }

// Ignores case through ToLower; on an unknown text out keeps its old value.
bool Parse(std::string_view text, CallbackThread& out) {
  std::string t = ToLower(text);
  if (t == "main") out = CallbackThread::Main;
  else if (t == "worker") out = CallbackThread::Worker;
  else return false;
  return true;
}

WallClock::time_point Now() {
  auto& h = detail::Hub::Get();
  return h.clock ? h.clock() : WallClock::now();
}

void SetClock(std::function<WallClock::time_point()> clock) { detail::Hub::Get().clock = std::move(clock); }

std::string FormatLocalTime(WallClock::time_point t) {
  std::time_t tt = WallClock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::string FormatUtcTime(WallClock::time_point t) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  // Division truncates toward zero, so times before 1970 need one second less. For -250 ms the
  // quotient is 0 and the remainder -250, giving second -1 and milli 750, that is 23:59:59.750.
  std::time_t tt = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
  int milli = static_cast<int>(((ms % 1000) + 1000) % 1000);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[48];
  size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(buf + n, sizeof buf - n, ".%03dZ", milli);
  return buf;
}

void WaitForWorkerCallbacks() { detail::Hub::Get().WaitWorkers(); }

Spawner ProcessSpawner() {
  return [](const std::vector<std::string>& argv) -> bool {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    // posix_spawnp wants mutable char pointers; these point into argv's strings, which outlive the
    // call. The null added below ends the list.
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno, hence strerror(rc).
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
      log::Error("Could not start " + argv[0] + ": " + std::string(std::strerror(rc)));
      return false;
    }
    // Reap the child whenever it ends; nobody waits for its answer.
    std::thread([pid] {
      int status = 0;
      // A signal can interrupt the wait, so it is retried; without a completed wait the ended
      // child would stay a zombie.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  };
}

void SetSpawner(Spawner spawner) { detail::Hub::Get().spawner = std::move(spawner); }

bool Spawn(const std::vector<std::string>& argv) {
  auto& h = detail::Hub::Get();
  // An injected spawner comes before the headless check, so a test recorder gets its calls without
  // a display.
  if (h.spawner) return h.spawner(argv);
  if (IsHeadless()) {
    log::Debug("No desktop session: not starting " + (argv.empty() ? std::string() : argv[0]) +
              (argv.size() > 1 ? " " + argv[1] : std::string()));
    return false;
  }
  return ProcessSpawner()(argv);
}

bool IsHeadless() {
  auto env = [](const char* n) {
    const char* v = std::getenv(n);
    return std::string(v ? v : "");
  };
  std::string driver = ToLower(env("SDL_VIDEODRIVER"));
  // The driver setting wins even when DISPLAY is set. Below, an unset variable and an empty one
  // count the same.
  if (driver == "offscreen" || driver == "dummy") return true;
  return env("DISPLAY").empty() && env("WAYLAND_DISPLAY").empty();
}

void LocalBase::Answer(double latency, CallbackThread thread, std::function<void()> apply,
                       std::function<void()> callback) const {
  std::weak_ptr<int> life = life_;
  auto job = [life, thread, apply = std::move(apply), callback = std::move(callback)]() mutable {
    if (life.expired()) return;
    if (apply) apply();
    if (!callback) return;
    if (thread == CallbackThread::Main) {
      callback();
    } else {
      // Moved out of the job, which is why the lambda is mutable. The life token is not checked
      // again on the worker.
      detail::Hub::Get().RunOnWorker(std::move(callback));
    }
  };
  detail::Hub::Get().Schedule(latency, std::move(job));
}

void LocalBase::EachFrame(std::function<void()> fn) const { detail::Hub::Get().AddTicker(life_, std::move(fn)); }

namespace detail {

Hub& Hub::Get() { return Runtime::Get().GetOrAddSystem<Hub>(SystemOrder::Network + 50); }

void Hub::Schedule(double latency, std::function<void()> job) {
  // Written as a negated comparison so that NaN also lands here. Posting instead of calling keeps
  // the job out of the caller's own stack.
  if (!(latency > 0)) {
    MainThread::Post(std::move(job));
    return;
  }
  std::lock_guard l(mu_);
  // seq_ records the order of scheduling, so timers due at the same moment keep it in Poll.
  timers_.push_back({Time::realtimeSinceStartup() + latency, seq_++, std::move(job)});
}

void Hub::RunOnWorker(std::function<void()> fn) {
  auto count = workers_;
  {
    std::lock_guard l(count->mu);
    // Counted before submission, so a callback still waiting for a worker is already included.
    ++count->running;
  }
  engine::detail::SubmitToWorkers([count, fn = std::move(fn)] {
    try {
      fn();
    } catch (...) {
      // Caught here so that the count below still goes down and waiters are woken after a failed
      // callback.
      log::Error("Exception in an SDK callback on a worker thread: " + CurrentExceptionText());
    }
    std::lock_guard l(count->mu);
    if (--count->running == 0) count->cv.notify_all();
  });
}

void Hub::AddTicker(std::weak_ptr<int> life, std::function<void()> fn) {
  std::lock_guard l(mu_);
  tickers_.push_back({std::move(life), std::move(fn)});
}

void Hub::Poll() {
  double now = Time::realtimeSinceStartup();
  std::vector<Timer> due;
  std::vector<Ticker> tickers;
  {
    std::lock_guard l(mu_);
    // Timers not yet due move to the front and stay; the tail from split on is taken out.
    auto split = std::stable_partition(timers_.begin(), timers_.end(), [now](const Timer& t) { return t.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
    timers_.erase(split, timers_.end());
    std::erase_if(tickers_, [](const Ticker& t) { return t.life.expired(); });
    // Run from a copy outside the lock, so a ticker may itself add tickers or schedule answers
    // without deadlock.
    tickers = tickers_;
  }
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& t : due) MainThread::Post(std::move(t.job));
  for (auto& t : tickers)
    if (!t.life.expired()) Guard("SDK stand-in", nullptr, t.fn);
}

}  // namespace detail
}  // namespace engine::sdk
