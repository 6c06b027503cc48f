#pragma once
// A pool of reusable elements (typically Ref<GameObject>): Get hands out an idle element or
// makes one, Release takes it back, and elements beyond `maxSize` idle ones are destroyed.
//
//   engine::Pool<engine::Ref<engine::GameObject>> pool(
//       [this] { return engine::Ref(engine::Instantiate(effect, transform())); },  // create
//       [](auto& g) { g->SetActive(true); },                                      // on get
//       [](auto& g) { g->SetActive(false); },                                     // on release
//       {},                                                                        // on destroy
//       true, 10, 10000);
//
// The callbacks run inside the call that triggers them (Get, Release, Clear), so an exception
// in one reaches that caller. With the collection check, releasing an element that is already
// idle is refused with an error line. Idle Refs whose object was destroyed meanwhile are
// dropped on Get. Destroying the pool drops its idle elements without callbacks; call Clear()
// first to have them destroyed.
#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};
}  // namespace detail

template <class T>
class Pool {
 public:
  using Action = std::function<void(T&)>;

  explicit Pool(std::function<T()> createFunc, Action actionOnGet = {}, Action actionOnRelease = {},
                Action actionOnDestroy = {}, bool collectionCheck = true, int defaultCapacity = 10,
                int maxSize = 10000)
      : create_(std::move(createFunc)),
        onGet_(std::move(actionOnGet)),
        onRelease_(std::move(actionOnRelease)),
        onDestroy_(std::move(actionOnDestroy)),
        collectionCheck_(collectionCheck),
        maxSize_(maxSize < 1 ? 1 : maxSize) {
    idle_.reserve(static_cast<size_t>(std::clamp(defaultCapacity, 0, maxSize_)));
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // An idle element (most recently released first) or a new one.
  T Get() {
    if constexpr (detail::IsRef<T>::value) {
      while (!idle_.empty() && !idle_.back()) {  // destroyed while idle
        idle_.pop_back();
        --countAll_;
      }
    }
    T element;
    if (idle_.empty()) {
      element = create_();
      ++countAll_;
    } else {
      element = std::move(idle_.back());
      idle_.pop_back();
    }
    if (onGet_) onGet_(element);
    return element;
  }

  // False (and an error line) when the collection check finds it idle already.
  bool Release(T element) {
    if (collectionCheck_ && std::find(idle_.begin(), idle_.end(), element) != idle_.end()) {
      log::Error("Pool: trying to release an object that has already been released to the pool");
      return false;
    }
    if (onRelease_) onRelease_(element);
    if (static_cast<int>(idle_.size()) < maxSize_) {
      idle_.push_back(std::move(element));
    } else {
      --countAll_;
      if (onDestroy_) onDestroy_(element);
    }
    return true;
  }

  // Destroys every idle element.
  void Clear() {
    auto idle = std::exchange(idle_, {});
    countAll_ -= static_cast<int>(idle.size());
    if (onDestroy_)
      for (auto& e : idle) onDestroy_(e);
  }

  int CountAll() const { return countAll_; }
  int CountInactive() const { return static_cast<int>(idle_.size()); }
  int CountActive() const { return countAll_ - CountInactive(); }
  int maxSize() const { return maxSize_; }

 private:
  std::function<T()> create_;
  Action onGet_, onRelease_, onDestroy_;
  bool collectionCheck_;
  int maxSize_;
  int countAll_ = 0;
  std::vector<T> idle_;
};

}  // namespace engine
