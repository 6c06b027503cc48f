#pragma once
// Timelines: a playable asset of tracks laid out in seconds, and the director on a scene object
// that plays one, binding each track to a scene object. Directors are stepped at the animation
// stage (frame step 9, with the animators, in creation order), so a camera track's shot reaches
// the rig's brain before the brain's LateUpdate in the same frame.
//
// Tracks:
//   Activation  its object is active while a clip covers the time, inactive elsewhere; when the
//               director stops, the object goes back to how it was (or as `postPlayback` says);
//   Animation   samples the animation clip under the time onto its object (a clip before the
//               time holds its last pose until the next one starts);
//   CameraRig   its clips name virtual cameras; the bound brain shows the clip's camera, and where
//               two clips overlap, blends from the earlier to the later across the overlap;
//   Signal      markers at times, raised once each as the playhead passes them (`signalReceived`
//               with the marker's name), also on every loop.
//
// Timelines are packaged JSON (TimelineData::Load("Timelines/RigTest"), timeline_data.h).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/system.h"
#include "engine/core/core.h"

namespace engine::camerarig {
class CameraBrain;
class VirtualCamera;
}  // namespace engine::camerarig

namespace engine::timeline {

enum class TrackKind { Activation, Animation, CameraRig, Signal };
// What an activation track leaves when its director stops.
enum class PostPlayback { Revert, Active, Inactive, LeaveAsIs };

struct TimelineClip {
  double start = 0;
  double duration = 0;
  double end() const { return start + duration; }
  // Animation: the clip, seconds into it where this one starts, and its speed.
  std::shared_ptr<AnimationClip> animationClip;
  double clipIn = 0;
  double speed = 1;
  // Camera: the virtual camera's exposed name (SetReferenceValue), else its object's name.
  std::string camera;
  std::string displayName;
};

struct SignalMarker {
  double time = 0;
  std::string name;
};

class TimelineTrack {
 public:
  TimelineTrack(TrackKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  TrackKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  bool muted = false;
  // The object's name to bind to when the director has no binding for the track.
  std::string bindTo;
  PostPlayback postPlayback = PostPlayback::Revert;
  std::vector<TimelineClip> clips;  // kept by start time
  std::vector<SignalMarker> markers;  // kept by time

  TimelineClip& AddClip(double start, double duration);
  void AddMarker(double time, std::string name);
  // The latest time any clip or marker reaches.
  double end() const;

 private:
  TrackKind kind_;
  std::string name_;
};

class TimelineAsset {
 public:
  explicit TimelineAsset(std::string name = "Timeline") : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Seconds: the set duration when above 0, else where the last track ends.
  double duration() const;
  void set_duration(double seconds) { fixedDuration_ = seconds; }

  TimelineTrack& AddTrack(TrackKind kind, std::string name);
  const std::vector<std::unique_ptr<TimelineTrack>>& tracks() const { return tracks_; }
  // The tracks that drive something in the scene (every track but muted ones).
  std::vector<TimelineTrack*> GetOutputTracks() const;
  TimelineTrack* FindTrack(std::string_view name) const;

 private:
  std::string name_;
  double fixedDuration_ = 0;
  std::vector<std::unique_ptr<TimelineTrack>> tracks_;
};

enum class PlayState { Paused, Playing };
// What happens at the end: hold the last frame, start over, or stop.
enum class DirectorWrapMode { Hold, Loop, None };

class PlayableDirector : public Behaviour, private anim_detail::Player {
 public:
  ~PlayableDirector() override;

  bool playOnAwake = true;  // plays whenever enabled (its object activated)
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
  bool ignoreTimeScale = false;

  const std::shared_ptr<TimelineAsset>& playableAsset() const { return asset_; }
  // A new asset stops the one playing.
  void set_playableAsset(std::shared_ptr<TimelineAsset> asset);

  // From where it is (the start after a stop or at the end); no asset: refused with a log line.
  void Play();
  void Play(std::shared_ptr<TimelineAsset> asset) {
    set_playableAsset(std::move(asset));
    Play();
  }
  void Pause();
  void Resume();
  // Back to the start; activation tracks put their objects back; raises `stopped`.
  void Stop();
  // Shows the timeline at the current time now, without advancing or raising signals.
  void Evaluate();

  PlayState state() const { return state_; }
  double time() const { return time_; }
  // Moves the playhead; signals between are not raised.
  void set_time(double t);
  double duration() const { return asset_ ? asset_->duration() : 0; }

  // Binding of a track to a scene object: a GameObject (or any of its components) for activation
  // and animation tracks, a CameraBrain for camera tracks.
  void SetGenericBinding(const TimelineTrack* track, Object* value);
  Object* GetGenericBinding(const TimelineTrack* track) const;
  // The scene object behind a name used by the asset (camera clips).
  void SetReferenceValue(std::string name, Object* value);

  Event<PlayableDirector*> played;
  Event<PlayableDirector*> paused;
  Event<PlayableDirector*> stopped;
  // Each time the playhead reaches the end (every lap when looping).
  Event<PlayableDirector*> reachedEnd;
  Event<std::string> signalReceived;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StepPlayer(float deltaTime) override;
  // Raises markers in (from, to]; `includeFrom` makes it [from, to].
  void FireMarkers(double from, double to, bool includeFrom);
  void Apply(double t);
  void Restore();
  GameObject* BoundObject(const TimelineTrack* track);
  camerarig::CameraBrain* BoundBrain(const TimelineTrack* track);
  camerarig::VirtualCamera* CameraNamed(const std::string& name);

  std::shared_ptr<TimelineAsset> asset_;
  PlayState state_ = PlayState::Paused;
  double time_ = 0;
  bool fresh_ = false;  // played but not stepped yet: the first step shows the start itself
  bool registered_ = false;
  bool holding_ = false;
  bool active_ = false;  // played and not stopped since
  struct Binding {
    const TimelineTrack* track;
    Ref<Object> value;
  };
  std::vector<Binding> bindings_;
  std::vector<std::pair<std::string, Ref<Object>>> references_;
  // Objects an activation track changed and how they were before.
  struct Saved {
    const TimelineTrack* track;
    Ref<GameObject> object;
    bool wasActive;
  };
  std::vector<Saved> saved_;
};

}  // namespace engine::timeline
