/*
 * Gives components their object look-ups and named message handlers, and ties behaviours to their
 * coroutines and delayed calls. Behaviours hold weak handles to routine frames, so tracking one
 * does not keep it alive. Named calls wait in the runtime's scheduler list, which CancelInvoke and
 * IsInvoking search by target. Invoke and WaitUntilAndInvoke wrap a callback in a small routine
 * and start it through StartCoroutine, so the refusal on inactive objects holds for them too.
 */
#include "engine/core/component.h"

#include "engine/core/gameobject.h"
#include "engine/core/hierarchy_version.h"
#include "engine/core/hook_count.h"
#include "engine/core/log.h"
#include "engine/core/detail/runtime_state.h"
#include "engine/core/time.h"

namespace engine {

namespace detail {
namespace {
// Plain ints without a lock, so counting must stay on one thread at a time.
int g_livePhysics2D = 0;
int g_livePhysics3D = 0;
}  // namespace

void CountHooks(uint32_t hooks, int by) {
  if (hooks & kHookPhysics2D) g_livePhysics2D += by;
  if (hooks & kHookPhysics3D) g_livePhysics3D += by;
}

int LiveWithHook(Hook physicsHook) {
  return physicsHook == kHookPhysics2D ? g_livePhysics2D : physicsHook == kHookPhysics3D ? g_livePhysics3D : 0;
}
}  // namespace detail

// hooks_ must still be the mask that was counted in, or the totals drift; a mask of 0 changes
// nothing.
Component::~Component() { detail::CountHooks(hooks_, -1); }

namespace detail {
uint32_t NewComponentTypeId() {
  static uint32_t next = 0;
  // The first id is 1, which leaves 0 for "unknown"; ComponentCast falls back to dynamic_cast for
  // that.
  return ++next;
}
}  // namespace detail

Transform* Component::transform() const { return go_ ? go_->transform() : nullptr; }

std::string Component::name() const { return go_ ? go_->name() : Object::name(); }

void Component::set_name(std::string n) {
  if (go_) go_->set_name(std::move(n));
}

const std::string& Component::tag() const {
  // tag() returns a reference, so the fallback needs storage that outlives the call.
  static const std::string untagged = "Untagged";
  return go_ ? go_->tag() : untagged;
}

bool Component::CompareTag(std::string_view t) const { return tag() == t; }

// A component of a scene still being built is not: it has not woken yet.
bool Component::isActiveAndEnabled() const { return go_ && go_->activeInHierarchy() && enabledSelf() && !wakeDeferred_; }

void Component::RegisterMessage(std::string name, std::function<void(const MessageArgs&)> handler) {
  handlers_.push_back({std::move(name), std::move(handler)});
}

bool Component::AnswersMessage(std::string_view name) const {
  for (auto& h : handlers_)
    if (h.name == name) return true;
  return false;
}

bool Component::HandleMessage(std::string_view name, const MessageArgs& args) {
  // Copy: a handler may register more names.
  std::function<void(const MessageArgs&)> fn;
  // The first handler registered under a name wins; later ones with the same name are not reached.
  for (auto& h : handlers_) {
    if (h.name == name) {
      fn = h.fn;
      break;
    }
  }
  if (!fn) return false;
  fn(args);
  return true;
}

void Component::SendMessage(std::string_view name, const MessageArgs& args) const {
  if (go_) go_->SendMessage(name, args);
}

// --- Behaviour ----------------------------------------------------------------------------

void Behaviour::set_enabled(bool e) {
  if (enabled_ == e) return;
  // Stored before the runtime is told, so code run by EnableChanged reads the new state. Setting
  // the same value again notifies nobody.
  enabled_ = e;
  detail::HierarchyChanged();
  if (Runtime* rt = Runtime::Current()) rt->EnableChanged(this);
}

Coroutine Behaviour::StartCoroutine(Routine r) {
  if (!r) return {};
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    log::Warning("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  return Coroutine(r.StartOn(this));
}

void Behaviour::StopCoroutine(const Coroutine& c) {
  auto f = c.frame();
  // A handle to another behaviour's routine, or to one already gone, is ignored.
  if (f && f->owner.get() == this) detail::StopFrame(f.get());
}

void Behaviour::StopAllCoroutines() {
  // The list is moved out first, so the loop stays valid even if stopping a frame leads to a
  // change in frames_.
  auto frames = std::move(frames_);
  frames_.clear();
  for (auto& w : frames)
    if (auto f = w.lock()) detail::StopFrame(f.get());
}

namespace {
// Keeps weak handles to live frames; ended ones are pruned now and then.
void Track(std::vector<std::weak_ptr<detail::Frame>>& list, size_t& pruneAt, const std::shared_ptr<detail::Frame>& f) {
  list.push_back(f);
  if (list.size() > pruneAt) {
    std::erase_if(list, [](const std::weak_ptr<detail::Frame>& w) {
      auto f = w.lock();
      return !f || f->done || f->stopped;
    });
    // The limit follows the survivors: the 17th entry triggers the first prune, and if 12 remain
    // the next comes after 24. Doubling keeps the cost per added frame low on average.
    pruneAt = std::max<size_t>(16, list.size() * 2);
  }
}
}  // namespace

void Behaviour::TrackFrame(const std::shared_ptr<detail::Frame>& f) { Track(frames_, pruneAt_, f); }
void Behaviour::TrackTask(const std::shared_ptr<detail::Frame>& f) { Track(tasks_, pruneTasksAt_, f); }

void Behaviour::CancelOwnedTasks() {
  auto tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& w : tasks) {
    auto f = w.lock();
    if (!f || f->done || f->stopped) continue;
    // Marked before the stop, so whatever reacts to StopFrame can tell a cancelled task from a
    // routine that was merely stopped.
    f->canceled = true;
    detail::StopFrame(f.get());
  }
}

void Behaviour::InvokeNamed(std::string name, float seconds) {
  auto& rt = Runtime::Get();
  // A zero or negative delay is due at the current time. The tick is stored beside it because time
  // alone cannot show that the call was made in this frame.
  rt.state().scheduler.named.push_back(
      {Ref<Behaviour>(this), std::move(name), Time::time() + (seconds > 0 ? seconds : 0.0), rt.state().time.tick});
}

void Behaviour::CancelInvoke() {
  auto& named = Runtime::Get().state().scheduler.named;
  std::erase_if(named, [this](auto& n) { return n.target.get() == this; });
}

void Behaviour::CancelInvoke(std::string_view name) {
  auto& named = Runtime::Get().state().scheduler.named;
  // Removes every pending call of that name on this component, however often it was queued.
  std::erase_if(named, [this, name](auto& n) { return n.target.get() == this && n.name == name; });
}

bool Behaviour::IsInvoking() const {
  for (auto& n : Runtime::Get().state().scheduler.named)
    if (n.target.get() == this) return true;
  return false;
}

bool Behaviour::IsInvoking(std::string_view name) const {
  for (auto& n : Runtime::Get().state().scheduler.named)
    if (n.target.get() == this && n.name == name) return true;
  return false;
}

namespace {
// The arguments are taken by value so that they live in the coroutine frame; a reference could
// dangle after the first wait.
Routine InvokeAfter(std::function<void()> action, float delay, bool realtime) {
  if (realtime)
    co_await WaitForSecondsRealtime{delay};
  else
    co_await WaitForSeconds{delay};
  action();
}

Routine InvokeWhen(std::function<bool()> predicate, std::function<void()> action) {
  co_await WaitUntil{std::move(predicate)};
  action();
}
}  // namespace

Coroutine Invoke(Behaviour* owner, std::function<void()> action, float delay, bool realtime) {
  // An empty std::function would throw when called, long after this point, so it is refused here
  // with a null handle.
  if (!owner || !action) return {};
  return owner->StartCoroutine(InvokeAfter(std::move(action), delay, realtime));
}

Coroutine WaitUntilAndInvoke(Behaviour* owner, std::function<bool()> predicate, std::function<void()> action) {
  if (!owner || !predicate || !action) return {};
  return owner->StartCoroutine(InvokeWhen(std::move(predicate), std::move(action)));
}

}  // namespace engine
