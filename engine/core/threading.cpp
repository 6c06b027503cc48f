/*
 * Passes work between threads both ways: Post queues functions for DrainMainThreadQueue to run,
 * and SubmitToWorkers feeds a pool created on first use. Cancellation is polled: IsCanceled looks
 * at the flag, the deadline and the parents whenever it is asked. Deadlines are measured on a
 * clock that moves only when SetRealtimeAnyThread stores a new value.
 */
#include "engine/core/threading.h"

#include <condition_variable>
#include <deque>
#include <thread>

#include "engine/core/runtime.h"

namespace engine {

namespace detail {
namespace {
std::mutex g_queueMu;
std::vector<std::function<void()>> g_queue;
std::thread::id g_mainThread = std::this_thread::get_id();
std::atomic<double> g_realtime{0.0};

class WorkerPool {
 public:
  WorkerPool() {
    unsigned n = std::thread::hardware_concurrency();
    // Leaves one hardware thread free: 8 gives 7 workers, while 0 (unknown), 1 or 2 gives 2.
    n = n > 2 ? n - 1 : 2;
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this](std::stop_token st) { Loop(st); });
  }
  ~WorkerPool() {
    for (auto& t : threads_) t.request_stop();
    cv_.notify_all();
  }
  void Submit(std::function<void()> job) {
    {
      std::lock_guard l(mu_);
      jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
  }

 private:
  void Loop(std::stop_token st) {
    while (true) {
      std::function<void()> job;
      {
        std::unique_lock l(mu_);
        cv_.wait(l, st, [this] { return !jobs_.empty(); });
        // A stop wins over waiting jobs, which are then dropped unrun.
        if (st.stop_requested()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }
  std::mutex mu_;
  std::condition_variable_any cv_;
  std::deque<std::function<void()>> jobs_;
  // Declared last so it is destroyed first: the threads are joined while the mutex and queue they
  // use still exist.
  std::vector<std::jthread> threads_;
};

WorkerPool& Pool() {
  static WorkerPool pool;
  return pool;
}
}  // namespace

void DrainMainThreadQueue() {
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard l(g_queueMu);
    // Swapping lets the callbacks run without the lock, so one may call Post; what it adds waits
    // for the next drain.
    jobs.swap(g_queue);
  }
  for (auto& j : jobs) Guard("main-thread callback", nullptr, j);
}

void ClearMainThreadQueue() {
  std::lock_guard l(g_queueMu);
  g_queue.clear();
}

void MarkMainThread() { g_mainThread = std::this_thread::get_id(); }
void SetRealtimeAnyThread(double t) { g_realtime = t; }
double RealtimeAnyThread() { return g_realtime.load(); }

void SubmitToWorkers(std::function<void()> job) { Pool().Submit(std::move(job)); }

bool CancelState::IsCanceled() const {
  if (canceled.load()) return true;
  double d = deadline.load();
  if (d >= 0 && RealtimeAnyThread() >= d) return true;
  for (auto& p : parents)
    if (p->IsCanceled()) return true;
  return false;
}
}  // namespace detail

namespace MainThread {
void Post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard l(detail::g_queueMu);
  detail::g_queue.push_back(std::move(fn));
}
bool IsMainThread() { return std::this_thread::get_id() == detail::g_mainThread; }
}  // namespace MainThread

void CancellationTokenSource::CancelAfter(double seconds) {
  // Zero or negative seconds put the deadline at the current time, so the next check already
  // reports cancellation.
  s_->deadline = detail::RealtimeAnyThread() + (seconds > 0 ? seconds : 0);
}

CancellationTokenSource CancellationTokenSource::CreateLinked(const CancellationToken& a, const CancellationToken& b) {
  CancellationTokenSource src;
  if (a.state()) src.s_->parents.push_back(a.state());
  if (b.state()) src.s_->parents.push_back(b.state());
  return src;
}

}  // namespace engine
