#pragma once
// The legacy Animation component: plays one clip of a named set at a time on its object.
// Play applies at once (isPlaying turns true); the next animation step (frame step 9) samples
// the clip at its start and fires its events at time 0, later steps move time on. A Once clip
// stops at its end holding the last frame; Loop and PingPong repeat; ClampForever holds the last
// frame and stays playing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/detail/sampler.h"
#include "engine/anim/system.h"
#include "engine/core/component.h"

namespace engine {

class Animation : public Behaviour, private anim_detail::Player {
 public:
  ~Animation() override;
  void Awake() override;
  void OnEnable() override;

  // The clip Play() plays; added to the set under its own name when played.
  std::shared_ptr<AnimationClip> clip;
  bool playAutomatically = true;
  // Default: each clip's own wrap mode.
  WrapMode wrapMode = WrapMode::Default;

  void AddClip(std::shared_ptr<AnimationClip> clip, std::string newName);
  void RemoveClip(std::string_view name);
  std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(clips_.size()); }

  bool Play();
  // False (and a warning) when no clip has that name.
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // Seconds into the playing clip.
  float time() const { return static_cast<float>(time_); }

 private:
  struct Named {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
  };
  void StepPlayer(float deltaTime) override;
  WrapMode ModeOf(const AnimationClip& c) const;

  std::vector<Named> clips_;
  int playing_ = -1;
  std::shared_ptr<AnimationClip> playingClip_;
  double time_ = 0;
  bool entered_ = false;
  bool registered_ = false;
  anim_detail::BindingCache bindings_;
  anim_detail::Pose pose_;
};

}  // namespace engine
