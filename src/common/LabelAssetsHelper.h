#pragma once
// Assets loaded on demand by label and name from the asset catalogue. The locations of every
// label are fetched once; a load is released at the next scene unload (additive ones too)
// unless the caller keeps it for the run.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/kits/asset_catalogue.h"
#include "engine/kits/sprite_atlas.h"
#include "engine/render/sprite.h"

namespace game {

// What a routine yields on: the start-up fetch, or one load.
class WaitForLabelAssetsHelper : public engine::CustomWait {
 public:
  bool _isLoading = true;
  engine::AssetHandle OperationHandle;  // empty for the start-up wait
  void StopWaiting() { _isLoading = false; }
  bool keepWaiting() const override { return _isLoading; }
};

namespace detail {
template <class T>
struct LabelAssetKind;
// The catalogue kind of prefabs.
template <>
struct LabelAssetKind<engine::Prefab> {
  static constexpr engine::AssetKind value = engine::AssetKind::Prefab;
};
// The catalogue kind of sprites.
template <>
struct LabelAssetKind<engine::Sprite> {
  static constexpr engine::AssetKind value = engine::AssetKind::Sprite;
};
// The catalogue kind of sprite atlases.
template <>
struct LabelAssetKind<engine::SpriteAtlas> {
  static constexpr engine::AssetKind value = engine::AssetKind::SpriteAtlas;
};
// The catalogue kind of texts.
template <>
struct LabelAssetKind<engine::TextAsset> {
  static constexpr engine::AssetKind value = engine::AssetKind::Text;
};
// The catalogue kind of sounds.
template <>
struct LabelAssetKind<engine::AudioClip> {
  static constexpr engine::AssetKind value = engine::AssetKind::Audio;
};
}  // namespace detail

// Fetches the label locations once and loads assets by label and name.
class LabelAssetsHelper {
 public:
  using LabelTable = std::vector<std::pair<std::string, engine::AssetKind>>;
  // "GamePrefabs", "Sprites", "SpriteAtlas", "Json", "Audios" with their kinds.
  static const LabelTable& LabelAndTypes();

  // Made with the label table on first use.
  static LabelAssetsHelper* Instance();
  // A fresh helper (loads remembered by an earlier one are no longer released).
  static LabelAssetsHelper* Init(const LabelTable& labelAndTypes);
  static std::shared_ptr<WaitForLabelAssetsHelper> WaitForInit();
  // Loads to release at the next scene unload.
  static std::vector<engine::AssetHandle>& _asyncOperationHandlesList();

  std::map<engine::AssetKind, std::vector<engine::AssetLocation>> _iResourcesLocations;

  // The first location of T's kind whose address contains `assetName`; null (and a log line)
  // when the helper is still fetching or nothing matches. `onComplete` gets what the load
  // delivers (null when it failed).
  template <class T>
  std::shared_ptr<WaitForLabelAssetsHelper> LoadAsset(const std::string& assetName, std::function<void(T*)> onComplete,
                                                      bool doNotDestroyOnLoad = false) {
    return LoadAt(detail::LabelAssetKind<T>::value, assetName,
                  [onComplete = std::move(onComplete)](const engine::AssetHandle& h) {
                    if (onComplete) onComplete(h.Result<T>());
                  },
                  doNotDestroyOnLoad);
  }

  static void OnSceneUnloaded(engine::Scene* scene);

 private:
  std::shared_ptr<WaitForLabelAssetsHelper> LoadAt(engine::AssetKind kind, const std::string& assetName,
                                                   std::function<void(const engine::AssetHandle&)> onComplete,
                                                   bool doNotDestroyOnLoad);
};

// Starts the helper when the splash scene wakes.
class LabelAssetsInitHandler : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace game
