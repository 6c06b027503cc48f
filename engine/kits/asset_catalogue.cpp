/*
 * Loads assets by address: a manifest entry names a kind, and that kind's loader turns the file's
 * bytes into a value, first on a worker and then on the main thread. A load lives in an AssetOp
 * shared by its handles, waiters and queued closures. Outcomes are posted to the main thread and
 * go through Complete, so the caller holds the handle before a callback can run. Those posts hold
 * a weak reference to the State and are dropped once that engine is gone. Loaders and registered
 * prefabs stay for the program, while the manifest entries go with the engine.
 */
#include "engine/kits/asset_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/threading.h"

namespace engine {

std::string_view ToString(AssetKind kind) {
  switch (kind) {
    case AssetKind::Prefab: return "Prefab";
    case AssetKind::Sprite: return "Sprite";
    case AssetKind::SpriteAtlas: return "SpriteAtlas";
    case AssetKind::Text: return "Text";
    case AssetKind::Audio: return "Audio";
  }
  return "Unknown";
}

namespace detail {
// The shared state of one load. It is itself the wait object that a co_await on a handle uses, and
// `released` is never cleared again.
struct AssetOp : CustomWait {
  explicit AssetOp(AssetLocation loc) : location(std::move(loc)) {}
  // A release ends the wait as well; otherwise a coroutine waiting on a load released early would
  // depend on the worker still finishing.
  bool keepWaiting() const override { return !done && !released; }
  AssetLocation location;
  bool done = false;
  bool released = false;
  AssetStatus status = AssetStatus::None;
  std::string error;
  std::any result;
  std::vector<std::function<void(const AssetHandle&)>> callbacks;
};
}  // namespace detail

namespace detail {
// The loaders of kinds owned by other modules (module_loaders.cpp).
void RegisterModuleLoaders(std::map<AssetKind, AssetCatalogue::AssetLoader>& loaders);
}  // namespace detail

namespace AssetCatalogue {
namespace {
std::string Stem(const std::string& file) { return std::filesystem::path(file).stem().string(); }

std::map<std::string, Prefab, std::less<>>& Prefabs() {
  static std::map<std::string, Prefab, std::less<>> p;
  return p;
}

std::any TextFromBytes(const AssetLocation& loc, std::vector<uint8_t>&& bytes) {
  // Drops a UTF-8 byte-order mark: the bytes EF BB BF 41 give the text "A". Files under three
  // bytes are taken whole.
  size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  auto t = std::make_shared<TextAsset>();
  t->name = Stem(loc.file);
  t->text.assign(bytes.begin() + static_cast<long>(skip), bytes.end());
  return t;
}

// Ignores the incoming bytes, as the address alone finds the prefab. The exception for a missing
// or empty builder is caught in RunStage and becomes the load's error text. The result holds its
// own copy of the Prefab, so registering another under the address later does not replace it.
std::any PrefabByAddress(const AssetLocation& loc, std::any&&) {
  auto it = Prefabs().find(loc.address);
  if (it == Prefabs().end() || !it->second)
    throw std::runtime_error("no prefab is registered under '" + loc.address + "'");
  return std::make_shared<Prefab>(it->second);
}

// Loaders are kept for the program; registration may come from any thread.
struct Loaders {
  std::mutex mu;
  std::map<AssetKind, AssetLoader> byKind;
  Loaders() {
    byKind[AssetKind::Text] = AssetLoader{&TextFromBytes, {}};
    byKind[AssetKind::Prefab] = AssetLoader{{}, &PrefabByAddress};
    // The map is handed over directly because L() is still constructing its static here; going
    // through RegisterLoader would re-enter that initialisation. Running last, this may also
    // replace the two loaders above.
    engine::detail::RegisterModuleLoaders(byKind);
  }
  // Copies the loader out under the lock, so its stages run without holding the mutex, and a
  // replacement registered meanwhile affects later loads only.
  bool Find(AssetKind kind, AssetLoader& out) {
    std::lock_guard l(mu);
    auto it = byKind.find(kind);
    if (it == byKind.end()) return false;
    out = it->second;
    return true;
  }
};
Loaders& L() {
  static Loaders l;
  return l;
}

// The exact, case-sensitive inverse of ToString. A new kind must be added to this list too, or
// manifest entries naming it are skipped.
std::optional<AssetKind> KindFromString(std::string_view s) {
  for (AssetKind k : {AssetKind::Prefab, AssetKind::Sprite, AssetKind::SpriteAtlas, AssetKind::Text, AssetKind::Audio})
    if (ToString(k) == s) return k;
  return std::nullopt;
}

struct ManifestEntry {
  std::string address, kind, file;
  std::vector<std::string> labels;
  void JsonFields(auto& f) { f("address", address)("kind", kind)("file", file)("labels", labels); }
};
struct Manifest {
  std::vector<ManifestEntry> assets;
  void JsonFields(auto& f) { f("assets", assets); }
};

// The catalogue of the running engine.
struct State : System {
  bool loaded = false;
  std::vector<AssetLocation> entries;
  std::shared_ptr<int> alive = std::make_shared<int>(0);  // completions check it is still there

  void EnsureLoaded() {
    if (loaded) return;
    // Set before reading, so a missing or broken manifest is reported once and not retried on
    // every access.
    loaded = true;
    std::string root = Application::assetsPath();
    std::string path = root + "/catalogue.json";
    auto text = files::ReadText(path);
    if (!text) {
      log::Warning("AssetCatalogue: no manifest at " + path + "; the catalogue is empty");
      return;
    }
    entries = AssetCatalogue::ReadManifest(*text, root, path);
  }
};
}  // namespace

// Bad entries are dropped one by one, but a parse error empties the whole catalogue. Prefabs need
// no file since they come from code; any other kind needs one that SafePath accepts under `root`.
// The entry keeps its relative file, which LoadAsset resolves again.
std::vector<AssetLocation> ReadManifest(std::string_view text, const std::string& root,
                                         const std::string& path) {
  Manifest m;
  try {
    m = json::FromJson<Manifest>(text);
  } catch (const json::ParseError& e) {
    log::Error("AssetCatalogue: " + path + " is broken (" + e.what() + "); the catalogue is empty");
    return {};
  }
  std::vector<AssetLocation> entries;
  for (auto& e : m.assets) {
    auto kind = KindFromString(e.kind);
    if (e.address.empty() || !kind) {
      log::Error("AssetCatalogue: skipping an entry with address '" + e.address + "' and kind '" + e.kind + "'");
      continue;
    }
    if (*kind != AssetKind::Prefab && (e.file.empty() || files::SafePath(root, e.file).empty())) {
      log::Error("AssetCatalogue: skipping '" + e.address + "': it needs a file inside the assets folder");
      continue;
    }
    entries.push_back(AssetLocation{e.address, *kind, e.file, e.labels});
  }
  return entries;
}

namespace {
// Every access to the catalogue goes through here, so the manifest is read on first use in each
// engine.
State& S() {
  auto& s = Runtime::Get().GetOrAddSystem<State>(0);
  s.EnsureLoaded();
  return s;
}

void RunCallbacks(const std::shared_ptr<detail::AssetOp>& op) {
  // The list is taken out first, so a callback that registers another one does not change the
  // vector being walked; the new one is run by a later post.
  auto cbs = std::exchange(op->callbacks, {});
  AssetHandle h(op);
  for (auto& cb : cbs) {
    // A callback may release the handle, and the remaining ones must then not run.
    if (op->released) return;
    Guard("asset load completion", nullptr, [&] { cb(h); });
  }
}

// Ends a load on the main thread. `done` is set even after a release, but the result is then
// dropped and nothing is logged or called. Status, error and result are all in place before the
// callbacks look at them.
void Complete(const std::shared_ptr<detail::AssetOp>& op, AssetStatus status, std::string error, std::any result) {
  op->done = true;
  if (op->released) return;
  op->status = status;
  op->error = std::move(error);
  op->result = std::move(result);
  if (status == AssetStatus::Failed) log::Error("AssetCatalogue: loading '" + op->location.address + "' failed: " + op->error);
  RunCallbacks(op);
}

// Posts `fn` to the main thread of this engine; dropped when the engine has gone meanwhile.
void PostHere(std::weak_ptr<int> alive, std::function<void()> fn) {
  MainThread::Post([alive = std::move(alive), fn = std::move(fn)] {
    if (alive.lock()) fn();
  });
}

// Posted instead of completed at once, so even an immediate failure arrives after LoadAsset has
// returned and the caller could add callbacks.
void Fail(const std::shared_ptr<detail::AssetOp>& op, std::string error) {
  PostHere(S().alive, [op, error = std::move(error)]() mutable { Complete(op, AssetStatus::Failed, std::move(error), {}); });
}

// Runs a loader stage, turning exceptions and empty results into a failure text.
template <class F, class In>
std::any RunStage(const F& stage, const AssetLocation& loc, In&& in, std::string& error) {
  // `error` stays untouched on success, so callers test it for emptiness to tell the outcomes
  // apart.
  try {
    std::any r = stage(loc, std::forward<In>(in));
    if (!r.has_value()) error = "the loader made nothing of it";
    return r;
  } catch (...) {
    error = CurrentExceptionText();
    return {};
  }
}
}  // namespace

void RegisterLoader(AssetKind kind, AssetLoader loader) {
  std::lock_guard l(L().mu);
  L().byKind[kind] = std::move(loader);
}

bool HasLoader(AssetKind kind) {
  AssetLoader e;
  return L().Find(kind, e);
}

void RegisterPrefab(std::string address, Prefab prefab) { Prefabs()[std::move(address)] = std::move(prefab); }

std::shared_ptr<LocationsRequest> LoadResourceLocations(std::string_view label, AssetKind kind) {
  std::vector<AssetLocation> out;
  for (auto& e : S().entries)
    if (e.kind == kind && std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) out.push_back(e);
  return std::make_shared<LocationsRequest>(std::move(out));
}

// With duplicate addresses the first manifest entry wins. For an unknown address an op is still
// made, so the failure arrives through the handle like any other; the Text kind in it is just a
// filler.
AssetHandle LoadAsset(std::string_view address) {
  for (auto& e : S().entries)
    if (e.address == address) return LoadAsset(e);
  auto op = std::make_shared<detail::AssetOp>(AssetLocation{std::string(address), AssetKind::Text, "", {}});
  Fail(op, "no asset has this address");
  return AssetHandle(op);
}

AssetHandle LoadAsset(const AssetLocation& location) {
  auto op = std::make_shared<detail::AssetOp>(location);
  AssetHandle handle(op);
  AssetLoader loader;
  if (!L().Find(location.kind, loader)) {
    Fail(op, "no loader for the asset kind " + std::string(ToString(location.kind)));
    return handle;
  }
  std::weak_ptr<int> alive = S().alive;
  // The main-thread end of a load: the main stage, then the handle's callbacks.
  std::string path = location.file.empty() ? "" : files::SafePath(Application::assetsPath(), location.file);
  // The stages get the full path, while the handle's location() keeps the relative one from the
  // manifest.
  AssetLocation resolved = location;
  resolved.file = path;
  // Skips the main stage when the load was released in the meantime or the worker already reported
  // an error. Otherwise that stage may still set `error`, which is why it is tested again
  // afterwards.
  auto finish = [op, onMain = loader.onMain, resolved](std::any value, std::string error) mutable {
    if (op->released) {
      op->done = true;
      return;
    }
    if (error.empty() && onMain) value = RunStage(onMain, resolved, std::move(value), error);
    if (error.empty())
      Complete(op, AssetStatus::Succeeded, "", std::move(value));
    else
      Complete(op, AssetStatus::Failed, std::move(error), {});
  };
  // Nothing to read, so the worker is bypassed and the main stage gets an empty byte vector.
  if (location.file.empty()) {
    PostHere(alive, [finish = std::move(finish)]() mutable { finish(std::any(std::vector<uint8_t>{}), ""); });
    return handle;
  }
  // The entry names a file but SafePath gave nothing back. Locations built by hand reach this
  // check without passing through ReadManifest.
  if (path.empty()) {
    Fail(op, "its file leaves the assets folder");
    return handle;
  }
  // Only captured values are used on the worker; `alive` was fetched beforehand because S()
  // reaches into the running engine.
  RunOnWorker([alive, finish = std::move(finish), onWorker = std::move(loader.onWorker), loc = std::move(resolved),
               path](const CancellationToken&) mutable {
    std::string error;
    std::any value;
    if (auto bytes = files::ReadBytes(path)) {
      if (onWorker)
        value = RunStage(onWorker, loc, std::move(*bytes), error);
      else
        value = std::move(*bytes);
    } else {
      error = "cannot read " + path;
    }
    // The closure takes the load along, so nothing of it is left to die on this thread.
    PostHere(alive, [finish = std::move(finish), value = std::move(value), error = std::move(error)]() mutable {
      finish(std::move(value), std::move(error));
    });
  });
  return handle;
}

// Frees the result and the callbacks at once, though the op itself lives until its last holder
// lets go. A load still under way is not interrupted: finish sees the flag and discards the value.
// The handle is not reset, so releasing it or a copy again logs an error and returns false.
bool Release(AssetHandle& handle) {
  if (!handle.IsValid()) {
    log::Error("AssetCatalogue: releasing an invalid asset handle");
    return false;
  }
  auto& op = *handle.op();
  op.released = true;
  op.result.reset();
  op.callbacks.clear();
  return true;
}
}  // namespace AssetCatalogue

// --- AssetHandle --------------------------------------------------------------------------------

bool AssetHandle::IsValid() const { return op_ && !op_->released; }
// Unlike Status(), this still answers true after the release of a finished load.
bool AssetHandle::IsDone() const { return op_ && op_->done; }
AssetStatus AssetHandle::Status() const { return IsValid() ? op_->status : AssetStatus::None; }

const std::string& AssetHandle::error() const {
  static const std::string none;
  return op_ ? op_->error : none;
}

const AssetLocation& AssetHandle::location() const {
  static const AssetLocation none;
  return op_ ? op_->location : none;
}

// Null for an empty or released handle. While loading or after a failure it points to an empty
// any, from which Result's any_cast also gives null.
const std::any* AssetHandle::ResultAny() const { return IsValid() ? &op_->result : nullptr; }

void AssetHandle::OnCompleted(std::function<void(const AssetHandle&)> fn) const {
  if (!fn || !IsValid()) return;
  op_->callbacks.push_back(std::move(fn));
  // The load has already run its callbacks, so another pass is posted. Two late registrations post
  // two passes: the first takes both callbacks and the second finds an empty list.
  if (op_->done) {
    auto op = op_;
    AssetCatalogue::PostHere(AssetCatalogue::S().alive, [op] { AssetCatalogue::RunCallbacks(op); });
  }
}

std::shared_ptr<CustomWait> AssetHandle::Wait() const {
  if (op_) return op_;
  // A handle without a load gets an already finished op, so co_await on it does not wait forever.
  auto none = std::make_shared<detail::AssetOp>(AssetLocation{});
  none->done = true;
  return none;
}

}  // namespace engine
