#pragma once
// Buffers for work that may nest (a callback starts the same work again on another object), one
// per level and kept for their capacity, so steady frames allocate nothing. They live outside
// the objects whose work fills them: a callback may destroy that object while its buffer is in
// use. One stack per thread:
//   static thread_local ScratchStack<Calls> calls;
//   ScratchStack<Calls>::Scope scope(calls);
//   Calls& mine = *scope;  // empty; emptied again (capacity kept) when the scope ends
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// T needs clear() that keeps its capacity.
template <class T>
class ScratchStack {
 public:
  class Scope {
   public:
    explicit Scope(ScratchStack& s) : stack_(s) {
      if (s.depth_ == s.levels_.size()) s.levels_.push_back(std::make_unique<T>());
      buffer_ = s.levels_[s.depth_++].get();
    }
    ~Scope() {
      buffer_->clear();
      --stack_.depth_;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    T& operator*() const { return *buffer_; }
    T* operator->() const { return buffer_; }

   private:
    ScratchStack& stack_;
    T* buffer_;
  };

 private:
  std::vector<std::unique_ptr<T>> levels_;
  size_t depth_ = 0;
};

}  // namespace engine
