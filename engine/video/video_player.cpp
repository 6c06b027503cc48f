/*
 * Drives video playback from the game loop: once per frame VideoSystem::Render hands one time step
 * to the enabled players, and Advance turns the clock into a frame number, takes that frame from
 * the source and copies it into the target texture. Play and seek requests made before the file is
 * open are kept in flags and pending values, which Advance applies once the source has left its
 * Opening state. Seek moves the picture and the clock but not the sound, so its callers start the
 * sound again where needed. Release brings a player back to its unopened state and serves url
 * changes, disabling and failures alike.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/video/frame_source.h"
#include "engine/video/video_system.h"

namespace engine {

namespace video {
namespace {
DecodeMode& Mode() {
  static DecodeMode m = DecodeMode::Auto;
  return m;
}
// In Auto, a missing render system, a screen that is not drawn or the null backend each select the
// main thread.
bool DecodeOnMainThread() {
  switch (Mode()) {
    case DecodeMode::Worker:
      return false;
    case DecodeMode::MainThread:
      return true;
    case DecodeMode::Auto:
      break;
  }
  // Runs that skip drawing tick far faster than real time: a worker would fall behind the clock.
  RenderSystem* rs = RenderSystem::Get();
  return !rs || !rs->drawsScreen() || std::strcmp(rs->backend().name(), "null") == 0;
}
}  // namespace
void SetDecodeMode(DecodeMode mode) { Mode() = mode; }
DecodeMode decodeMode() { return Mode(); }
}  // namespace video

// --- system ---

VideoSystem& VideoSystem::Get() { return Runtime::Get().GetOrAddSystem<VideoSystem>(SystemOrder::Video); }

void VideoSystem::Add(VideoPlayer* p) { players_.push_back(p); }

void VideoSystem::Remove(VideoPlayer* p) { std::erase(players_, p); }

void VideoSystem::Render() {
  const float dt = Time::deltaTime();
  // Listeners run inside Advance and may create or destroy players, which changes players_;
  // walking a copy keeps the loop valid, and a Ref whose player is gone is skipped.
  std::vector<Ref<VideoPlayer>> snapshot(players_.begin(), players_.end());
  for (auto& ref : snapshot) {
    VideoPlayer* p = ref.get();
    if (p && p->isActiveAndEnabled()) p->Advance(dt);
  }
}

// --- player ---

namespace {
// The frame due at `seconds` into a pass (a hair of slack for sums of frame times).
int64_t FrameAt(double seconds, double fps, int64_t count) {
  auto f = static_cast<int64_t>(std::floor(seconds * fps + 1e-6));
  return std::clamp<int64_t>(f, 0, std::max<int64_t>(0, count - 1));
}
}  // namespace

struct VideoPlayer::State {
  video::VideoInfo info;
  video::Frame shown;
  Ref<AudioClip> sound;
  Ref<AudioClip> tail;  // the rest of the sound after a seek
  uint64_t serial = 0;  // bumped by every seek, stop and start: a listener changed the course
};

VideoPlayer::VideoPlayer() : s_(std::make_unique<State>()) { VideoSystem::Get().Add(this); }

VideoPlayer::~VideoPlayer() {
  source_.reset();
  // Looks the system up without creating it, since a player can outlive the runtime at shutdown.
  if (Runtime::Current())
    if (auto* sys = Runtime::Current()->GetSystem<VideoSystem>()) sys->Remove(this);
}

void VideoPlayer::set_url(std::string url) {
  if (url == url_) return;
  url_ = std::move(url);
  bool wasPrepared = prepareAsked_;
  Release();
  // A player still waiting for its first url keeps autoPlay_ and starts at the next Advance; one
  // that had already been asked to open stays stopped until Play is called.
  if (wasPrepared) autoPlay_ = false;
}

void VideoPlayer::Release() {
  // Must come before the clips are dropped below: StopSound compares the source's clip with them
  // to know whether it may stop it.
  StopSound();
  source_.reset();
  prepareAsked_ = prepared_ = playing_ = startsNow_ = failed_ = ended_ = false;
  heldByApp_ = false;
  position_ = 0;
  pass_ = 0;
  shownFrame_ = -1;
  pendingSeek_ = -1;
  DropSoundTail();
  s_->info = {};
  s_->sound = {};
  ++s_->serial;
}

// Opens the file unless it is open already. It can return without a source, when the player is
// inactive or has no url, so callers check source_ afterwards. The texture size and the wish for
// sound are read here, at opening.
void VideoPlayer::EnsureSource() {
  if (source_ || !isActiveAndEnabled()) return;
  if (url_.empty()) {
    Fail("no url is set");
    return;
  }
  prepareAsked_ = true;
  failed_ = false;
  int w = targetTexture ? targetTexture->width() : 0;
  int h = targetTexture ? targetTexture->height() : 0;
  bool sound = audioTarget_.get() != nullptr;
  source_ = video::DecodeOnMainThread() ? video::OpenOnMainThread(url_, w, h, sound)
                                        : video::OpenOnWorker(url_, w, h, isLooping, sound);
}

void VideoPlayer::Prepare() {
  if (!isActiveAndEnabled()) {
    log::Warning("VideoPlayer on '" + name() + "': cannot prepare while disabled or inactive");
    return;
  }
  autoPlay_ = false;
  EnsureSource();
}

bool VideoPlayer::isPrepared() const { return prepared_; }

void VideoPlayer::Play() {
  if (!isActiveAndEnabled()) {
    log::Warning("VideoPlayer on '" + name() + "': cannot play while disabled or inactive");
    return;
  }
  autoPlay_ = false;
  heldByApp_ = false;
  PlayNow();
}

void VideoPlayer::PlayNow() {
  // A failed player starts over from a clean state, so Play after an error tries the file again.
  if (failed_) Release();
  EnsureSource();
  if (!source_ || playing_) return;
  if (ended_) {
    ended_ = false;
    Seek(0);
  }
  // Set even while the file is still opening; Advance then starts the sound as soon as the player
  // is prepared.
  playing_ = true;
  startsNow_ = true;
  ++s_->serial;
  if (prepared_) {
    if (soundPaused_) {
      if (AudioSource* a = audioTarget_.get()) a->UnPause();
      soundPaused_ = false;
    } else {
      StartSound(position_);
    }
  }
}

void VideoPlayer::Pause() {
  autoPlay_ = false;
  heldByApp_ = false;
  PauseNow();
}

void VideoPlayer::PauseNow() {
  if (!playing_) {
    // Pausing an idle player opens its file, so it becomes ready without starting the clock.
    EnsureSource();
    return;
  }
  playing_ = false;
  if (soundPlaying_) {
    if (AudioSource* a = audioTarget_.get()) a->Pause();
    soundPaused_ = true;
  }
}

void VideoPlayer::Stop() {
  autoPlay_ = false;
  heldByApp_ = false;
  playing_ = false;
  ended_ = false;
  StopSound();
  if (prepared_) Seek(0);
  position_ = 0;
}

double VideoPlayer::time() const { return position_; }

void VideoPlayer::set_time(double seconds) {
  double fps = s_->info.frameRate;
  if (!prepared_ || fps <= 0) {
    // Before opening, the frame rate is unknown. The value stored here marks that a seek is
    // waiting; Advance works out the real frame from pendingSeekSeconds_ and the clip's own rate.
    pendingSeek_ = std::max<int64_t>(0, static_cast<int64_t>(std::floor(seconds * 30.0 + 1e-6)));
    pendingSeekSeconds_ = std::max(0.0, seconds);
    return;
  }
  Seek(FrameAt(std::max(0.0, seconds), fps, s_->info.frameCount));
  // Seek put the clock at the start of the frame; the exact time is restored here. At 30 fps, 1.05
  // s selects frame 31, which starts at about 1.033 s, and the clock then returns to 1.05.
  position_ = std::clamp(seconds, 0.0, length());
  if (playing_) StartSound(position_);
}

void VideoPlayer::set_frame(int64_t frame) {
  if (!prepared_) {
    pendingSeek_ = std::max<int64_t>(0, frame);
    // A negative value tells Advance that the request was made in frames, not seconds.
    pendingSeekSeconds_ = -1;
    shownFrame_ = pendingSeek_;
    return;
  }
  Seek(frame);
  if (playing_) StartSound(position_);
}

void VideoPlayer::Seek(int64_t frame) {
  const auto& info = s_->info;
  frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(0, info.frameCount - 1));
  position_ = info.frameRate > 0 ? static_cast<double>(frame) / info.frameRate : 0.0;
  pass_ = 0;
  ended_ = false;
  // frame() reports the target at once, before its picture has been taken from the source.
  shownFrame_ = frame;
  shownValid_ = false;
  ++s_->serial;
  if (source_) source_->Restart(frame);
}

uint64_t VideoPlayer::frameCount() const { return static_cast<uint64_t>(s_->info.frameCount); }
float VideoPlayer::frameRate() const { return static_cast<float>(s_->info.frameRate); }
double VideoPlayer::length() const { return s_->info.length(); }
int VideoPlayer::width() const { return s_->info.width; }
int VideoPlayer::height() const { return s_->info.height; }

void VideoPlayer::Fail(const std::string& message) {
  std::string text = "VideoPlayer on '" + name() + "' (" + (url_.empty() ? std::string("no url") : url_) +
                     "): " + message;
  Release();
  // Set after Release, which clears it. The event comes last, so a listener finds the player
  // already reset and may set another url or play again.
  failed_ = true;
  log::Error(text);
  Guard("VideoPlayer.errorReceived", this, [&] { errorReceived.Invoke(this, message); });
}

void VideoPlayer::StartSound(double at) {
  AudioSource* a = audioTarget_.get();
  AudioClip* full = s_->sound.get();
  soundPaused_ = false;
  if (!a || !full) return;
  AudioClip* clip = full;
  // A source plays clips from their start: from elsewhere, the sound plays a copy of the rest.
  if (at > 0.01) {
    const size_t channels = static_cast<size_t>(full->channels());
    // Truncates to a whole sample frame before multiplying by the channels, so the copy begins on
    // the first channel. At 2.5 s, 48000 Hz stereo gives 120000 * 2 = index 240000.
    const size_t from = static_cast<size_t>(at * full->frequency()) * channels;
    const auto& pcm = full->data();
    if (from >= pcm.size()) {
      StopSound();
      return;
    }
    DropSoundTail();
    s_->tail = AudioClip::Create(full->name() + " (rest)",
                                 std::vector<int16_t>(pcm.begin() + static_cast<std::ptrdiff_t>(from), pcm.end()),
                                 full->channels(), full->frequency());
    clip = s_->tail.get();
  }
  a->clip = clip;
  a->loop = false;
  a->Play();
  soundPlaying_ = true;
}

void VideoPlayer::StopSound() {
  if (soundPlaying_)
    if (AudioSource* a = audioTarget_.get())
      if (a->clip.get() && (a->clip.get() == s_->sound.get() || a->clip.get() == s_->tail.get())) a->Stop();
  soundPlaying_ = false;
  soundPaused_ = false;
}

void VideoPlayer::DropSoundTail() {
  if (AudioClip* t = s_->tail.get()) Destroy(t);
  s_->tail = {};
}

void VideoPlayer::Upload() {
  video::Frame& f = s_->shown;
  // Recorded before the texture checks, so frame() moves on even without a usable target.
  shownFrame_ = f.index;
  shownValid_ = true;
  RenderTexture* rt = targetTexture.get();
  if (!rt || !IsAlive(rt) || f.rgba.empty()) return;
  if (rt->format() != TextureFormat::RGBA32) {
    if (!warnedFormat_) log::Warning("VideoPlayer on '" + name() + "': the target texture must be ARGB32");
    warnedFormat_ = true;
    return;
  }
  uint8_t* dst = rt->pixelsForWriting();
  if (!dst) return;
  const int w = rt->width(), h = rt->height();
  if (w == f.width && h == f.height) {
    std::memcpy(dst, f.rgba.data(), static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  } else {
    // The texture changed size: fit this frame by point sampling; the next ones come at its size.
    for (int y = 0; y < h; ++y) {
      // Maps each target row to a source row: from 1080 rows to 540, row 1 reads row 2. The 64-bit
      // product cannot overflow.
      int sy = static_cast<int>(static_cast<int64_t>(y) * f.height / h);
      for (int x = 0; x < w; ++x) {
        int sx = static_cast<int>(static_cast<int64_t>(x) * f.width / w);
        std::memcpy(dst + (static_cast<size_t>(y) * w + x) * 4,
                    f.rgba.data() + (static_cast<size_t>(sy) * f.width + sx) * 4, 4);
      }
    }
    if (source_) source_->SetOutputSize(w, h);
  }
  rt->MarkWritten({0, 0, w, h});
}

void VideoPlayer::Advance(float deltaSeconds) {
  if (autoPlay_ && !url_.empty()) {
    autoPlay_ = false;
    PlayNow();
  }
  if (!source_) return;
  using SourceState = video::FrameSource::State;
  SourceState state = source_->state();
  if (state == SourceState::Failed) return Fail(source_->error());
  if (state == SourceState::Opening) return;
  if (!prepared_) {
    prepared_ = true;
    // Needed before the waiting seek, because Seek clamps to the frame count and a count of zero
    // would send it to frame 0.
    s_->info = source_->info();
    if (pendingSeek_ >= 0) {
      int64_t f = pendingSeekSeconds_ >= 0 ? FrameAt(pendingSeekSeconds_, s_->info.frameRate, s_->info.frameCount)
                                           : pendingSeek_;
      double seconds = pendingSeekSeconds_;
      pendingSeek_ = -1;
      pendingSeekSeconds_ = -1;
      Seek(f);
      if (seconds >= 0) position_ = std::min(seconds, length());
    }
    video::DecodedSound sound;
    if (source_->TakeSound(sound))
      s_->sound = AudioClip::Create(url_, std::move(sound.pcm), sound.channels, sound.frequency);
    if (playing_) StartSound(position_);
    uint64_t serial = s_->serial;
    Guard("VideoPlayer.prepareCompleted", this, [&] { prepareCompleted.Invoke(this); });
    // A listener that sought, stopped, started or changed the url has made the values of this call
    // stale; the next Advance goes on from the new state.
    if (serial != s_->serial || !source_) return;
  }
  source_->SetLooping(isLooping);
  const auto& info = s_->info;
  const double len = info.length();
  if (playing_) {
    if (startsNow_)
      startsNow_ = false;
    else
      position_ += deltaSeconds;
  }
  if (source_->Take(pass_, FrameAt(position_, info.frameRate, info.frameCount), s_->shown)) Upload();
  // The source can fail while a frame is being taken, so its state is read again before the end of
  // the pass is considered.
  if (source_->state() == SourceState::Failed) return Fail(source_->error());
  if (!playing_ || position_ + 1e-9 < len) return;

  // The clock is at the end of the pass: it ends once the decoder has read the file to its end.
  if (!source_->PassEnded(pass_)) {
    if (source_->state() == SourceState::Failed) return Fail(source_->error());
    // Holds the clock at the end while the decoder catches up, so the waiting time does not carry
    // over into the next pass.
    position_ = len;
    return;
  }
  if (isLooping) {
    // Keeps the overshoot so that loops do not drift: with a length of 2 s, a clock at 2.05
    // continues at 0.05. A step longer than the clip still counts as one pass.
    position_ = len > 0 ? std::fmod(position_ - len, len) : 0.0;
    ++pass_;
    if (source_->Take(pass_, FrameAt(position_, info.frameRate, info.frameCount), s_->shown)) Upload();
    StartSound(position_);
  } else {
    playing_ = false;
    ended_ = true;
    position_ = len;
    // The source is not stopped here, so a sound track slightly longer than the picture can play
    // out.
    soundPlaying_ = false;
  }
  // Raised last, when the clock and flags already describe the new pass or the stopped player, so
  // a listener can seek, play or change the url.
  Guard("VideoPlayer.loopPointReached", this, [&] { loopPointReached.Invoke(this); });
}

void VideoPlayer::OnEnable() { autoPlay_ = playOnAwake; }

void VideoPlayer::OnDisable() {
  autoPlay_ = false;
  Release();
}

void VideoPlayer::OnApplicationPause(bool paused) {
  appPaused_ = paused;
  HoldForApp();
}

void VideoPlayer::OnApplicationFocus(bool focused) {
  appUnfocused_ = !focused;
  HoldForApp();
}

void VideoPlayer::HoldForApp() {
  // Pause and focus are tracked apart because they can overlap: playback resumes only when both
  // have cleared, and only if it was held here. Play, Pause and Stop clear heldByApp_, so an
  // explicit call overrides the automatic resume.
  bool hold = appPaused_ || appUnfocused_;
  if (hold && playing_) {
    PauseNow();
    heldByApp_ = true;
  } else if (!hold && heldByApp_) {
    heldByApp_ = false;
    if (isActiveAndEnabled()) PlayNow();
  }
}

}  // namespace engine
