#pragma once
// What the stand-ins show on screen: the consent dialog and the test-ad overlay. They appear
// only where a person can see them (not headless); elsewhere the stand-ins answer from their
// settings. Both sit on their own canvas above everything and swallow every touch under them.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/gameobject.h"

namespace engine::sdk {

// Whether the stand-ins show their dialogs and ads on screen (default: when not headless).
bool OverlaysEnabled();
// Tests force it on or off; nullopt goes back to the default. Lasts for the running engine.
void SetOverlaysEnabled(std::optional<bool> enabled);

// A choice with two buttons; `done(true)` for the first. Named "SDK Dialog".
void ShowChoice(const std::string& title, const std::string& body, const std::string& yes, const std::string& no,
                std::function<void(bool)> done);
// A full-screen test ad with a close button; `closed` runs when it is closed. Named "SDK Test Ad".
void ShowTestAd(const std::string& label, std::function<void()> closed);
// A test banner strip of `width` x `height` pixels at the top or bottom edge, centred; a tap on it
// runs `tapped`. Named "SDK Test Banner". The caller shows, hides and destroys it.
GameObject* ShowTestBanner(const std::string& label, bool top, float width, float height, std::function<void()> tapped);

}  // namespace engine::sdk
