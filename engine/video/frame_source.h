#pragma once
// Where a player's frames come from: a decoder on the main thread (decoding exactly to the
// frame asked for) or one on a thread of its own that keeps a few frames ready.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/video_decoder.h"

namespace engine::video {

// One decoded picture: which pass of the clip, which frame of it, and its pixels.
struct Frame {
  int64_t pass = 0;
  int64_t index = -1;  // -1: the end of `pass`
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Hands a player the frames due, from whichever decoder it runs.
class FrameSource {
 public:
  enum class State { Opening, Ready, Failed };
  virtual ~FrameSource() = default;
  virtual State state() = 0;
  // Valid once Ready.
  virtual VideoInfo info() = 0;
  virtual std::string error() = 0;
  virtual void SetLooping(bool looping) = 0;
  virtual void SetOutputSize(int width, int height) = 0;
  // The frames that follow start at `frame`, in pass 0.
  virtual void Restart(int64_t frame) = 0;
  // Moves the newest frame of `pass` not after `due` into `out` (its old pixels are reused);
  // false when there is none newer than the last one taken.
  virtual bool Take(int64_t pass, int64_t due, Frame& out) = 0;
  // True once `pass` was decoded to its end without fault; frames of it not taken are dropped.
  virtual bool PassEnded(int64_t pass) = 0;
  // The sound track (once; false when there is none).
  virtual bool TakeSound(DecodedSound& out) = 0;
};

std::unique_ptr<FrameSource> OpenOnMainThread(const std::string& path, int width, int height, bool wantSound);
std::unique_ptr<FrameSource> OpenOnWorker(const std::string& path, int width, int height, bool looping,
                                          bool wantSound);

}  // namespace engine::video
