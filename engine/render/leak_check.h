#pragma once
// While alive, allocations are not reported as leaks. For calls into libraries that keep caches
// for the life of the process and never free them (Mesa's driver, SDL's video bookkeeping);
// leaks of libraries made on threads of their own are listed in tests/lsan.supp. Does nothing
// without LeakSanitizer.
namespace engine::detail {
class ScopedLeakCheckOff {
 public:
  ScopedLeakCheckOff();
  ~ScopedLeakCheckOff();
  ScopedLeakCheckOff(const ScopedLeakCheckOff&) = delete;
  ScopedLeakCheckOff& operator=(const ScopedLeakCheckOff&) = delete;
};
}  // namespace engine::detail
