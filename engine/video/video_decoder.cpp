/*
 * Uses FFmpeg to turn a file's video stream into numbered RGBA pictures and its sound track into
 * 16-bit samples. Open has to succeed before Next or Seek. Next feeds packets to the codec until
 * one picture comes out, and Seek goes to a point at or before the wanted frame and leaves Next to
 * drop the pictures up to it. DecodeSound works on a second opening of the file, so the place in
 * the video is not disturbed. Failures come back as text in the caller's string.
 */
#include "engine/video/video_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine::video {

std::string AvErrorText(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

namespace {

std::string AvError(int code) { return AvErrorText(code); }

// The libraries would print every complaint about damaged data to stderr; our own log line
// says what matters.
void QuietLibraries() {
  // The log level is global to the library, so setting it once per process is enough; the static's
  // initialiser sees to that.
  static const bool once = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)once;
}

// The library polls this during file reads, and 1 makes the read give up with AVERROR_EXIT.
// Without a flag nothing is interrupted.
int Interrupted(void* opaque) {
  auto* flag = static_cast<const std::atomic<bool>*>(opaque);
  return flag && flag->load(std::memory_order_relaxed) ? 1 : 0;
}

// A bound on how many packets or failed reads we go through for one frame, so a file full of
// other streams or unreadable bits ends in an error, not a long loop.
constexpr int kMaxPacketsPerFrame = 4096;
constexpr int64_t kMaxFrames = 10'000'000;
// Sound tracks beyond this are cut (a splash or preview is seconds long).
constexpr double kMaxSoundSeconds = 600.0;

// The library's closing functions take the address of a pointer and null it, so each deleter
// passes its own copy.
struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

// Opens a local file only: a path that names another protocol is not followed.
bool OpenFormat(const std::string& path, const std::atomic<bool>* abort, FormatPtr& out, std::string& error) {
  // The error code overload gives false for a path that cannot be examined, where the other would
  // throw.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "file not found: " + path;
    return false;
  }
  AVFormatContext* fmt = avformat_alloc_context();
  if (!fmt) {
    error = "out of memory opening " + path;
    return false;
  }
  // Set before the file is opened, so that the opening itself can be interrupted too.
  fmt->interrupt_callback.callback = &Interrupted;
  fmt->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(abort);
  AVDictionary* opts = nullptr;
  av_dict_set(&opts, "protocol_whitelist", "file", 0);
  // The prefix keeps a file name with a colon in it, such as a:b.mp4, from being read as a
  // protocol.
  std::string url = "file:" + path;
  int rc = avformat_open_input(&fmt, url.c_str(), nullptr, &opts);
  av_dict_free(&opts);
  // A failed avformat_open_input has already freed the context, so `out` takes it over only after
  // this check.
  if (rc < 0) {
    error = "not a readable video file: " + path + " (" + AvError(rc) + ")";
    return false;
  }
  out.reset(fmt);
  rc = avformat_find_stream_info(fmt, nullptr);
  if (rc < 0) {
    error = "cannot read the streams of " + path + " (" + AvError(rc) + ")";
    return false;
  }
  return true;
}

CodecPtr OpenCodec(AVStream* st, std::string& error) {
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (!codec) {
    error = std::string("no decoder for ") + avcodec_get_name(st->codecpar->codec_id);
    return nullptr;
  }
  CodecPtr ctx(avcodec_alloc_context3(codec));
  if (!ctx || avcodec_parameters_to_context(ctx.get(), st->codecpar) < 0) {
    error = "cannot set up the decoder";
    return nullptr;
  }
  // One thread per player keeps frame order simple and the cost predictable with many players.
  ctx->thread_count = 1;
  // Gives the decoder the unit the packets' timestamps are counted in.
  ctx->pkt_timebase = st->time_base;
  int rc = avcodec_open2(ctx.get(), codec, nullptr);
  if (rc < 0) {
    error = "cannot open the decoder (" + AvError(rc) + ")";
    return nullptr;
  }
  return ctx;
}

}  // namespace

// All that belongs to one open file. Open replaces it whole, so nothing of the file before carries
// over.
struct VideoDecoder::Impl {
  FormatPtr fmt;
  CodecPtr codec;
  PacketPtr packet{av_packet_alloc()};
  FramePtr frame{av_frame_alloc()};
  // The scaler's own target: its SIMD paths write whole vectors past the end of a row, so
  // rows are padded and aligned as the library allocates them; frames are copied out tight.
  FramePtr scaled{av_frame_alloc()};
  SwsContext* sws = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1};
  // The stream's first timestamp, in timeBase units; taken off each picture's time so that
  // numbering starts at 0.
  int64_t startPts = 0;
  bool flushed = false;  // the end of the file was handed to the decoder
  // Number of the last picture decoded, counting those dropped after a seek; -1 before the first.
  int64_t lastIndex = -1;
  ~Impl() { sws_freeContext(sws); }
};

VideoDecoder::VideoDecoder() : d_(std::make_unique<Impl>()) { QuietLibraries(); }
VideoDecoder::~VideoDecoder() = default;

// The codec is the last thing that can fail, so after a failed Open it is null and Next and Seek
// answer that no video is open. An output size set earlier is kept.
bool VideoDecoder::Open(const std::string& path, std::string& error) {
  d_ = std::make_unique<Impl>();
  info_ = {};
  if (!OpenFormat(path, abort_, d_->fmt, error)) return false;
  AVFormatContext* fmt = d_->fmt.get();
  int s = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s < 0) {
    error = "no video stream in " + path;
    return false;
  }
  AVStream* st = fmt->streams[s];
  int w = st->codecpar->width, h = st->codecpar->height;
  if (w <= 0 || h <= 0) {
    error = "the video stream of " + path + " has no picture size";
    return false;
  }
  if (w > kMaxVideoSide || h > kMaxVideoSide) {
    error = "the video of " + path + " is " + std::to_string(w) + " x " + std::to_string(h) +
            " px; at most " + std::to_string(kMaxVideoSide) + " px per side are played";
    return false;
  }
  AVRational rate = av_guess_frame_rate(fmt, st, nullptr);
  double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
  // An unknown rate became 0 above and is refused here, so later code can divide by the rate.
  if (!(fps >= 1.0 && fps <= 240.0)) {
    error = "the video of " + path + " has no usable frame rate";
    return false;
  }
  // The count stored in the file is preferred, then the stream's duration, then the whole file's.
  // A duration of 450000 in units of 1/90000 s is 5 s, which at 30 frames a second gives 150.
  // exactCount_ remembers whether the count was stored or worked out, as Ended is stricter with a
  // stored one.
  int64_t frames = st->nb_frames;
  exactCount_ = frames > 0;
  if (frames <= 0 && st->duration > 0 && st->duration != AV_NOPTS_VALUE)
    frames = std::llround(static_cast<double>(st->duration) * av_q2d(st->time_base) * fps);
  if (frames <= 0 && fmt->duration > 0 && fmt->duration != AV_NOPTS_VALUE)
    frames = std::llround(static_cast<double>(fmt->duration) / AV_TIME_BASE * fps);
  if (frames <= 0 || frames > kMaxFrames) {
    error = "the video of " + path + " has no usable length";
    return false;
  }
  d_->codec = OpenCodec(st, error);
  if (!d_->codec) {
    error = path + ": " + error;
    return false;
  }
  d_->stream = s;
  d_->timeBase = st->time_base;
  d_->startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  for (unsigned i = 0; i < fmt->nb_streams; ++i)
    if (fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) info_.hasAudio = true;
  // Only the video stream is read here; the rest is skipped by the demuxer.
  for (unsigned i = 0; i < fmt->nb_streams; ++i)
    if (static_cast<int>(i) != s) fmt->streams[i]->discard = AVDISCARD_ALL;
  info_.width = w;
  info_.height = h;
  info_.frameRate = fps;
  info_.frameCount = frames;
  // With no size asked for, pictures come out at the video's own size.
  if (outW_ <= 0 || outH_ <= 0) {
    outW_ = w;
    outH_ = h;
  }
  skipBelow_ = 0;
  return true;
}

// A size of 0 or less becomes 1. The change shows from the next picture on, because Next compares
// the size each time.
void VideoDecoder::SetOutputSize(int width, int height) {
  outW_ = std::clamp(width, 1, kMaxVideoSide);
  outH_ = std::clamp(height, 1, kMaxVideoSide);
}

// Asks the codec for a picture first and reads a packet only when it wants more input, since one
// packet may yield several pictures or none. `rgba` is resized, so a buffer passed in again keeps
// its memory.
VideoDecoder::Result VideoDecoder::Next(std::vector<uint8_t>& rgba, int64_t& index, std::string& error) {
  Impl& d = *d_;
  if (!d.codec) {
    error = "no video is open";
    return Result::Error;
  }
  AVCodecContext* ctx = d.codec.get();
  const double fps = info_.frameRate;
  // Only packet reads count towards the limit, so the counter moves beside the read and not here.
  for (int packets = 0; packets < kMaxPacketsPerFrame;) {
    int rc = avcodec_receive_frame(ctx, d.frame.get());
    if (rc == 0) {
      AVFrame* f = d.frame.get();
      int64_t pts = f->best_effort_timestamp;
      // The number comes from the picture's time: 3600 units of 1/90000 s is 0.04 s, which at 25
      // frames a second is frame 1. A picture without a timestamp follows the last one.
      int64_t idx = pts == AV_NOPTS_VALUE
                        ? d.lastIndex + 1
                        : std::llround(static_cast<double>(pts - d.startPts) * av_q2d(d.timeBase) * fps);
      // Keeps numbers strictly rising when two times round to the same frame: 7 and 7 become 7 and
      // 8.
      idx = std::max(idx, d.lastIndex + 1);
      d.lastIndex = idx;
      // After a seek to 50 that landed on 40, pictures 40 to 49 are decoded because later ones may
      // build on them, and dropped here unconverted.
      if (idx < skipBelow_) {
        av_frame_unref(f);
        continue;
      }
      // Checked again for each picture, since its size can differ from the one the file declared.
      if (f->width <= 0 || f->height <= 0 || f->width > kMaxVideoSide || f->height > kMaxVideoSide) {
        av_frame_unref(f);
        error = "a frame of the video has an unusable size";
        return Result::Error;
      }
      // Returns the same scaler while sizes and format stay the same; otherwise it frees the old
      // one and makes another, so the result must replace d.sws.
      d.sws = sws_getCachedContext(d.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), outW_, outH_,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!d.sws) {
        av_frame_unref(f);
        error = "cannot convert the frames of the video";
        return Result::Error;
      }
      AVFrame* out = d.scaled.get();
      // The target is allocated again only when the output size changes. Format and size must be
      // set before av_frame_get_buffer, which works out the memory from them.
      if (out && (out->width != outW_ || out->height != outH_ || !out->data[0])) {
        av_frame_unref(out);
        out->format = AV_PIX_FMT_RGBA;
        out->width = outW_;
        out->height = outH_;
        if (av_frame_get_buffer(out, 0) < 0) out = nullptr;
      }
      if (!out) {
        av_frame_unref(f);
        error = "out of memory converting the frames of the video";
        return Result::Error;
      }
      sws_scale(d.sws, f->data, f->linesize, 0, f->height, out->data, out->linesize);
      av_frame_unref(f);
      // Copied from the last row up: textures keep their bottom row first.
      const size_t stride = static_cast<size_t>(outW_) * 4;
      rgba.resize(stride * static_cast<size_t>(outH_));
      // With three rows, row 0 goes to place 2 and row 2 to place 0. Source rows are linesize
      // bytes apart, which may be more than the stride copied.
      for (int y = 0; y < outH_; ++y)
        std::memcpy(rgba.data() + stride * static_cast<size_t>(outH_ - 1 - y),
                    out->data[0] + static_cast<ptrdiff_t>(out->linesize[0]) * y, stride);
      index = idx;
      return Result::Frame;
    }
    // Once flushed the codec gets no more input, so a request for more counts as the end too.
    if (rc == AVERROR_EOF || (rc == AVERROR(EAGAIN) && d.flushed)) return Ended(error);
    if (rc != AVERROR(EAGAIN)) {
      error = "the video data is damaged (" + AvError(rc) + ")";
      return Result::Error;
    }
    rc = av_read_frame(d.fmt.get(), d.packet.get());
    ++packets;
    if (rc == AVERROR_EOF || (rc < 0 && avio_feof(d.fmt->pb))) {
      // The null packet makes the codec give out the pictures it still holds back; only after
      // those does it report its end.
      avcodec_send_packet(ctx, nullptr);
      d.flushed = true;
      continue;
    }
    if (rc == AVERROR_EXIT) {
      error = "reading was stopped";
      return Result::Error;
    }
    if (rc < 0) {
      error = "the video file cannot be read (" + AvError(rc) + ")";
      return Result::Error;
    }
    if (d.packet->stream_index != d.stream) {
      av_packet_unref(d.packet.get());
      continue;
    }
    rc = avcodec_send_packet(ctx, d.packet.get());
    av_packet_unref(d.packet.get());
    if (rc < 0 && rc != AVERROR(EAGAIN)) {
      // A packet cut off by the end of the file.
      if (d.fmt->pb && avio_feof(d.fmt->pb)) return EndsEarly(error);
      error = "the video data is damaged (" + AvError(rc) + ")";
      return Result::Error;
    }
  }
  error = "the video data holds no readable frame";
  return Result::Error;
}

// A file cut short still ends cleanly for the demuxer: its last frame tells.
VideoDecoder::Result VideoDecoder::Ended(std::string& error) {
  // After a seek lastIndex is -1 until something is decoded, so the frames before the seek target
  // are taken as present.
  const int64_t last = std::max(d_->lastIndex, skipBelow_ - 1);
  const int64_t missing = info_.frameCount - 1 - last;
  // With a stored count of 100 and a last frame of 97, 2 are missing and that is an error. A count
  // worked out from a duration may be off by rounding, so there 2 missing still pass as a normal
  // end.
  if (missing > (exactCount_ ? 0 : 2)) return EndsEarly(error);
  return Result::End;
}

VideoDecoder::Result VideoDecoder::EndsEarly(std::string& error) {
  const int64_t last = std::max(d_->lastIndex, skipBelow_ - 1);
  // Counted from one for the reader: a last index of 89 reads as frame 90.
  error = "the video ends early, after frame " + std::to_string(last + 1) + " of " +
          std::to_string(info_.frameCount) + " (the file is cut short or damaged)";
  return Result::Error;
}

bool VideoDecoder::Seek(int64_t frame, std::string& error) {
  Impl& d = *d_;
  if (!d.codec) {
    error = "no video is open";
    return false;
  }
  frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(0, info_.frameCount - 1));
  // Frame 50 at 25 frames a second is 2 s, or 180000 units of 1/90000 s, plus the start. Rounding
  // down and the backward flag keep the landing point at or before the frame.
  int64_t ts = d.startPts + static_cast<int64_t>(std::floor(static_cast<double>(frame) / info_.frameRate /
                                                            av_q2d(d.timeBase)));
  int rc = av_seek_frame(d.fmt.get(), d.stream, ts, AVSEEK_FLAG_BACKWARD);
  // Going back to the start has a second way, by byte position, for files that cannot seek by
  // time.
  if (rc < 0 && frame == 0)
    rc = avformat_seek_file(d.fmt.get(), -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE) >= 0 ? 0 : rc;
  if (rc < 0) {
    error = "cannot seek in the video (" + AvError(rc) + ")";
    return false;
  }
  // Drops pictures held from the old place and lets the codec take packets again after it was
  // flushed at the end of the file.
  avcodec_flush_buffers(d.codec.get());
  d.flushed = false;
  // Without this the rising rule in Next would push the numbers after a backward seek above the
  // old ones.
  d.lastIndex = -1;
  skipBelow_ = frame;
  return true;
}

// Uses none of the open video's state apart from the abort flag, so it needs no Open. On failure
// `out` is left empty.
bool VideoDecoder::DecodeSound(const std::string& path, DecodedSound& out, std::string& error) {
  out = {};
  FormatPtr fmt;
  if (!OpenFormat(path, abort_, fmt, error)) return false;
  int s = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (s < 0) {
    error = "no sound track";
    return false;
  }
  for (unsigned i = 0; i < fmt->nb_streams; ++i)
    if (static_cast<int>(i) != s) fmt->streams[i]->discard = AVDISCARD_ALL;
  AVStream* st = fmt->streams[s];
  CodecPtr ctx = OpenCodec(st, error);
  if (!ctx) return false;
  const int rate = ctx->sample_rate;
  if (rate < 8000 || rate > 192000 || ctx->ch_layout.nb_channels <= 0) {
    error = "the sound track has an unusable format";
    return false;
  }
  // Mono stays mono, and more than two channels are mixed down to stereo.
  const int channels = std::min(ctx->ch_layout.nb_channels, 2);
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, channels);
  SwrContext* swr = nullptr;
  // The rate is the same on both sides, so only the sample format and the channels are converted.
  if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &ctx->ch_layout, ctx->sample_fmt, rate, 0,
                          nullptr) < 0 ||
      swr_init(swr) < 0) {
    swr_free(&swr);
    error = "cannot convert the sound track";
    return false;
  }
  // Counted in single values over all channels: 600 s at 48000 Hz in stereo is 57,600,000. The
  // limit is tested before a chunk is added, so the result may run over by part of one.
  const size_t maxSamples = static_cast<size_t>(kMaxSoundSeconds * rate) * static_cast<size_t>(channels);
  PacketPtr packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc());
  std::vector<int16_t> chunk;
  bool ok = true, flushed = false;
  // Takes every frame the codec has ready. True means it wants more input or has ended, false that
  // decoding failed.
  auto drain = [&]() -> bool {
    for (;;) {
      int rc = avcodec_receive_frame(ctx.get(), frame.get());
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return false;
      // An upper bound per channel, used to size the chunk; `got` is how many were really written.
      int room = swr_get_out_samples(swr, frame->nb_samples);
      if (room > 0) {
        chunk.resize(static_cast<size_t>(room) * static_cast<size_t>(channels));
        uint8_t* dst = reinterpret_cast<uint8_t*>(chunk.data());
        int got = swr_convert(swr, &dst, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (got > 0 && out.pcm.size() < maxSamples)
          out.pcm.insert(out.pcm.end(), chunk.begin(), chunk.begin() + static_cast<size_t>(got) * channels);
      }
      av_frame_unref(frame.get());
    }
  };
  while (ok && !flushed) {
    int rc = av_read_frame(fmt.get(), packet.get());
    // A read that fails counts as the end of the track, and what was decoded up to there is kept.
    if (rc < 0) {
      avcodec_send_packet(ctx.get(), nullptr);
      flushed = true;
    } else {
      if (packet->stream_index == s) avcodec_send_packet(ctx.get(), packet.get());
      av_packet_unref(packet.get());
    }
    ok = drain();
    if (out.pcm.size() >= maxSamples) break;
  }
  swr_free(&swr);
  av_channel_layout_uninit(&outLayout);
  if (!ok || out.pcm.empty()) {
    error = "the sound track does not decode";
    out = {};
    return false;
  }
  out.channels = channels;
  out.frequency = rate;
  return true;
}

}  // namespace engine::video
