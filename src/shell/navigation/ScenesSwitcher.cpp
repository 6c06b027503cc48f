/*
 * Runs a scene change as a coroutine: cover the screen, perhaps ask for an ad, load, then uncover.
 * ShowTransition and HideTransition share the current overlay and its animator, and the waits in
 * HideRoutine follow the animator's states, so the state and trigger names here must match the
 * controller built in Transitions.cpp. Touch is blocked as the cover goes up and released when the
 * hide ends, so each show needs a later hide, also when loading fails.
 */
#include "shell/navigation/ScenesSwitcher.h"

#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/Log.h"
#include "ads/AdsHandler.h"

namespace game {

const char* LoadSceneModeName(engine::LoadSceneMode mode) {
  return mode == engine::LoadSceneMode::Single ? "Single" : "Additive";
}

void ScenesSwitcher::Awake() {
  PersistentSingleton::Awake();
  // A second copy stops here; the base Awake has to run first, as it settles which one is the
  // duplicate.
  if (IsDuplicate()) return;
  // Set here as well as at Start: a switch asked for in the first frame hides before Start.
  Start();
}

void ScenesSwitcher::Start() {
  _showKeyHash = engine::Animator::StringToHash("Show");
  _hideKeyHash = engine::Animator::StringToHash("Hide");
  _loadKeyHash = engine::Animator::StringToHash("Load");
}

void ScenesSwitcher::SwitchScene(const std::string& sceneName, engine::LoadSceneMode mode, bool showInterstitialAds) {
  if (!InstanceIfExists()) {
    Log::ToConsole("ScenesSwitcher Instance is NULL!");
    return;
  }
  // The index -1 tells the routine to load by name; any index from 0 up takes precedence over the
  // name.
  InstanceIfExists()->StartCoroutine(InstanceIfExists()->SwitchRoutine(sceneName, -1, mode, showInterstitialAds));
}

void ScenesSwitcher::SwitchScene(int buildIndex, engine::LoadSceneMode mode, bool showInterstitialAds) {
  if (!InstanceIfExists()) {
    Log::ToConsole("ScenesSwitcher Instance is NULL!");
    return;
  }
  InstanceIfExists()->StartCoroutine(InstanceIfExists()->SwitchRoutine("", buildIndex, mode, showInterstitialAds));
}

void ScenesSwitcher::RequestInterstitial() {
  if (auto* ads = ZizuVazUdivaz::Modules::Ads::Scripts::AdsHandler::Instance())
    ads->ShowInterstitialAd();
  else
    Log::ToConsole("AdsHandler Instance is NULL!");
}

// The name is taken by value because the routine goes on after SwitchScene has returned and the
// caller's string may be gone.
engine::Routine ScenesSwitcher::SwitchRoutine(std::string sceneName, int buildIndex, engine::LoadSceneMode mode,
                                              bool showInterstitialAds) {
  ShowTransition(LoadingTransitionType::DefaultTransition);
  // The cover takes 0.45 s (kCover in Transitions.cpp), so after half a second the ad is requested
  // behind a covered screen. The second half second passes with or without an ad, before loading
  // starts.
  co_await engine::WaitForSeconds(0.5f);
  if (showInterstitialAds) RequestInterstitial();
  co_await engine::WaitForSeconds(0.5f);
  std::string label = buildIndex >= 0 ? engine::SceneManager::GetSceneNameByBuildIndex(buildIndex) : sceneName;
  auto op = buildIndex >= 0 ? engine::SceneManager::LoadSceneAsync(buildIndex, mode)
                            : engine::SceneManager::LoadSceneAsync(sceneName, mode);
  if (!op) {
    engine::log::Error("Failed to load scene: " + (buildIndex >= 0 ? engine::Format("#{0}", buildIndex) : sceneName));
    // The current scene stays: uncover it so the child can go on.
    HideTransition();
    co_return;
  }
  co_await engine::WaitUntil([op] { return op->isDone(); });
  Log::ToConsole(engine::Format("Scene : {0} Loaded Successfully. LoadSceneMode : {1}", label, LoadSceneModeName(mode)));
  HideTransition();
}

void ScenesSwitcher::ShowTransition(LoadingTransitionType type) {
  CanvasPanelsManager::BlockTouch(true);
  // An overlay that is already up is kept, even if another type is asked for, and its "Show"
  // trigger is not fired again.
  if (_transitionObject && _transitionObject->activeSelf()) return;
  auto it = _transitionDictionary.find(type);
  _transitionObject = it == _transitionDictionary.end() ? nullptr : it->second;
  if (!_transitionObject) {
    Log::ToConsole("Invalid Transition Type");
    return;
  }
  _transitionObject->SetActive(true);
  _transitionAnimator = _transitionObject->GetComponentInChildren<engine::Animator>();
  if (_transitionAnimator) _transitionAnimator->SetTrigger(_showKeyHash);
}

// True when the animator is destroyed, disabled or on an inactive object; its state can then no
// longer advance, and waiting for it would never end.
bool ScenesSwitcher::TransitionGone() const {
  engine::Animator* a = _transitionAnimator.get();
  return !a || !a->isActiveAndEnabled();
}

bool ScenesSwitcher::StateIs(int hash) const {
  return _transitionAnimator && _transitionAnimator->GetCurrentAnimatorStateInfo(0).shortNameHash == hash;
}

// Progress through the current state as a fraction of its clip: 0.95 of the 0.45 s "Hide" clip is
// about 0.43 s.
float ScenesSwitcher::StateTime() const {
  return _transitionAnimator ? _transitionAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
}

void ScenesSwitcher::HideTransition() {
  // A hide asked for while another runs is dropped, so only one routine drives the animator.
  if (_alreadyHiding) return;
  if (!_transitionObject || !_transitionObject->activeSelf() || !_transitionAnimator) {
    // Nothing covers the screen (never shown, an unknown type, or already uncovered by an
    // earlier hide): the hide counts as done, and touch comes back.
    CanvasPanelsManager::BlockTouch(false);
    return;
  }
  StartCoroutine(HideRoutine());
}

engine::Routine ScenesSwitcher::HideRoutine() {
  _alreadyHiding = true;
  Log::ToConsole(engine::Format("Hiding Transition {0} : {1}", _transitionAnimator->gameObject()->name(), "True"));
  // Each wait also ends when the transition is switched off or destroyed under it, so a lost
  // transition never blocks every later hide.
  co_await engine::WaitUntil([this] { return TransitionGone() || StateIs(_loadKeyHash); });
  // The covered pose stays for at least about 0.285 s (0.95 of the 0.3 s clip), so a very quick
  // load does not make the cover flash by.
  co_await engine::WaitUntil([this] { return TransitionGone() || StateTime() > 0.95f; });
  if (_transitionAnimator) _transitionAnimator->SetTrigger(_hideKeyHash);
  // The state must change before its time is read: right after the trigger the animator may still
  // be in "Load", whose time is already past 0.95, and the overlay would vanish without its
  // closing animation.
  co_await engine::WaitUntil([this] { return TransitionGone() || StateIs(_hideKeyHash); });
  co_await engine::WaitUntil([this] { return TransitionGone() || StateTime() > 0.95f; });
  // Switching the overlay off also lets the next ShowTransition through, which returns early while
  // it is active.
  if (_transitionObject) _transitionObject->SetActive(false);
  _alreadyHiding = false;
  CanvasPanelsManager::BlockTouch(false);
}

}  // namespace game
