#pragma once
// The static door to the app's pop-ups: each is found by its type in the app-wide registry,
// where every pop-up registers itself when it wakes.
#include <functional>
#include <string>

#include "engine/core/core.h"

namespace game::CookingScripts::PopUps {

class PopUpsManager : public engine::PersistentSingleton<PopUpsManager> {
 public:
  static inline bool ShowingRateUsPopUp = false;

  static void ShowSettingsPopUp();
  static void ShowApplicationQuitPopUp();
  static void ShowParentalGatePopUp(std::function<void()> onAccessGranted, std::function<void()> onAccessDenied);
  static void ShowEasyParentalPopUp(std::function<void()> onAccessGranted);
  static void ShowRateUsPopUp();
  static void ShowNativeRateUsPopUp();
  static void ShowMoreCookingAppsPopUp();
  static void HideDialogPopUp();
  static void ShowNoInternetPopUp();
  static void ShowInternalIssuePopUp();
  static void ShowScreenshotSavedPopUp(const std::string& imageName);
  static void ShowScreenshotPermissionDeniedPopUp();
  static engine::Task<> SetDialogBoxText(std::string key, std::string defaultValue);
  static engine::Task<> SetButtonText(std::string key, std::string defaultValue);
  static const std::string& dialogBoxString() { return _dialogBoxString; }
  static const std::string& buttonString() { return _buttonstring; }

 private:
  static inline std::string _dialogBoxString, _buttonstring;
  friend struct PopUpsManagerStatics;
};

}  // namespace game::CookingScripts::PopUps
