/*
 * Looks up cooking sounds by name and plays them through AudioHandler. The packaged sounds come
 * from a JSON list that is read on first use and then kept, and SoundsAsset hands out references
 * into it. PlaySound searches the component's own _soundsAsset list instead, so packaged sounds
 * have to be put there first.
 */
#include "minigame/cooking/CookingSoundsHandler.h"

#include <memory>

#include "services/audio/AudioHandler.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/json.h"

namespace game {
namespace {

// Owns the assets through unique_ptr, so each keeps its address when the vector grows or moves and
// the pointers handed out stay valid.
struct PackagedList {
  std::vector<std::unique_ptr<SoundsAsset>> assets;
};

struct Entry {
  std::string audioClipName;
  std::string audioClip;  // a clip path under the assets folder ("Audio/Cooking/pop")
  void JsonFields(auto& f) { f("audioClipName", audioClipName)("audioClip", audioClip); }
};
struct ListFile {
  std::vector<Entry> sounds;
  void JsonFields(auto& f) { f("sounds", sounds); }
};

PackagedList& Packages() {
  // Initialized once, on the first call. A missing or unreadable list leaves it empty, and the
  // file is not tried again.
  static PackagedList list = [] {
    PackagedList out;
    std::string file = engine::Application::assetsPath() + "/Audio/Cooking/sounds.json";
    auto text = engine::files::ReadText(file);
    if (!text) {
      engine::log::Warning("CookingSoundsHandler: no sound list " + file + "; no packaged cooking sounds");
      return out;
    }
    try {
      auto list = engine::json::FromJson<ListFile>(*text);
      for (auto& e : list.sounds) {
        auto a = std::make_unique<SoundsAsset>();
        a->set_name(e.audioClipName);
        a->audioClipName = e.audioClipName;
        // An entry without a path is still listed, but has no clip to play.
        if (!e.audioClip.empty()) a->audioClip = engine::AudioClip::Load(e.audioClip);
        out.assets.push_back(std::move(a));
      }
    } catch (const std::exception& ex) {
      engine::log::Error("CookingSoundsHandler: " + file + " is not a sound list (" + ex.what() + ")");
    }
    return out;
  }();
  return list;
}

}  // namespace

SoundsAsset* SoundsAsset::Packaged(std::string_view audioClipName) {
  // The first match wins when a name is listed twice.
  for (auto& a : Packages().assets)
    if (a->audioClipName == audioClipName) return a.get();
  return nullptr;
}

std::vector<engine::Ref<SoundsAsset>> SoundsAsset::AllPackaged() {
  std::vector<engine::Ref<SoundsAsset>> out;
  for (auto& a : Packages().assets) out.emplace_back(a.get());
  return out;
}

void CookingSoundsHandler::PlaySound(const std::string& clipName) {
  for (auto& ref : _soundsAsset) {
    SoundsAsset* a = ref.get();
    // Entries that share a name are each sent to the handler, until one without a clip ends the
    // call.
    if (!a || a->audioClipName != clipName) continue;
    if (!a->audioClip) return;
    if (auto* audio = AudioHandler::Instance()) audio->PlaySound(a->audioClip.get());
  }
}

void CookingSoundsHandler::StopSound() {
  if (auto* audio = AudioHandler::Instance()) audio->StopSound();
}

}  // namespace game
