#pragma once
// While alive, allocations are not reported as leaks. For libraries that keep caches for the
// life of the process and never free them (Mesa's driver, fontconfig under librsvg's text).
// Does nothing without LeakSanitizer.
namespace engine::detail {
class ScopedLeakCheckOff {
 public:
  ScopedLeakCheckOff();
  ~ScopedLeakCheckOff();
  ScopedLeakCheckOff(const ScopedLeakCheckOff&) = delete;
  ScopedLeakCheckOff& operator=(const ScopedLeakCheckOff&) = delete;
};
}  // namespace engine::detail
