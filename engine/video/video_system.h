#pragma once
// Moves every enabled video player on, once per frame, just before the render stage draws.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

class VideoPlayer;

class VideoSystem final : public System {
 public:
  static VideoSystem& Get();
  void Add(VideoPlayer* p);
  void Remove(VideoPlayer* p);
  void Render() override;

 private:
  std::vector<VideoPlayer*> players_;  // creation order
};

}  // namespace engine
