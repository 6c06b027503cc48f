/*
 * Keeps one shared helper whose map of asset locations is filled by an asynchronous routine, and
 * loads single assets out of that map. Callers wait on WaitForInit first, since LoadAt refuses
 * requests while the fetch is running. Completed loads not kept for the run gather in a shared
 * list, which the scene-unload listener empties and releases.
 */
#include "common/LabelAssetsHelper.h"

namespace game {

namespace {
struct HelperState {
  std::unique_ptr<LabelAssetsHelper> instance;
  std::shared_ptr<WaitForLabelAssetsHelper> waitForInit;
  std::vector<engine::AssetHandle> handles;
  engine::ListenerToken unloadToken;
  bool listening = false;
};
HelperState& S() {
  // Built on first call, so it is ready for other static initialisers whatever their order.
  static HelperState s;
  return s;
}
// Every engine run starts without a helper.
const bool kReset = engine::RegisterProgramLoad([] { S() = HelperState{}; });

// Fills the helper's map label by label; ownerless on purpose: it belongs to the helper, which
// lives for the run, not to whatever first asked for the helper.
engine::Task<> FetchLocations(engine::Ownerless, LabelAssetsHelper* helper, LabelAssetsHelper::LabelTable table,
                              std::shared_ptr<WaitForLabelAssetsHelper> wait) {
  // The table is taken by value, so these references stay valid across the await below.
  for (auto& [label, kind] : table) {
    auto request = engine::AssetCatalogue::LoadResourceLocations(label, kind);
    co_await request;
    // A newer helper replaced this one meanwhile.
    if (S().instance.get() != helper) co_return;
    if (!request || request->result().empty()) {
      // A label the app packages nothing under is only a fault once something asks for it
      // (LoadAt says so then): at start-up it is a note.
      engine::log::Info("No resource locations found for " + label);
      continue;
    }
    // Appends, so labels of the same kind share one list in table order.
    auto& list = helper->_iResourcesLocations[kind];
    list.insert(list.end(), request->result().begin(), request->result().end());
  }
  // Reached even when some labels gave nothing: the end of the wait means the fetch is over, not
  // that every label was found.
  wait->StopWaiting();
}
}  // namespace

const LabelAssetsHelper::LabelTable& LabelAssetsHelper::LabelAndTypes() {
  static const LabelTable table = {
      {"GamePrefabs", engine::AssetKind::Prefab}, {"Sprites", engine::AssetKind::Sprite},
      {"SpriteAtlas", engine::AssetKind::SpriteAtlas}, {"Json", engine::AssetKind::Text},
      {"Audios", engine::AssetKind::Audio},
  };
  return table;
}

LabelAssetsHelper* LabelAssetsHelper::Instance() {
  (void)kReset;
  if (!S().instance) Init(LabelAndTypes());
  return S().instance.get();
}

// Replacing the instance destroys the previous helper, so pointers obtained earlier from Instance
// are dead after this call. The new instance must be in place before the fetch starts, because the
// routine compares it with its own helper and quits on a mismatch.
LabelAssetsHelper* LabelAssetsHelper::Init(const LabelTable& labelAndTypes) {
  auto& s = S();
  s.waitForInit = std::make_shared<WaitForLabelAssetsHelper>();
  s.instance = std::make_unique<LabelAssetsHelper>();
  FetchLocations(engine::ownerless, s.instance.get(), labelAndTypes, s.waitForInit);
  s.handles.clear();
  // The listener is a static function and outlives any one helper, so it is registered once and
  // not again on later calls.
  if (!s.listening) {
    s.unloadToken = engine::SceneManager::sceneUnloaded().Add(&LabelAssetsHelper::OnSceneUnloaded);
    s.listening = true;
  }
  return s.instance.get();
}

std::shared_ptr<WaitForLabelAssetsHelper> LabelAssetsHelper::WaitForInit() {
  if (!S().waitForInit) Instance();
  return S().waitForInit;
}

std::vector<engine::AssetHandle>& LabelAssetsHelper::_asyncOperationHandlesList() { return S().handles; }

std::shared_ptr<WaitForLabelAssetsHelper> LabelAssetsHelper::LoadAt(
    engine::AssetKind kind, const std::string& assetName, std::function<void(const engine::AssetHandle&)> onComplete,
    bool doNotDestroyOnLoad) {
  if (S().waitForInit && S().waitForInit->keepWaiting()) {
    engine::log::Error("LabelAssetsHelper is not initialized yet; wait for LabelAssetsHelper::WaitForInit() first");
    return nullptr;
  }
  auto found = _iResourcesLocations.find(kind);
  if (found == _iResourcesLocations.end() || found->second.empty()) {
    engine::log::Error(engine::Format("No asset found of type: {0}", engine::ToString(kind)));
    return nullptr;
  }
  const engine::AssetLocation* location = nullptr;
  // A substring match where the first hit wins: "Hero" also finds "SuperHero" if that is listed
  // earlier, and an empty name matches the first location.
  for (auto& l : found->second)
    if (l.ToString().find(assetName) != std::string::npos) {
      location = &l;
      break;
    }
  if (!location) {
    engine::log::Error("No asset found matching: " + assetName);
    return nullptr;
  }
  auto wait = std::make_shared<WaitForLabelAssetsHelper>();
  wait->OperationHandle = engine::AssetCatalogue::LoadAsset(*location);
  // The wait holds the load handle and this callback hangs on that same load, so a strong pointer
  // here could keep both alive through each other. If the caller drops the wait, onComplete still
  // runs.
  std::weak_ptr<WaitForLabelAssetsHelper> weak = wait;
  wait->OperationHandle.OnCompleted([weak, onComplete = std::move(onComplete), doNotDestroyOnLoad](const engine::AssetHandle& h) {
    onComplete(h);
    if (auto w = weak.lock()) w->StopWaiting();
    // Listed only on completion, so a load that finishes after a scene unload stays until the next
    // one.
    if (!doNotDestroyOnLoad) S().handles.push_back(h);
  });
  return wait;
}

void LabelAssetsHelper::OnSceneUnloaded(engine::Scene*) {
  // The shared list is emptied before anything is released, so a handle added meanwhile lands in
  // the new list and does not disturb this loop.
  auto handles = std::exchange(S().handles, {});
  for (auto& h : handles)
    if (h.IsValid()) engine::AssetCatalogue::Release(h);
}

void LabelAssetsInitHandler::Awake() { LabelAssetsHelper::Init(LabelAssetsHelper::LabelAndTypes()); }

}  // namespace game
