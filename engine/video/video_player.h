#pragma once
// Plays a video file from the streaming assets into a render texture, with its sound track on
// an audio source.
//
// Timing: the player's clock runs on game time (Time::deltaTime) from the frame playback
// starts; each frame, before rendering, the frame due at the clock is put into the target
// texture. Decoding runs on a thread of the player's own with a small queue of frames ahead;
// when nothing is drawn (the null render backend: headless runs and tests) it runs on the main
// thread, exactly to the frame the clock asks for, so runs are the same every time.
//
// End of a pass: loopPointReached is raised once per pass, at the first frame whose clock
// reaches the length, and only once the file was decoded to its end without fault. A looping
// player starts the next pass; the others stop on their last frame.
//
// Bad files (missing, cut short, damaged, no video stream, larger than 4096 px per side):
// errorReceived with the reason, one log line, playback stops; the pass never ends.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/texture.h"

namespace engine {

class VideoPlayer;

namespace video {
class FrameSource;
enum class DecodeMode { Auto, Worker, MainThread };
// Where players prepared from now on decode (Auto: the main thread when the screen is not drawn
// every frame).
void SetDecodeMode(DecodeMode mode);
DecodeMode decodeMode();
}  // namespace video

class VideoPlayer : public Behaviour {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // A file path, usually Application::streamingAssetsPath() + "/" + name. Setting another
  // one stops the player and drops what was prepared.
  const std::string& url() const { return url_; }
  void set_url(std::string url);

  bool isLooping = false;
  // Plays as soon as it is enabled and has a url (checked before each frame is drawn).
  bool playOnAwake = true;

  // Frames go here (scaled to its size). The texture is created when needed.
  std::shared_ptr<RenderTexture> targetTexture;
  // The sound track plays on this source, at its volume and mute (none: silent); it follows
  // pauses and seeks.
  void SetTargetAudioSource(AudioSource* source) { audioTarget_ = source; }
  AudioSource* GetTargetAudioSource() const { return audioTarget_.get(); }

  // Opens the file; prepareCompleted follows (before the next frame is drawn at the latest).
  void Prepare();
  bool isPrepared() const;
  // Starts (preparing first when needed), or goes on after Pause. After the end of a
  // non-looping pass it starts again from the first frame.
  void Play();
  void Pause();
  // Stops and goes back to the first frame; the file stays open.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return !playing_ && prepareAsked_; }

  // Position in seconds; setting it seeks (the frame shown follows before the next draw).
  double time() const;
  void set_time(double seconds);
  // Index of the frame shown (-1 before the first one); setting it seeks, 0 rewinds.
  int64_t frame() const { return shownFrame_; }
  void set_frame(int64_t frame);
  // Known once prepared (0 before).
  uint64_t frameCount() const;
  float frameRate() const;
  double length() const;
  int width() const;
  int height() const;

  Multicast<void(VideoPlayer*)> prepareCompleted;
  Multicast<void(VideoPlayer*)> loopPointReached;
  Multicast<void(VideoPlayer*, const std::string&)> errorReceived;

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  // --- the video system calls this once per frame, before rendering ---
  void Advance(float deltaSeconds);

 private:
  struct State;
  void EnsureSource();
  void Release();
  void Fail(const std::string& message);
  void Seek(int64_t frame);
  void Upload();
  void PlayNow();
  void PauseNow();
  void StartSound(double at);
  void StopSound();
  void DropSoundTail();
  void HoldForApp();

  std::string url_;
  std::unique_ptr<video::FrameSource> source_;
  std::unique_ptr<State> s_;
  Ref<AudioSource> audioTarget_;
  bool prepareAsked_ = false;
  bool prepared_ = false;      // prepareCompleted was raised
  bool playing_ = false;
  bool ended_ = false;         // a non-looping pass ended
  bool startsNow_ = false;     // the clock does not move in the frame playback starts
  bool autoPlay_ = false;      // playOnAwake is waiting for a url
  bool heldByApp_ = false;     // paused because the app was paused or lost focus
  bool appPaused_ = false, appUnfocused_ = false;
  bool failed_ = false;
  bool warnedFormat_ = false;
  bool shownValid_ = false;
  double position_ = 0;        // seconds into the current pass
  int64_t pass_ = 0;
  int64_t shownFrame_ = -1;
  int64_t pendingSeek_ = -1;   // asked before the file was open
  double pendingSeekSeconds_ = -1;
  bool soundPlaying_ = false;
  bool soundPaused_ = false;
};

}  // namespace engine
