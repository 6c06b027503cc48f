#pragma once
// Asks the store for its in-app review flow; the store decides whether a dialog shows.
namespace game::Mavo::RateUs::NativeRateUsHandler {
// Returns at once; errors are logged in debug builds only.
void ShowNativeRateUs();
}  // namespace game::Mavo::RateUs::NativeRateUsHandler
