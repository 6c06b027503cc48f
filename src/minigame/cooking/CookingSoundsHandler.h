#pragma once
// Cooking sounds played by name: a step's list of named clips, each name played through the
// app's effects player. The packaged cooking sounds come from "Audio/Cooking/sounds.json".
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

namespace game {

// A named clip.
class SoundsAsset : public engine::Object {
 public:
  engine::Ref<engine::AudioClip> audioClip;
  std::string audioClipName;

  // The packaged asset of that name (kept for the run); null when the list has none.
  static SoundsAsset* Packaged(std::string_view audioClipName);
  // Every packaged asset, in the list's order.
  static std::vector<engine::Ref<SoundsAsset>> AllPackaged();
};

// Plays clips by name for the step it sits on.
class CookingSoundsHandler : public engine::Behaviour {
 public:
  std::vector<engine::Ref<SoundsAsset>> _soundsAsset;

  // Every entry of that name plays its clip; an entry of that name without a clip ends the walk.
  void PlaySound(const std::string& clipName);
  // Stops the app's effects sound.
  void StopSound();
};

}  // namespace game
