#pragma once
// What the mini-game kit asks of the shell and the ads, which stand above it: cover and uncover
// the screen between mini-games, tell whether the rating pop-up is open, show the screenshot
// pop-ups, show or hide the banner and show an interstitial. The shell fills these hooks when it
// starts (AppServices); where nothing filled one (a kit test, a dev scene) it does nothing.
#include <functional>
#include <string>

#include "engine/core/core.h"

namespace game {

// The ways the screen is covered while the next scene or mini-game loads.
enum class LoadingTransitionType {
  DefaultTransition = 0,
  FadeTransition = 1,
  CustomTransition1 = 2,
  CustomTransition2 = 3,
  CustomTransition3 = 4,
  CustomTransition4 = 5,
  CustomTransition5 = 6,
};

struct ShellHooks {
  static inline std::function<void(LoadingTransitionType)> ShowTransition;
  static inline std::function<void()> HideTransition;
  static inline std::function<bool()> ShowingRateUsPopUp;
  static inline std::function<void(const std::string& imageName)> ShowScreenshotSavedPopUp;
  static inline std::function<void()> ShowScreenshotPermissionDeniedPopUp;
  static inline std::function<void(bool show)> ShowBannerAd;
  static inline std::function<void()> ShowInterstitialAd;
  // What the stand-alone 3D scenes need for their back key and their way out.
  static inline std::function<void(engine::Action)> RegisterBackAction;
  // Loads `scene` in place of every loaded scene.
  static inline std::function<void(const std::string& scene, bool showInterstitial)> SwitchScene;
  static inline std::function<std::string()> SelectedGameName;
  // One more game played towards the rating prompt.
  static inline std::function<void()> CountGameForRating;
  // The game scene's skip button: the running sequence skips its current mini-game.
  static inline engine::Signal<> OnMiniGameSkip;

  // Each hook called when filled.
  static void CallShowTransition(LoadingTransitionType type) {
    if (ShowTransition) ShowTransition(type);
  }
  static void CallHideTransition() {
    if (HideTransition) HideTransition();
  }
  static bool IsShowingRateUsPopUp() { return ShowingRateUsPopUp && ShowingRateUsPopUp(); }
  static void CallShowScreenshotSavedPopUp(const std::string& imageName) {
    if (ShowScreenshotSavedPopUp) ShowScreenshotSavedPopUp(imageName);
  }
  static void CallShowScreenshotPermissionDeniedPopUp() {
    if (ShowScreenshotPermissionDeniedPopUp) ShowScreenshotPermissionDeniedPopUp();
  }
  static void CallShowBannerAd(bool show) {
    if (ShowBannerAd) ShowBannerAd(show);
  }
  static void CallShowInterstitialAd() {
    if (ShowInterstitialAd) ShowInterstitialAd();
  }
  static void CallRegisterBackAction(engine::Action a) {
    if (RegisterBackAction) RegisterBackAction(std::move(a));
  }
  static void CallSwitchScene(const std::string& scene, bool showInterstitial) {
    if (SwitchScene) SwitchScene(scene, showInterstitial);
  }
  static std::string CallSelectedGameName() { return SelectedGameName ? SelectedGameName() : std::string(); }
  static void CallCountGameForRating() {
    if (CountGameForRating) CountGameForRating();
  }
};

}  // namespace game
