/*
 * Plays timelines: each step the director moves its playhead, raises the signal markers it passed,
 * then poses the bound scene objects for the new time. StepPlayer drives this, calling FireMarkers
 * before Apply and checking the play state in between, because a listener may pause or stop the
 * director. Apply depends on the given time rather than on the step, so Evaluate can reuse it
 * without advancing. Activation tracks record an object's state in saved_ before first changing
 * it, and Stop has Restore settle those entries. Bindings and saved entries identify tracks by
 * address, so they belong to one asset.
 */
#include "engine/kits/timeline/timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/kits/camerarig/camerarig.h"

namespace engine::timeline {

// Keeps clips sorted by start, which Apply's searches rely on; a clip with an equal start goes
// after those already there. A negative start moves to 0 without shortening the clip: start -1
// with duration 3 covers 0 to 3. The returned reference points into the vector, so the next
// AddClip may invalidate it.
TimelineClip& TimelineTrack::AddClip(double start, double duration) {
  TimelineClip c;
  c.start = std::max(0.0, start);
  c.duration = std::max(0.0, duration);
  auto it = std::upper_bound(clips.begin(), clips.end(), c.start,
                             [](double s, const TimelineClip& x) { return s < x.start; });
  return *clips.insert(it, std::move(c));
}

// Markers at the same time keep the order they were added in, which is also the order FireMarkers
// raises them.
void TimelineTrack::AddMarker(double time, std::string name) {
  SignalMarker m{std::max(0.0, time), std::move(name)};
  auto it = std::upper_bound(markers.begin(), markers.end(), m.time,
                             [](double t, const SignalMarker& x) { return t < x.time; });
  markers.insert(it, std::move(m));
}

double TimelineTrack::end() const {
  double e = 0;
  for (const auto& c : clips) e = std::max(e, c.end());
  for (const auto& m : markers) e = std::max(e, m.time);
  return e;
}

// Muted tracks still count towards the computed length, although GetOutputTracks leaves them out
// of playback.
double TimelineAsset::duration() const {
  if (fixedDuration_ > 0) return fixedDuration_;
  double e = 0;
  for (const auto& t : tracks_) e = std::max(e, t->end());
  return e;
}

// Each track is a separate heap object, so the returned reference and any binding keyed by its
// address survive later AddTrack calls.
TimelineTrack& TimelineAsset::AddTrack(TrackKind kind, std::string name) {
  tracks_.push_back(std::make_unique<TimelineTrack>(kind, std::move(name)));
  return *tracks_.back();
}

std::vector<TimelineTrack*> TimelineAsset::GetOutputTracks() const {
  std::vector<TimelineTrack*> out;
  for (const auto& t : tracks_)
    if (!t->muted) out.push_back(t.get());
  return out;
}

TimelineTrack* TimelineAsset::FindTrack(std::string_view name) const {
  for (const auto& t : tracks_)
    if (t->name() == name) return t.get();
  return nullptr;
}

PlayableDirector::~PlayableDirector() {
  if (registered_)
    if (auto* sys = AnimationSystem::Find()) sys->Remove(this);
}

void PlayableDirector::Awake() {
  if (!registered_) {
    AnimationSystem::Get().Add(this, this);
    registered_ = true;
  }
}

void PlayableDirector::OnEnable() {
  if (playOnAwake && asset_) Play();
}

// A paused director is still active, so it is stopped too. Stop rewinds to 0, hence playOnAwake
// starts from the beginning when the object is enabled again.
void PlayableDirector::OnDisable() {
  if (active_) Stop();
}

void PlayableDirector::set_playableAsset(std::shared_ptr<TimelineAsset> asset) {
  if (asset == asset_) return;
  // Must come before the asset is replaced: Restore reads postPlayback through track pointers that
  // the old asset owns. Bindings are dropped for the same reason, while references_ is keyed by
  // name and stays.
  if (active_) Stop();
  asset_ = std::move(asset);
  bindings_.clear();
}

void PlayableDirector::Play() {
  if (!asset_) {
    log::Warning("PlayableDirector on " + gameObject()->name() + ": no timeline to play");
    return;
  }
  // Playing on is a no-op; a timeline held at its end starts over.
  if (state_ == PlayState::Playing && !holding_) return;
  // A director paused at 2 s of a 6 s timeline continues from 2; one at 6 or holding its end goes
  // back to 0.
  if (holding_ || time_ >= duration()) time_ = 0;
  holding_ = false;
  state_ = PlayState::Playing;
  fresh_ = true;
  active_ = true;
  played.Invoke(this);
}

void PlayableDirector::Pause() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  paused.Invoke(this);
}

// Unlike Play, this neither raises `played` nor sets fresh_, so the next step advances straight
// away. After Stop it does nothing, because active_ is false.
void PlayableDirector::Resume() {
  if (!active_ || state_ == PlayState::Playing) return;
  state_ = PlayState::Playing;
}

void PlayableDirector::Stop() {
  // Remembered so that a second Stop raises no second event. Restore runs either way, which also
  // undoes activations made by Evaluate on a director that was never played.
  bool was = active_;
  state_ = PlayState::Paused;
  time_ = 0;
  holding_ = false;
  fresh_ = false;
  active_ = false;
  Restore();
  if (was) stopped.Invoke(this);
}

void PlayableDirector::set_time(double t) {
  // Clearing fresh_ makes the next step look for markers strictly after t. To have a marker
  // exactly at t raised, set the time first and call Play afterwards.
  time_ = std::clamp(t, 0.0, std::max(0.0, duration()));
  holding_ = false;
  fresh_ = false;
}

void PlayableDirector::Evaluate() {
  if (asset_) Apply(time_);
}

void PlayableDirector::StepPlayer(float deltaTime) {
  if (state_ != PlayState::Playing || !asset_) return;
  double dt = ignoreTimeScale ? Time::unscaledDeltaTime() : deltaTime;
  double dur = duration();
  if (fresh_) {
    // The frame it was played on shows the start and raises what sits there.
    fresh_ = false;
    FireMarkers(time_, time_, true);
    if (state_ == PlayState::Playing) Apply(time_);
    return;
  }
  if (holding_) {
    Apply(time_);
    return;
  }
  double prev = time_, t = prev + dt;
  // With prev 2.4, dt 0.2 and a length of 6, t is 2.6: a marker at 2.5 is raised, then the scene
  // is posed for 2.6.
  if (t < dur) {
    time_ = t;
    FireMarkers(prev, t, false);
    if (state_ == PlayState::Playing) Apply(t);
    return;
  }
  // The time is cut to the end before markers are raised, so listeners read the end time and a
  // marker placed exactly there is included.
  time_ = dur;
  FireMarkers(prev, dur, false);
  if (state_ != PlayState::Playing) return;
  switch (extrapolationMode) {
    case DirectorWrapMode::Loop: {
      // A zero length would make the fmod below divide by zero.
      if (dur <= 0) {
        Apply(0);
        return;
      }
      reachedEnd.Invoke(this);
      // Carries the overshoot into the next lap: t 6.5 with a length of 6 gives 0.5. The markers
      // from 0 to 0.5 follow, with 0 included so that one at the very start sounds again.
      t = std::fmod(t - dur, dur);
      time_ = t;
      if (state_ != PlayState::Playing) return;
      FireMarkers(0, t, true);
      if (state_ == PlayState::Playing) Apply(t);
      return;
    }
    case DirectorWrapMode::Hold:
      time_ = dur;
      // The state stays Playing while holding; this flag is how Play knows to start over and how
      // later steps know not to advance.
      holding_ = true;
      Apply(dur);
      reachedEnd.Invoke(this);
      return;
    case DirectorWrapMode::None:
      time_ = dur;
      Apply(dur);
      reachedEnd.Invoke(this);
      if (active_) Stop();
      return;
  }
}

void PlayableDirector::FireMarkers(double from, double to, bool includeFrom) {
  // Names first: a listener may stop the director or change its asset.
  std::vector<std::string> due;
  // Names are collected track by track, so order by time holds within a track but not across
  // tracks. Once a listener leaves the Playing state, the remaining names are dropped.
  for (TimelineTrack* track : asset_->GetOutputTracks()) {
    if (track->kind() != TrackKind::Signal) continue;
    for (const auto& m : track->markers)
      if ((includeFrom ? m.time >= from : m.time > from) && m.time <= to) due.push_back(m.name);
  }
  for (const auto& name : due) {
    signalReceived.Invoke(name);
    if (state_ != PlayState::Playing) return;
  }
}

void PlayableDirector::Apply(double t) {
  double dur = duration();
  // Activating an object can run component callbacks that replace asset_; this copy keeps the
  // tracks alive until the loop ends.
  auto keep = asset_;
  for (TimelineTrack* track : keep->GetOutputTracks()) {
    switch (track->kind()) {
      case TrackKind::Activation: {
        GameObject* go = BoundObject(track);
        if (!go) break;
        // Saved once per track and object. Saving again on a later step would record the
        // timeline's own change as the original state.
        bool known = std::any_of(saved_.begin(), saved_.end(),
                                 [&](const Saved& s) { return s.track == track && s.object.get() == go; });
        if (!known) saved_.push_back({track, go, go->activeSelf()});
        bool on = false;
        // A clip covers its start but not its end, except at the end of the timeline. With a
        // length of 6, a clip from 1 to 3 is off at 3, while one from 4 to 6 is still on at 6.
        for (const auto& c : track->clips)
          if (c.start <= t && (t < c.end() || (t >= dur && c.end() >= dur))) on = true;
        if (go->activeSelf() != on) go->SetActive(on);
        break;
      }
      case TrackKind::Animation: {
        GameObject* go = BoundObject(track);
        if (!go) break;
        // Clips are sorted by start, so the last match is the latest one begun, even if it has
        // already ended.
        const TimelineClip* under = nullptr;
        for (const auto& c : track->clips)
          if (c.start <= t) under = &c;
        if (!under || !under->animationClip) break;
        // The min holds the last pose after the clip ends. With clipIn 0.5, start 2, duration 3
        // and speed 2, time 4 samples 4.5 and any time from 5 on samples 6.5.
        double local = under->clipIn + std::min(t - under->start, under->duration) * under->speed;
        under->animationClip->SampleAnimation(go, static_cast<float>(local));
        break;
      }
      case TrackKind::CameraRig: {
        camerarig::CameraBrain* brain = BoundBrain(track);
        if (!brain) break;
        const TimelineClip *a = nullptr, *b = nullptr;
        // Leaves b as the latest-starting clip that covers t and a as the one before it, if any.
        for (const auto& c : track->clips) {
          if (c.start > t || t > c.end()) continue;
          a = b;
          b = &c;
        }
        if (!b) break;
        camerarig::VirtualCamera* to = CameraNamed(b->camera);
        camerarig::VirtualCamera* from = a ? CameraNamed(a->camera) : nullptr;
        if (!to) break;
        float w = 1;
        // Clips that merely touch have no overlap to divide by and cut at full weight. For clips 0
        // to 3 and 2 to 6, time 2.5 gives u = 0.5 / 1 = 0.5, which is then eased.
        if (from && a->end() > b->start) {
          float u = static_cast<float>((t - b->start) / (a->end() - b->start));
          w = camerarig::BlendDefinition{camerarig::BlendDefinition::Style::EaseInOut, 1}.Weight(u);
        }
        brain->SetOverride(from, to, w);
        break;
      }
      case TrackKind::Signal: break;
    }
  }
}

void PlayableDirector::Restore() {
  for (const auto& s : saved_) {
    GameObject* go = s.object.get();
    if (!go) continue;
    switch (s.track->postPlayback) {
      case PostPlayback::Revert: go->SetActive(s.wasActive); break;
      case PostPlayback::Active: go->SetActive(true); break;
      case PostPlayback::Inactive: go->SetActive(false); break;
      case PostPlayback::LeaveAsIs: break;
    }
  }
  saved_.clear();
}

// One entry per track; binding again replaces the value. A null value makes BoundObject fall back
// to the track's bindTo name.
void PlayableDirector::SetGenericBinding(const TimelineTrack* track, Object* value) {
  for (auto& b : bindings_) {
    if (b.track == track) {
      b.value = value;
      return;
    }
  }
  bindings_.push_back({track, value});
}

Object* PlayableDirector::GetGenericBinding(const TimelineTrack* track) const {
  for (const auto& b : bindings_)
    if (b.track == track) return b.value.get();
  return nullptr;
}

void PlayableDirector::SetReferenceValue(std::string name, Object* value) {
  for (auto& r : references_) {
    if (r.first == name) {
      r.second = value;
      return;
    }
  }
  references_.emplace_back(std::move(name), value);
}

GameObject* PlayableDirector::BoundObject(const TimelineTrack* track) {
  Object* o = GetGenericBinding(track);
  if (!o && !track->bindTo.empty()) {
    // Found once by name and kept: the object may be inactive later on.
    if ((o = GameObject::Find(track->bindTo))) SetGenericBinding(track, o);
  }
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}

camerarig::CameraBrain* PlayableDirector::BoundBrain(const TimelineTrack* track) {
  Object* o = GetGenericBinding(track);
  if (auto* brain = dynamic_cast<camerarig::CameraBrain*>(o)) return brain;
  if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<camerarig::CameraBrain>();
  if (auto* c = dynamic_cast<Component*>(o)) return c->GetComponent<camerarig::CameraBrain>();
  return nullptr;
}

// An explicit reference is tried before the scene search. A camera found by the search is stored
// as a reference, so later steps skip the search; a failed search stores nothing and is repeated.
camerarig::VirtualCamera* PlayableDirector::CameraNamed(const std::string& name) {
  for (const auto& r : references_) {
    if (r.first != name) continue;
    Object* o = r.second.get();
    if (auto* v = dynamic_cast<camerarig::VirtualCamera*>(o)) return v;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<camerarig::VirtualCamera>();
  }
  if (GameObject* go = GameObject::Find(name)) {
    auto* v = go->GetComponent<camerarig::VirtualCamera>();
    if (v) SetReferenceValue(name, v);
    return v;
  }
  return nullptr;
}

}  // namespace engine::timeline
