#pragma once
// Timelines written as packaged data: one JSON file per timeline under "<assets>/Timelines/",
// read once and shared for the run.
//
//   {"name": "Fly", "duration": 6,
//    "tracks": [
//      {"type": "activation", "name": "Sparkles", "bind": "Sparkles", "postPlayback": "revert",
//       "clips": [{"start": 1, "end": 3}]},
//      {"type": "animation", "name": "Glide", "bind": "Balloon",
//       "clips": [{"start": 0, "duration": 4, "clipIn": 0, "speed": 1, "clip": {<clip>}}]},
//      {"type": "camera", "name": "Shots",
//       "clips": [{"start": 0, "end": 3, "camera": "WideCam"}, {"start": 2, "end": 6, "camera": "CloseCam"}]},
//      {"type": "signal", "name": "Cues", "markers": [{"time": 2.5, "name": "Pop"}]}]}
//
// A clip's length is "duration" or "end" (for animation clips, else the animation's length);
// `<clip>` is written as a clip of the animator data (engine/anim/animator_data.h). "postPlayback"
// is revert (default), active, inactive or leave; "muted" leaves a track out. Bad data never stops
// a load: a wrong field keeps its default, an unknown track type is left out, each with a log
// line naming the file and the place; a missing or malformed file gives an empty timeline.
#include <memory>
#include <string_view>

#include "engine/kits/timeline/timeline.h"

namespace engine::TimelineData {

// The timeline of "<assets>/<path>.json"; a path that leaves the assets folder, a missing or
// malformed file: an empty timeline (and a log line).
std::shared_ptr<timeline::TimelineAsset> Load(std::string_view path);
// A timeline from JSON text; `source` names it in log lines. Not cached.
std::shared_ptr<timeline::TimelineAsset> Parse(std::string_view text, std::string_view source);
void ClearCache();

}  // namespace engine::TimelineData
