/*
 * Gives each object its id and shared block, tracks whose code is running, and passes destroy
 * requests to the current Runtime. Nested CallScopes save and restore the caller, and an object's
 * outermost scope closing releases waiting destroys.
 */
#include "engine/core/object.h"

#include <atomic>

#include "engine/core/block_pool.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {
std::atomic<int> g_nextInstanceId{1};
// Per thread, so work on one thread never appears as another's caller.
thread_local const Object* g_calling = nullptr;
int g_deferredDestroys = 0;
}  // namespace

namespace detail {
const Object* CallingObject() { return g_calling; }
CallScope::CallScope(const Object* who) : previous_(g_calling), who_(who) {
  g_calling = who;
  if (who) ++who->callDepth_;
}
CallScope::~CallScope() {
  // Restored before deferred destroys run, so their callbacks do not see the finished object as
  // caller.
  g_calling = previous_;
  // The object's code has returned: a destroy that waited for it happens now.
  if (who_ && --who_->callDepth_ == 0 && g_deferredDestroys > 0)
    if (Runtime* rt = Runtime::Current()) rt->RunDeferredDestroys();
}
bool IsRunning(const Object* o) { return o && o->callDepth_ > 0; }
void AddDeferredDestroy() { ++g_deferredDestroys; }
void RemoveDeferredDestroy() { --g_deferredDestroys; }
}  // namespace detail

void* Object::operator new(std::size_t n) { return detail::PoolAllocate(n); }
void Object::operator delete(void* p, std::size_t n) noexcept { detail::PoolFree(p, n); }

Object::Object()
    : block_(std::allocate_shared<detail::ObjectBlock>(detail::PoolAllocator<detail::ObjectBlock>())),
      instanceId_(g_nextInstanceId++) {
  block_->obj = this;
}

// Runs after derived destructors; unless MarkDead came earlier, Refs still resolve during those.
Object::~Object() { block_->obj = nullptr; }

void Destroy(Object* obj, float delay) {
  if (!obj) return;
  if (Runtime* rt = Runtime::Current()) {
    rt->RequestDestroy(obj, delay);
  } else {
    log::Warning("Destroy called with no running engine; ignored");
  }
}

void DestroyImmediate(Object* obj) {
  if (!obj) return;
  // Without a Runtime this does nothing, silently, whereas Destroy logs a warning.
  if (Runtime* rt = Runtime::Current()) rt->DestroyNow(obj);
}

}  // namespace engine
