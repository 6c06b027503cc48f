/*
 * Supplies decoded video frames in two ways: one source decodes inside the caller's own call, the
 * other runs a decoder on a thread that fills a short queue. Both answer Take with the newest
 * frame due in a pass, and PassEnded once that pass is decoded to its end. In the threaded source
 * one mutex guards what both sides share, while the decoder belongs to the worker alone. Pixel
 * buffers travel between caller and source by swap or move, so they are reused and not copied.
 */
#include "engine/video/frame_source.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine::video {

namespace {

// Decodes on demand. At most one frame is held in ahead_, when decoding ran past the frame due; an
// index of -1 there means none is held.
class MainThreadSource final : public FrameSource {
 public:
  // All the opening happens here, so the state is Ready or Failed from the start. A sound track
  // that fails to decode leaves the video playable, as its error is dropped.
  MainThreadSource(const std::string& path, int width, int height, bool wantSound) {
    if (width > 0 && height > 0) dec_.SetOutputSize(width, height);
    ok_ = dec_.Open(path, error_);
    if (ok_ && wantSound && dec_.info().hasAudio) {
      std::string ignored;
      hasSound_ = dec_.DecodeSound(path, sound_, ignored);
    }
  }
  State state() override { return ok_ ? State::Ready : State::Failed; }
  VideoInfo info() override { return dec_.info(); }
  std::string error() override { return error_; }
  // Looping needs no work here, because Take starts the clip over when it is asked for another
  // pass.
  void SetLooping(bool) override {}
  void SetOutputSize(int width, int height) override { dec_.SetOutputSize(width, height); }

  void Restart(int64_t frame) override {
    if (!ok_) return;
    pass_ = 0;
    ended_ = false;
    ahead_.index = -1;
    // One less than the target lets the loop in Take run: after Restart(5) taken_ is 4, so a due
    // frame of 5 still decodes.
    taken_ = frame - 1;
    if (!dec_.Seek(frame, error_)) ok_ = false;
  }

  bool Take(int64_t pass, int64_t due, Frame& out) override {
    if (!ok_) return false;
    if (pass != pass_) {
      Restart(0);
      // Set after Restart, which puts pass_ back to 0.
      pass_ = pass;
      if (!ok_) return false;
    }
    bool got = false;
    if (ahead_.index >= 0 && ahead_.index <= due) {
      Give(ahead_, out);
      got = true;
    }
    // Catches up frame by frame. With taken_ at 4 and 7 due, frames 5, 6 and 7 are decoded, each
    // replacing the one before in `out`. A frame beyond `due` goes to ahead_, which stops the
    // loop.
    while (ok_ && !ended_ && taken_ < due && ahead_.index < 0) {
      Frame f;
      f.rgba.swap(spare_);
      switch (dec_.Next(f.rgba, f.index, error_)) {
        case VideoDecoder::Result::Frame:
          f.pass = pass_;
          f.width = dec_.outputWidth();
          f.height = dec_.outputHeight();
          if (f.index <= due) {
            Give(f, out);
            got = true;
          } else {
            ahead_ = std::move(f);  // kept for a later frame
          }
          break;
        case VideoDecoder::Result::End:
          ended_ = true;
          spare_.swap(f.rgba);
          break;
        case VideoDecoder::Result::Error:
          ok_ = false;
          break;
      }
    }
    return got && ok_;
  }

  // Decodes what is left of the pass and drops it, since only reaching the end shows that the file
  // is whole. The caller waits for all of that decoding.
  bool PassEnded(int64_t pass) override {
    if (!ok_ || pass != pass_) return false;
    ahead_.index = -1;
    while (ok_ && !ended_) {
      int64_t index = 0;
      switch (dec_.Next(spare_, index, error_)) {
        case VideoDecoder::Result::Frame:
          break;
        case VideoDecoder::Result::End:
          ended_ = true;
          break;
        case VideoDecoder::Result::Error:
          ok_ = false;
          break;
      }
    }
    return ok_ && ended_;
  }

  bool TakeSound(DecodedSound& out) override {
    if (!hasSound_) return false;
    hasSound_ = false;
    out = std::move(sound_);
    return true;
  }

 private:
  // Passes the pixels on by swaps: `out` gets the frame's buffer, and its old one becomes spare_
  // for the next decode. Clearing the index marks the source frame as used up.
  void Give(Frame& f, Frame& out) {
    taken_ = f.index;
    spare_.swap(out.rgba);
    out.pass = f.pass;
    out.index = f.index;
    out.width = f.width;
    out.height = f.height;
    out.rgba.swap(f.rgba);
    f.index = -1;
  }

  VideoDecoder dec_;
  bool ok_ = false;
  std::string error_;
  int64_t pass_ = 0;
  int64_t taken_ = -1;
  bool ended_ = false;
  Frame ahead_;
  std::vector<uint8_t> spare_;
  bool hasSound_ = false;
  DecodedSound sound_;
};

// Frames decoded ahead of the clock. Small: every frame of a 1280 x 720 video is 3.5 MB.
constexpr size_t kQueueFrames = 3;

// The worker pushes frames at the back of queue_ and the caller takes them from the front. A frame
// with index -1 closes each pass; without looping the worker then rests until a Restart.
class WorkerSource final : public FrameSource {
 public:
  WorkerSource(const std::string& path, int width, int height, bool looping, bool wantSound)
      : path_(path), outW_(width), outH_(height), looping_(looping), wantSound_(wantSound) {
    thread_ = std::thread([this] { Run(); });
  }
  // quit_ is set under the mutex so a worker about to wait cannot miss it, and abort_ breaks off a
  // file read under way. The join must come before the members the thread uses are destroyed.
  ~WorkerSource() override {
    {
      std::lock_guard l(mu_);
      quit_ = true;
    }
    abort_ = true;
    cv_.notify_all();
    thread_.join();
  }

  State state() override {
    std::lock_guard l(mu_);
    return state_;
  }
  VideoInfo info() override {
    std::lock_guard l(mu_);
    return info_;
  }
  std::string error() override {
    std::lock_guard l(mu_);
    return error_;
  }
  void SetLooping(bool looping) override {
    std::lock_guard l(mu_);
    looping_ = looping;
  }
  void SetOutputSize(int width, int height) override {
    std::lock_guard l(mu_);
    outW_ = width;
    outH_ = height;
  }

  void Restart(int64_t frame) override {
    {
      std::lock_guard l(mu_);
      // The new generation tells the worker to seek, and to discard a frame it is decoding right
      // now.
      ++gen_;
      seekTo_ = frame;
      for (auto& f : queue_) free_.push_back(std::move(f.rgba));
      queue_.clear();
    }
    cv_.notify_all();
  }

  // Each due frame replaces the one before: with 5, 6 and 7 queued and 6 due, `out` ends with 6
  // and 7 stays. An end marker of the asked pass is left for PassEnded to find.
  bool Take(int64_t pass, int64_t due, Frame& out) override {
    bool got = false;
    {
      std::lock_guard l(mu_);
      while (!queue_.empty()) {
        Frame& f = queue_.front();
        if (f.pass < pass) {
          Drop();
          continue;
        }
        if (f.pass > pass || f.index < 0 || f.index > due) break;
        if (!out.rgba.empty()) free_.push_back(std::move(out.rgba));
        out = std::move(f);
        queue_.pop_front();
        got = true;
      }
    }
    if (got) cv_.notify_all();
    return got;
  }

  // Drops queued frames up to the end marker of `pass`, even when the marker is not there yet and
  // the answer is false. Frames of the next pass behind the marker stay.
  bool PassEnded(int64_t pass) override {
    bool ended = false;
    {
      std::lock_guard l(mu_);
      while (!queue_.empty() && queue_.front().pass <= pass) {
        bool marker = queue_.front().pass == pass && queue_.front().index < 0;
        Drop();
        if (marker) {
          ended = true;
          break;
        }
      }
    }
    cv_.notify_all();
    return ended;
  }

  bool TakeSound(DecodedSound& out) override {
    std::lock_guard l(mu_);
    if (!hasSound_) return false;
    hasSound_ = false;
    out = std::move(sound_);
    return true;
  }

 private:
  void Drop() {
    if (!queue_.front().rgba.empty()) free_.push_back(std::move(queue_.front().rgba));
    queue_.pop_front();
  }

  // Takes the mutex itself, so it must be called without holding it.
  void Fail(const std::string& error) {
    std::lock_guard l(mu_);
    state_ = State::Failed;
    error_ = error;
  }

  void Run() {
    VideoDecoder dec;
    dec.SetAbortFlag(&abort_);
    std::string error;
    int w, h;
    {
      std::lock_guard l(mu_);
      w = outW_;
      h = outH_;
    }
    if (w > 0 && h > 0) dec.SetOutputSize(w, h);
    if (!dec.Open(path_, error)) return Fail(error);
    DecodedSound sound;
    bool hasSound = false;
    if (wantSound_ && dec.info().hasAudio) {
      std::string ignored;
      hasSound = dec.DecodeSound(path_, sound, ignored);
    }
    int64_t gen = 0, pass = 0;
    bool stalled = false;
    {
      // Published under one lock, so whoever sees Ready also finds the info and the sound.
      std::lock_guard l(mu_);
      info_ = dec.info();
      sound_ = std::move(sound);
      hasSound_ = hasSound;
      state_ = State::Ready;
      gen = gen_;
    }
    for (;;) {
      std::vector<uint8_t> buf;
      int64_t seekTo = -1;
      {
        std::unique_lock l(mu_);
        // A restart wakes the worker even when the queue is full or it is stalled at the end.
        cv_.wait(l, [&] { return quit_ || gen_ != gen || (!stalled && queue_.size() < kQueueFrames); });
        if (quit_) return;
        if (gen_ != gen) {
          gen = gen_;
          seekTo = seekTo_;
          pass = 0;
          stalled = false;
        }
        if (outW_ > 0 && outH_ > 0 && (outW_ != dec.outputWidth() || outH_ != dec.outputHeight()))
          dec.SetOutputSize(outW_, outH_);
        if (!free_.empty()) {
          buf = std::move(free_.back());
          free_.pop_back();
        }
      }
      // Seeking and decoding run without the lock, so the caller is not held up by them.
      if (seekTo >= 0 && !dec.Seek(seekTo, error)) return Fail(error);
      int64_t index = -1;
      VideoDecoder::Result r = dec.Next(buf, index, error);
      if (r == VideoDecoder::Result::Error) {
        // An error after abort_ was set comes from the source being destroyed, so it is not
        // reported.
        if (abort_) return;
        return Fail(error);
      }
      bool restart = false;
      {
        std::lock_guard l(mu_);
        // A Restart came while this frame was decoded. Only its buffer is kept, and the next turn
        // seeks.
        if (gen_ != gen) {
          free_.push_back(std::move(buf));
          continue;
        }
        Frame f;
        f.pass = pass;
        if (r == VideoDecoder::Result::Frame) {
          f.index = index;
          f.width = dec.outputWidth();
          f.height = dec.outputHeight();
          f.rgba = std::move(buf);
        } else {
          if (!buf.empty()) free_.push_back(std::move(buf));
          if (looping_) {
            // The marker already carries the pass that ended; only the frames after it count as
            // the next one.
            ++pass;
            restart = true;
          } else {
            stalled = true;
          }
        }
        queue_.push_back(std::move(f));
      }
      if (restart && !dec.Seek(0, error)) return Fail(error);
    }
  }

  const std::string path_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::atomic<bool> abort_{false};
  bool quit_ = false;
  State state_ = State::Opening;
  VideoInfo info_;
  std::string error_;
  int outW_, outH_;
  bool looping_;
  const bool wantSound_;
  int64_t gen_ = 0;
  int64_t seekTo_ = 0;
  std::deque<Frame> queue_;
  std::vector<std::vector<uint8_t>> free_;
  bool hasSound_ = false;
  DecodedSound sound_;
  std::thread thread_;
};

}  // namespace

// Opens the file before returning, so the call takes as long as that does.
std::unique_ptr<FrameSource> OpenOnMainThread(const std::string& path, int width, int height, bool wantSound) {
  return std::make_unique<MainThreadSource>(path, width, height, wantSound);
}

// Returns while the worker is still opening the file; callers watch state() for Ready or Failed.
std::unique_ptr<FrameSource> OpenOnWorker(const std::string& path, int width, int height, bool looping,
                                          bool wantSound) {
  return std::make_unique<WorkerSource>(path, width, height, looping, wantSound);
}

}  // namespace engine::video
