#pragma once
// SDK callbacks may arrive on other threads; the app's continuations run on the main thread.
#include <functional>
#include <tuple>

#include "engine/core/threading.h"

namespace game {

// OnMainThread<Args...>(callable): the same callable, run on the main thread.
template <class... A, class F>
std::function<void(A...)> OnMainThread(F fn) {
  return [fn = std::move(fn)](A... args) {
    if (engine::MainThread::IsMainThread()) {
      fn(args...);
    } else {
      engine::MainThread::Post([fn, tuple = std::make_tuple(args...)] { std::apply(fn, tuple); });
    }
  };
}

}  // namespace game
