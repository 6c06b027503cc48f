/*
 * Keeps a list of named clips and plays at most one of them, writing its pose to the game object
 * on each animation step. Play only marks the entry and rewinds the time; the sampling happens
 * when AnimationSystem calls StepPlayer, so Awake has to register first. The playing clip is held
 * twice, as an index into the list and as its own pointer, and both must change together.
 */
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace engine {

Animation::~Animation() {
  if (registered_)
    if (auto* sys = AnimationSystem::Find()) sys->Remove(this);
}

void Animation::Awake() {
  if (!registered_) {
    AnimationSystem::Get().Add(this, this);
    registered_ = true;
  }
}

void Animation::OnEnable() {
  if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string newName) {
  if (!c) return;
  // A known name gets the new clip in place. If that entry is playing, playingClip_ still holds
  // the old clip, which plays on until the next Play.
  for (auto& n : clips_) {
    if (n.name == newName) {
      n.clip = std::move(c);
      return;
    }
  }
  clips_.push_back({std::move(newName), std::move(c)});
}

void Animation::RemoveClip(std::string_view name) {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != name) continue;
    if (playing_ == static_cast<int>(i)) Stop();
    // playing_ is an index, so it moves down with the entries behind the erased one: with entry 2
    // playing, removing entry 0 makes it 1.
    if (playing_ > static_cast<int>(i)) --playing_;
    clips_.erase(clips_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
  for (auto& n : clips_)
    if (n.name == name) return n.clip;
  return nullptr;
}

bool Animation::Play() {
  if (!clip) {
    log::Warning("Animation on '" + name() + "' has no default clip to play");
    return false;
  }
  if (!GetClip(clip->name())) AddClip(clip, clip->name());
  return Play(clip->name());
}

bool Animation::Play(std::string_view name) {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != name) continue;
    playing_ = static_cast<int>(i);
    playingClip_ = clips_[i].clip;
    time_ = 0;
    entered_ = false;
    return true;
  }
  log::Warning("The animation state " + std::string(name) + " could not be played because it couldn't be found!");
  return false;
}

void Animation::Stop() {
  playing_ = -1;
  playingClip_.reset();
  time_ = 0;
  entered_ = false;
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

WrapMode Animation::ModeOf(const AnimationClip& c) const {
  WrapMode m = wrapMode == WrapMode::Default ? c.wrapMode : wrapMode;
  return m == WrapMode::Default ? WrapMode::Once : m;
}

void Animation::StepPlayer(float dt) {
  if (playing_ < 0 || !playingClip_ || !gameObject()) return;
  std::shared_ptr<AnimationClip> c = playingClip_;  // kept alive through the callbacks
  WrapMode mode = ModeOf(*c);
  bool looping = mode == WrapMode::Loop || mode == WrapMode::PingPong;
  float len = c->length();
  double pass = len > 0 ? len : 1.0;
  std::vector<AnimationEvent> events;
  double prev = time_ / pass;
  bool stop = false;
  if (!entered_) {
    entered_ = true;
    anim_detail::CollectEvents(*c, pass, looping, prev, prev, true, events);
  } else if (std::isfinite(dt) && dt > 0) {
    time_ += dt;
    double now = time_ / pass;
    // The time is cut to the end so that the last frame is sampled exactly: a 2 s clip at 1.9 s
    // with a step of 0.3 s gives now = 1.0, not 1.1.
    if (mode == WrapMode::Once && now >= 1.0) {
      now = 1.0;
      time_ = pass;
      stop = true;
    }
    anim_detail::CollectEvents(*c, pass, looping, prev, now, false, events);
  }
  pose_.BeginLayer();
  anim_detail::SampleClip(bindings_, gameObject(), *c, WrapClipTime(*c, time_ / pass, mode), 1.0f, pose_);
  pose_.EndLayer(1.0f);
  // Stopped before the write and the events, so that callbacks see isPlaying() false and a Play
  // made by one of them is not undone here.
  if (stop) Stop();
  Ref<Animation> self(this);
  pose_.Write(this);
  if (!self) return;
  Ref<GameObject> target(gameObject());
  for (auto& e : events) {
    if (!self || !isActiveAndEnabled()) break;
    anim_detail::DispatchEvent(target.get(), this, e);
  }
}

}  // namespace engine
