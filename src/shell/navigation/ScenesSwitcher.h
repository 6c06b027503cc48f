#pragma once
// Every change of scene goes through here: the screen is covered by an animated transition,
// an interstitial may be shown behind it, the scene loads and the screen is uncovered once the
// covering animation has played. Touch is blocked while a transition is up.
#include <map>
#include <string>

#include "minigame/ShellHooks.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"

namespace game {

class ScenesSwitcher : public engine::PersistentSingleton<ScenesSwitcher> {
 public:
  using LoadingTransitionType = ::game::LoadingTransitionType;
  // One full-screen overlay with an animator per type (scene data). Its animator has the
  // triggers "Show" and "Hide" and the states "Load" (screen covered) and "Hide".
  using TransitionDictionary = std::map<LoadingTransitionType, engine::Ref<engine::GameObject>>;

  TransitionDictionary _transitionDictionary;
  engine::Ref<engine::GameObject> _transitionObject;
  engine::Ref<engine::Animator> _transitionAnimator;
  bool _alreadyHiding = false;
  int _showKeyHash = 0, _hideKeyHash = 0, _loadKeyHash = 0;

  void Awake() override;
  void Start() override;

  // Starts the switch and returns at once.
  void SwitchScene(const std::string& sceneName, engine::LoadSceneMode mode, bool showInterstitialAds);
  void SwitchScene(int buildIndex, engine::LoadSceneMode mode, bool showInterstitialAds);
  void ShowTransition(LoadingTransitionType type);
  void HideTransition();

 private:
  engine::Routine SwitchRoutine(std::string sceneName, int buildIndex, engine::LoadSceneMode mode,
                                bool showInterstitialAds);
  engine::Routine HideRoutine();
  void RequestInterstitial();
  bool StateIs(int hash) const;
  float StateTime() const;
  bool TransitionGone() const;
};

// "Single" or "Additive".
const char* LoadSceneModeName(engine::LoadSceneMode mode);

}  // namespace game
