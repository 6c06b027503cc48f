#pragma once
// The main-thread queue, worker tasks and cancellation.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

namespace MainThread {
// Thread-safe; runs at the start of the next frame, on the main thread.
void Post(std::function<void()> fn);
bool IsMainThread();
}  // namespace MainThread

// Thrown by work that sees its cancellation.
struct OperationCanceled : std::runtime_error {
  OperationCanceled() : std::runtime_error("operation canceled") {}
};

namespace detail {
// Shared state of a token source and its tokens.
struct CancelState {
  std::atomic<bool> canceled{false};
  std::atomic<double> deadline{-1.0};  // engine real time; < 0 = none
  std::vector<std::shared_ptr<CancelState>> parents;
  bool IsCanceled() const;
};
// Engine real time, readable from any thread.
double RealtimeAnyThread();
}  // namespace detail

// Read side of a cancellation: asked by the work.
class CancellationToken {
 public:
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : s_(std::move(s)) {}
  bool IsCancellationRequested() const { return s_ && s_->IsCanceled(); }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
  }
  const std::shared_ptr<detail::CancelState>& state() const { return s_; }

 private:
  std::shared_ptr<detail::CancelState> s_;
};

// Write side of a cancellation: cancels now or after a time.
class CancellationTokenSource {
 public:
  CancellationTokenSource() : s_(std::make_shared<detail::CancelState>()) {}
  void Cancel() { s_->canceled = true; }
  // Cancels once `seconds` of real time have passed.
  void CancelAfter(double seconds);
  bool IsCancellationRequested() const { return s_->IsCanceled(); }
  CancellationToken Token() const { return CancellationToken(s_); }
  // Cancelled when either token is.
  static CancellationTokenSource CreateLinked(const CancellationToken& a, const CancellationToken& b);

 private:
  std::shared_ptr<detail::CancelState> s_;
};

enum class WorkStatus { Running, Completed, Canceled, Faulted };

// Work running on a worker thread. Awaitable from routines (`co_await task;`): the wait ends
// when the work has finished, however it finished.
template <class T>
class WorkTask : public CustomWait {
 public:
  WorkStatus status() const { return status_.load(); }
  bool IsDone() const { return status() != WorkStatus::Running; }
  bool keepWaiting() const override { return !IsDone(); }
  std::exception_ptr exception() const {
    std::lock_guard l(mu_);
    return error_;
  }
  template <class U = T>
    requires(!std::is_void_v<U>)
  const U& Result() const {
    std::lock_guard l(mu_);
    if (!result_) throw std::logic_error("work has no result");
    return *result_;
  }

  // Used by RunOnWorker.
  template <class F>
  void Run(F& fn, const CancellationToken& token) {
    if (token.IsCancellationRequested()) {
      status_ = WorkStatus::Canceled;
      return;
    }
    try {
      if constexpr (std::is_void_v<T>) {
        fn(token);
      } else {
        auto r = fn(token);
        std::lock_guard l(mu_);
        result_.emplace(std::move(r));
      }
      status_ = WorkStatus::Completed;
    } catch (const OperationCanceled&) {
      status_ = WorkStatus::Canceled;
    } catch (...) {
      {
        std::lock_guard l(mu_);
        error_ = std::current_exception();
      }
      status_ = WorkStatus::Faulted;
    }
  }

 private:
  mutable std::mutex mu_;
  std::atomic<WorkStatus> status_{WorkStatus::Running};
  std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> result_;
  std::exception_ptr error_;
};

namespace detail {
void SubmitToWorkers(std::function<void()> job);
}

// Runs `fn(token)` on the worker pool.
template <class F>
auto RunOnWorker(F fn, CancellationToken token = {}) {
  using R = std::invoke_result_t<F&, const CancellationToken&>;
  auto task = std::make_shared<WorkTask<R>>();
  detail::SubmitToWorkers([task, fn = std::move(fn), token]() mutable { task->Run(fn, token); });
  return task;
}

}  // namespace engine
