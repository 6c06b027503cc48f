#pragma once
// Encodes RGBA frames (bottom row first, like textures) and an optional sound track into an
// .mp4 file: H.264 when the libraries have an encoder for it, else VP9, else MPEG-4 part 2.
// The file is written next to its place and renamed when complete.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::video {

// A written clip's size, frame rate, quality and sound track.
struct WriterOptions {
  int width = 0;
  int height = 0;
  int frameRate = 30;
  // Lower is better looking and larger (x264 / VP9 constant quality).
  int quality = 28;
  // Mono or stereo 16-bit PCM at `soundFrequency`; empty: no sound track.
  std::vector<int16_t> sound;
  int soundChannels = 1;
  int soundFrequency = 44100;
};

// Encodes frames (and sound) into a clip file through libav.
class VideoWriter {
 public:
  VideoWriter();
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  bool Open(const std::string& path, const WriterOptions& options, std::string& error);
  // width * height * 4 bytes.
  bool AddFrame(const uint8_t* rgba, std::string& error);
  // Writes what is left and puts the file in place.
  bool Finish(std::string& error);
  // The encoder in use ("libx264", ...).
  std::string codecName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace engine::video
