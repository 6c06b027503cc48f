#pragma once
// Reads the frames of a video file with libavformat / libavcodec and turns them into RGBA with
// libswscale (rows bottom-up, like textures). One thread at a time; the player keeps one on its
// worker, or on the main thread when it decodes synchronously.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::video {

// Larger streams are refused: their frames would not fit any texture we want to upload.
inline constexpr int kMaxVideoSide = 4096;

// A clip's size, frame rate, frame count and whether it has sound.
struct VideoInfo {
  int width = 0;
  int height = 0;
  double frameRate = 0;
  int64_t frameCount = 0;
  bool hasAudio = false;
  double length() const { return frameRate > 0 ? static_cast<double>(frameCount) / frameRate : 0.0; }
};

// A clip's sound track as 16-bit PCM.
struct DecodedSound {
  std::vector<int16_t> pcm;  // interleaved
  int channels = 0;
  int frequency = 0;
};

// The libraries' text for one of their error codes.
std::string AvErrorText(int code);

// Reads a clip's frames and sound through libav.
class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Set while a read must give up at once (the player is going away); checked inside reads.
  void SetAbortFlag(const std::atomic<bool>* flag) { abort_ = flag; }

  // Opens a local file and its video stream. False with `error` set: missing file, not a
  // video, no video stream, a stream over kMaxVideoSide, no usable frame rate or length.
  bool Open(const std::string& path, std::string& error);
  const VideoInfo& info() const { return info_; }

  // Frames come out at this size (default: the stream's own size).
  void SetOutputSize(int width, int height);
  int outputWidth() const { return outW_; }
  int outputHeight() const { return outH_; }

  enum class Result { Frame, End, Error };
  // The next frame: its index (from its time stamp, always rising) and width * height * 4
  // bytes in `rgba`. End after the last frame; Error (with `error`) on damaged data.
  Result Next(std::vector<uint8_t>& rgba, int64_t& index, std::string& error);
  // The next Next() gives frame `frame` (or the first one after it that exists).
  bool Seek(int64_t frame, std::string& error);

  // The whole sound track as 16-bit PCM (mono or stereo); false when there is none or it does
  // not decode. Opens the file a second time, so frame reading is not disturbed.
  bool DecodeSound(const std::string& path, DecodedSound& out, std::string& error);

 private:
  Result Ended(std::string& error);
  Result EndsEarly(std::string& error);
  struct Impl;
  std::unique_ptr<Impl> d_;
  bool exactCount_ = false;
  VideoInfo info_;
  int outW_ = 0, outH_ = 0;
  int64_t skipBelow_ = 0;
  const std::atomic<bool>* abort_ = nullptr;
};

}  // namespace engine::video
