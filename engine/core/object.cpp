#include "engine/core/object.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {
std::atomic<int> g_nextInstanceId{1};
thread_local const Object* g_calling = nullptr;
}  // namespace

namespace detail {
const Object* CallingObject() { return g_calling; }
CallScope::CallScope(const Object* who) : previous_(g_calling) { g_calling = who; }
CallScope::~CallScope() { g_calling = previous_; }
}  // namespace detail

Object::Object() : block_(std::make_shared<detail::ObjectBlock>()), instanceId_(g_nextInstanceId++) {
  block_->obj = this;
}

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
  if (Runtime* rt = Runtime::Current()) rt->DestroyNow(obj);
}

}  // namespace engine
