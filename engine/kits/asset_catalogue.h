#pragma once
// Assets loaded on demand by address, grouped by labels, from the manifest
// "<assets>/catalogue.json":
//
//   { "assets": [
//       { "address": "Prefabs/Victory_Effect 1", "kind": "Prefab", "labels": ["GamePrefabs"] },
//       { "address": "Json/levels", "kind": "Text", "file": "Catalogue/levels.json", "labels": ["Json"] } ] }
//
// Kinds and what Result<T>() gives: "Prefab" (Prefab: the builder registered from code under
// the address), "Sprite" (Sprite over a whole PNG/JPG), "SpriteAtlas" (SpriteAtlas, see
// sprite_atlas.h), "Text" (TextAsset) and "Audio" (AudioClip from WAV/OGG, destroyed when the
// load is released). Files are paths under the assets folder and must stay inside it. Every
// kind's loader may be replaced (RegisterLoader).
//
//   auto locs = AssetCatalogue::LoadResourceLocations("GamePrefabs", AssetKind::Prefab);
//   co_await locs;                    // awaitable like every asynchronous operation
//   AssetHandle h = AssetCatalogue::LoadAsset(locs->result().front());
//   co_await h;                       // or h.OnCompleted(...)
//   if (const Prefab* p = h.Result<Prefab>()) Instantiate(*p);
//   AssetCatalogue::Release(h);       // every copy of h is invalid afterwards
//
// Loads finish on the main thread at the start of a later frame; a failure is logged and ends
// the load as Failed. The catalogue state belongs to the running engine.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace engine {

enum class AssetKind { Prefab, Sprite, SpriteAtlas, Text, Audio };
// "Prefab", "Sprite", "SpriteAtlas", "Text", "Audio".
std::string_view ToString(AssetKind kind);

// One manifest entry: address, kind, file and labels.
struct AssetLocation {
  std::string address;
  AssetKind kind = AssetKind::Text;
  std::string file;  // under the assets folder; empty for prefabs
  std::vector<std::string> labels;
  // The text form callers match names against: the address.
  const std::string& ToString() const { return address; }
};

// What the Text kind loads: the file's UTF-8 text (a byte-order mark dropped).
struct TextAsset {
  std::string name;  // the file name without folder and extension
  std::string text;
};

enum class AssetStatus { None, Succeeded, Failed };

namespace detail {
struct AssetOp;
}

// A load. Copies share it; Release makes all of them invalid.
class AssetHandle {
 public:
  AssetHandle() {}
  explicit AssetHandle(std::shared_ptr<detail::AssetOp> op) : op_(std::move(op)) {}

  bool IsValid() const;
  bool IsDone() const;
  AssetStatus Status() const;  // None while loading
  const std::string& error() const;
  const AssetLocation& location() const;
  // The loaded asset, when the load succeeded with a T and the handle is valid.
  template <class T>
  T* Result() const {
    auto* p = std::any_cast<std::shared_ptr<T>>(ResultAny());
    return p ? p->get() : nullptr;
  }
  // Runs on the main thread once the load has ended (on a later frame if it already has),
  // through the callback boundary; not after a release.
  void OnCompleted(std::function<void(const AssetHandle&)> fn) const;

  // Waits until the load has ended.
  auto operator co_await() const { return engine::operator co_await(Wait()); }

  friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a.op_ == b.op_; }
  const std::shared_ptr<detail::AssetOp>& op() const { return op_; }

 private:
  const std::any* ResultAny() const;
  std::shared_ptr<CustomWait> Wait() const;
  std::shared_ptr<detail::AssetOp> op_;
};

// The answer to a locations query; done at once (the manifest is local), awaitable anyway.
class LocationsRequest : public CustomWait {
 public:
  explicit LocationsRequest(std::vector<AssetLocation> r) : result_(std::move(r)) {}
  bool keepWaiting() const override { return false; }
  bool isDone() const { return true; }
  // In manifest order; empty when nothing carries the label with that kind.
  const std::vector<AssetLocation>& result() const { return result_; }

 private:
  std::vector<AssetLocation> result_;
};

// Which thread a one-stage loader runs on. Worker stages must not touch engine objects.
enum class LoaderThread { Main, Worker };

namespace AssetCatalogue {
// How a kind is loaded: the file's bytes (empty for entries without a file) go through the
// worker stage, its value through the main-thread stage; a missing stage passes its input on.
// The final value is a std::any holding a std::shared_ptr<T>. A stage that throws or gives an
// empty any fails the load. Stages see the location with `file` as the full, checked path.
struct AssetLoader {
  std::function<std::any(const AssetLocation&, std::vector<uint8_t>&&)> onWorker;
  std::function<std::any(const AssetLocation&, std::any&&)> onMain;
};
// The entries of a manifest's text that can be used (the others are skipped with a log line);
// files must lie inside `root`. `path` names the manifest in log lines.
std::vector<AssetLocation> ReadManifest(std::string_view text, const std::string& root, const std::string& path);
// Registers (or replaces) the loader of a kind.
void RegisterLoader(AssetKind kind, AssetLoader loader);

// One stage on one thread; Result<T>() then gives the T.
template <class T>
void RegisterLoader(AssetKind kind,
                    std::function<std::shared_ptr<T>(const AssetLocation&, std::vector<uint8_t>&&)> load,
                    LoaderThread thread = LoaderThread::Main) {
  auto wrap = [](std::shared_ptr<T> p) { return p ? std::any(std::move(p)) : std::any(); };
  AssetLoader l;
  if (thread == LoaderThread::Worker) {
    l.onWorker = [load, wrap](const AssetLocation& loc, std::vector<uint8_t>&& bytes) { return wrap(load(loc, std::move(bytes))); };
  } else {
    l.onMain = [load, wrap](const AssetLocation& loc, std::any&& in) {
      auto bytes = std::any_cast<std::vector<uint8_t>>(std::move(in));
      return wrap(load(loc, std::move(bytes)));
    };
  }
  RegisterLoader(kind, std::move(l));
}

// Decoding on a worker (bytes to a D), then making the T on the main thread.
template <class T, class D>
void RegisterDecodingLoader(AssetKind kind, std::function<D(const AssetLocation&, std::vector<uint8_t>&&)> decode,
                            std::function<std::shared_ptr<T>(const AssetLocation&, D&&)> make) {
  AssetLoader l;
  l.onWorker = [decode](const AssetLocation& loc, std::vector<uint8_t>&& bytes) {
    return std::any(std::make_shared<D>(decode(loc, std::move(bytes))));
  };
  l.onMain = [make](const AssetLocation& loc, std::any&& in) {
    auto d = std::any_cast<std::shared_ptr<D>>(std::move(in));
    std::shared_ptr<T> p = make(loc, std::move(*d));
    return p ? std::any(std::move(p)) : std::any();
  };
  RegisterLoader(kind, std::move(l));
}
bool HasLoader(AssetKind kind);

// The builder behind a "Prefab" entry of the manifest (kept for the program).
void RegisterPrefab(std::string address, Prefab prefab);

// Every location with that label and kind, in manifest order.
std::shared_ptr<LocationsRequest> LoadResourceLocations(std::string_view label, AssetKind kind);
// Starts a load. An unknown address or kind without a loader fails the load (logged).
AssetHandle LoadAsset(const AssetLocation& location);
AssetHandle LoadAsset(std::string_view address);
// Frees the load's asset; every copy of the handle turns invalid. False (and an error line)
// for an invalid handle.
bool Release(AssetHandle& handle);
}  // namespace AssetCatalogue

}  // namespace engine
