/*
 * Builds timeline assets from JSON text. Load turns a path into a file under the assets folder,
 * reads it and hands the text to Parse, which lets a Reader walk the document from asset to tracks
 * to clips and markers. Each level passes down a place string such as tracks[1].clips[0], so a
 * warning can point at the faulty entry. Load keeps its result in a cache by path, so callers
 * share one asset object and see each other's changes to it.
 */
#include "engine/kits/timeline/timeline_data.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_data.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine::TimelineData {
namespace {

using nlohmann::json;
using timeline::PostPlayback;
using timeline::TimelineAsset;
using timeline::TrackKind;

// The map is created on first use and has no lock, so Load and ClearCache must not run on
// different threads at once.
std::unordered_map<std::string, std::shared_ptr<TimelineAsset>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<TimelineAsset>> cache;
  return cache;
}

class Reader {
 public:
  explicit Reader(std::string_view source) : source_(source) {}

  void Warn(const std::string& where, const std::string& what) const {
    log::Warning("Timeline data " + source_ + ": " + where + ": " + what);
  }

  // An absent key and an explicit null both give the fallback without a warning; only a value of
  // another type is logged. Text follows the same rule.
  double Number(const json& o, const char* key, double fallback, const std::string& where) const {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return fallback;
    if (!it->is_number()) {
      Warn(where, std::string("\"") + key + "\" is not a number; the default is kept");
      return fallback;
    }
    return it->get<double>();
  }
  std::string Text(const json& o, const char* key, std::string fallback, const std::string& where) const {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return fallback;
    if (!it->is_string()) {
      Warn(where, std::string("\"") + key + "\" is not a string; the default is kept");
      return fallback;
    }
    return it->get<std::string>();
  }
  // The result points into the caller's document and is valid only while that lives. Null means
  // there is nothing to read, whether the key is absent or of the wrong type.
  const json* Array(const json& o, const char* key, const std::string& where) const {
    auto it = o.find(key);
    if (it == o.end()) return nullptr;
    if (!it->is_array()) {
      Warn(where, std::string("\"") + key + "\" is not an array");
      return nullptr;
    }
    return &*it;
  }

  std::shared_ptr<TimelineAsset> Asset(const json& doc) {
    auto asset = std::make_shared<TimelineAsset>(Text(doc, "name", source_, "the file"));
    // Without "duration" this sets 0, which makes the asset compute its length from its tracks.
    asset->set_duration(Number(doc, "duration", 0, "the file"));
    const json* tracks = Array(doc, "tracks", "the file");
    if (!tracks) return asset;
    for (size_t i = 0; i < tracks->size(); ++i) {
      const json& t = (*tracks)[i];
      std::string where = "tracks[" + std::to_string(i) + "]";
      if (!t.is_object()) {
        Warn(where, "not an object");
        continue;
      }
      std::string type = Text(t, "type", "", where);
      // Settled before AddTrack is called, so an unknown type leaves no half-made track behind.
      TrackKind kind;
      if (type == "activation") kind = TrackKind::Activation;
      else if (type == "animation") kind = TrackKind::Animation;
      else if (type == "camera") kind = TrackKind::CameraRig;
      else if (type == "signal") kind = TrackKind::Signal;
      else {
        Warn(where, "unknown track type \"" + type + "\"; the track is left out");
        continue;
      }
      // The default name uses the index in the file: an unnamed signal track at tracks[2] becomes
      // "signal 2", even if an earlier entry was left out.
      auto& track = asset->AddTrack(kind, Text(t, "name", type + " " + std::to_string(i), where));
      track.bindTo = Text(t, "bind", "", where);
      if (auto m = t.find("muted"); m != t.end() && m->is_boolean()) track.muted = m->get<bool>();
      std::string post = Text(t, "postPlayback", "revert", where);
      if (post == "active") track.postPlayback = PostPlayback::Active;
      else if (post == "inactive") track.postPlayback = PostPlayback::Inactive;
      else if (post == "leave") track.postPlayback = PostPlayback::LeaveAsIs;
      else if (post != "revert") Warn(where, "unknown \"postPlayback\" \"" + post + "\"; revert is kept");
      if (const json* clips = Array(t, "clips", where)) {
        // Entries may come in any order, since AddClip and AddMarker insert by time.
        for (size_t c = 0; c < clips->size(); ++c) Clip(track, (*clips)[c], where + ".clips[" + std::to_string(c) + "]");
      }
      if (const json* markers = Array(t, "markers", where)) {
        for (size_t m = 0; m < markers->size(); ++m) {
          const json& mk = (*markers)[m];
          std::string mw = where + ".markers[" + std::to_string(m) + "]";
          if (!mk.is_object()) {
            Warn(mw, "not an object");
            continue;
          }
          track.AddMarker(Number(mk, "time", 0, mw), Text(mk, "name", "", mw));
        }
      }
    }
    return asset;
  }

  // Works out the length before touching the track, so a refused clip adds nothing.
  void Clip(timeline::TimelineTrack& track, const json& c, const std::string& where) {
    if (!c.is_object()) {
      Warn(where, "not an object");
      return;
    }
    double start = Number(c, "start", 0, where);
    std::shared_ptr<AnimationClip> anim;
    if (auto it = c.find("clip"); it != c.end()) {
      // ParseClip receives the clip's name, or the track's when it has none, and a source text
      // that includes the place.
      if (it->is_object()) anim = AnimatorData::ParseClip(*it, Text(c, "name", track.name(), where), source_ + " " + where);
      else Warn(where, "\"clip\" is not an object");
    }
    double fallback = anim ? anim->length() : 0;
    double duration = Number(c, "duration", -1, where);
    // Any negative duration counts as not given, and "end" is used instead. Start 2 and end 6 give
    // 4; with neither field, a 1.5 s animation at start 2 gets end 3.5 and so duration 1.5. An
    // explicit 0 is kept.
    if (duration < 0) duration = Number(c, "end", start + fallback, where) - start;
    if (duration < 0) {
      Warn(where, "ends before it starts; left out");
      return;
    }
    // The reference points into the track's vector, so every field must be filled in before
    // another clip is added.
    auto& clip = track.AddClip(start, duration);
    clip.animationClip = std::move(anim);
    clip.clipIn = Number(c, "clipIn", 0, where);
    clip.speed = Number(c, "speed", 1, where);
    clip.camera = Text(c, "camera", "", where);
    clip.displayName = Text(c, "name", "", where);
    // These two only warn: the clip stays on the track. An animation clip without data still takes
    // over from the clip before it, and Apply then samples nothing.
    if (track.kind() == TrackKind::Animation && !clip.animationClip) Warn(where, "an animation clip without \"clip\"");
    if (track.kind() == TrackKind::CameraRig && clip.camera.empty()) Warn(where, "a camera clip without \"camera\"");
  }

 private:
  std::string source_;
};

}  // namespace

std::shared_ptr<TimelineAsset> Parse(std::string_view text, std::string_view source) {
  // With exceptions turned off, malformed text yields a discarded value instead of a throw. A
  // valid document whose root is not an object is turned down too, as Reader looks up keys on it.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log::Error("Timeline data " + std::string(source) + ": not a JSON object; the timeline is empty");
    return std::make_shared<TimelineAsset>(std::string(source));
  }
  return Reader(source).Asset(doc);
}

std::shared_ptr<TimelineAsset> Load(std::string_view path) {
  std::string key(path);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string file = files::SafePath(Application::assetsPath(), key + ".json");
  std::shared_ptr<TimelineAsset> asset;
  // An empty result from SafePath means the path was refused, so no file is read.
  if (file.empty()) {
    log::Error("Timeline data: refused the path \"" + key + "\"; the timeline is empty");
  } else if (auto text = files::ReadText(file)) {
    asset = Parse(*text, key);
  } else {
    log::Error("Timeline data: no file " + file + "; the timeline is empty");
  }
  if (!asset) asset = std::make_shared<TimelineAsset>(key);
  // Failures are cached as well, so a missing file is looked for and logged once, until ClearCache
  // is called.
  cache[key] = asset;
  return asset;
}

// Assets still in use live on through their shared pointers; the next Load of that path makes a
// separate object.
void ClearCache() { Cache().clear(); }

}  // namespace engine::TimelineData
