/*
 * Turns raw RGBA pictures and 16-bit sound into an mp4 through libavcodec and libavformat, working
 * in a ".part" file that takes the final name only at the end. Open chooses the encoders, builds
 * the converters and writes the header. AddFrame then converts and encodes one picture and feeds
 * sound up to the same moment, so the two tracks advance together. Finish flushes the encoders,
 * writes the trailer and renames the file. The state lives in Impl, whose opened flag makes
 * AddFrame and Finish refuse to run before a successful Open or after Finish.
 */
#include "engine/video/video_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/video/video_decoder.h"

namespace engine::video {

namespace {
std::string AvError(int code) { return AvErrorText(code); }
}  // namespace

// Owns the libav objects of one clip. The streams vst and ast belong to fmt and are freed with it,
// so the destructor leaves them alone. opt is a copy, sound included, so the caller's options need
// not outlive Open.
struct VideoWriter::Impl {
  WriterOptions opt;
  std::string path, temp;
  AVFormatContext* fmt = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* vst = nullptr;
  AVStream* ast = nullptr;
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* aframe = nullptr;
  AVPacket* pkt = nullptr;
  int64_t nextPts = 0;
  int64_t soundPos = 0;  // sample frames handed to the audio encoder
  bool opened = false;

  ~Impl() {
    if (fmt) {
      // Freeing the format context does not close its output, so the file is closed first, while
      // fmt still holds the handle.
      if (fmt->pb) avio_closep(&fmt->pb);
      avformat_free_context(fmt);
    }
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    sws_freeContext(sws);
    swr_free(&swr);
    av_frame_free(&frame);
    av_frame_free(&aframe);
    av_packet_free(&pkt);
    // temp is still set if Open failed, Finish failed or the clip was abandoned, and then the
    // partial file goes too. A missing file is no trouble, as the error code is ignored.
    if (!temp.empty()) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
    }
  }

  // Moves the packets an encoder has ready into the file. It runs after each frame sent, because
  // an encoder may take no more input while its output waits.
  bool Drain(AVCodecContext* ctx, AVStream* st, std::string& error) {
    for (;;) {
      int rc = avcodec_receive_packet(ctx, pkt);
      // EAGAIN means the encoder wants another frame first, and EOF that a flush is complete. Both
      // are the normal ways out.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        error = "encoding failed (" + AvError(rc) + ")";
        return false;
      }
      // Without a duration the muxer's edit list ends at the last frame's start and players
      // drop that frame.
      if (ctx == video && pkt->duration <= 0) pkt->duration = 1;
      // The muxer may choose its own stream time base when the header is written. With an encoder
      // base of 1/30 and a stream base of 1/15360, frame 2 gets the time 1024.
      av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
      pkt->stream_index = st->index;
      // This call takes over the packet's data and leaves pkt blank, so the one packet serves the
      // whole clip. It also holds packets back as needed to keep sound and video in time order.
      rc = av_interleaved_write_frame(fmt, pkt);
      if (rc < 0) {
        error = "writing failed (" + AvError(rc) + ")";
        return false;
      }
    }
  }

  // Sound up to `untilSample` (or all of it with -1), in encoder-sized chunks.
  bool FeedSound(int64_t untilSample, std::string& error) {
    if (!audio) return true;
    const int ch = opt.soundChannels;
    const int64_t total = static_cast<int64_t>(opt.sound.size()) / ch;
    // A frame_size of 0 means the encoder takes any count. Open sizes aframe by the same rule, so
    // a chunk fits its buffer exactly.
    const int chunk = audio->frame_size > 0 ? audio->frame_size : 1024;
    int64_t until = untilSample < 0 ? total : std::min(untilSample, total);
    while (soundPos < until && (untilSample < 0 || soundPos + chunk <= until)) {
      int n = static_cast<int>(std::min<int64_t>(chunk, total - soundPos));
      // The encoder may still hold a reference to the last chunk's buffer; this gives the frame a
      // new one rather than overwriting samples in use.
      if (av_frame_make_writable(aframe) < 0) {
        error = "cannot write sound";
        return false;
      }
      // soundPos counts sample frames while the data is interleaved: in stereo, position 1024
      // starts at value 2048.
      const uint8_t* src = reinterpret_cast<const uint8_t*>(opt.sound.data() + soundPos * ch);
      int got = swr_convert(swr, aframe->data, chunk, &src, n);
      if (got < 0) {
        error = "cannot convert sound";
        return false;
      }
      // The last chunk is padded with silence.
      for (int c = 0; c < audio->ch_layout.nb_channels; ++c)
        std::fill(reinterpret_cast<float*>(aframe->data[c]) + got, reinterpret_cast<float*>(aframe->data[c]) + chunk,
                  0.0f);
      aframe->nb_samples = chunk;
      // The audio time base is one sample, so the position is the timestamp: 0, 1024, 2048 for
      // chunks of 1024.
      aframe->pts = soundPos;
      soundPos += n;
      if (avcodec_send_frame(audio, aframe) < 0) {
        error = "cannot encode sound";
        return false;
      }
      if (!Drain(audio, ast, error)) return false;
    }
    return true;
  }
};

VideoWriter::VideoWriter() : d_(std::make_unique<Impl>()) {
  // The encoders report statistics on every file; errors come back through our own messages.
  if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
VideoWriter::~VideoWriter() = default;

std::string VideoWriter::codecName() const { return d_->video ? d_->video->codec->name : ""; }

bool VideoWriter::Open(const std::string& path, const WriterOptions& options, std::string& error) {
  // Replacing Impl drops any earlier clip along with its unfinished temporary file. This comes
  // before the new file is created, so reopening the same path does not delete the new one.
  d_ = std::make_unique<Impl>();
  Impl& d = *d_;
  d.opt = options;
  d.path = path;
  d.temp = path + ".part";
  // YUV420P stores colour at half width and half height, hence the even sizes.
  if (options.width <= 0 || options.height <= 0 || options.width % 2 || options.height % 2) {
    error = "the picture size must be even and above zero";
    return false;
  }
  if (avformat_alloc_output_context2(&d.fmt, nullptr, "mp4", d.temp.c_str()) < 0 || !d.fmt) {
    error = "cannot make an mp4 file";
    return false;
  }
  const AVCodec* codec = nullptr;
  // The first encoder found wins. Each miss sets codec to null, so it is null after the loop when
  // none exists.
  for (const char* name : {"libx264", "libvpx-vp9", "mpeg4"})
    if ((codec = avcodec_find_encoder_by_name(name))) break;
  if (!codec) {
    error = "no video encoder";
    return false;
  }
  d.video = avcodec_alloc_context3(codec);
  d.video->width = options.width;
  d.video->height = options.height;
  d.video->time_base = AVRational{1, options.frameRate};
  d.video->framerate = AVRational{options.frameRate, 1};
  d.video->pix_fmt = AV_PIX_FMT_YUV420P;
  d.video->gop_size = options.frameRate * 2;
  // The mp4 header holds the codec's setup data. The flag must be set before avcodec_open2, which
  // produces that data, and the parameters are copied to the stream only afterwards.
  if (d.fmt->oformat->flags & AVFMT_GLOBALHEADER) d.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  std::string q = std::to_string(options.quality);
  if (std::string(codec->name) == "libx264") {
    av_opt_set(d.video->priv_data, "preset", "slow", 0);
    av_opt_set(d.video->priv_data, "crf", q.c_str(), 0);
  } else if (std::string(codec->name) == "libvpx-vp9") {
    av_opt_set(d.video->priv_data, "crf", q.c_str(), 0);
    // For VP9, a zero bit rate beside crf selects constant quality instead of a quality capped by
    // a rate.
    d.video->bit_rate = 0;
  } else {
    // This encoder gets a bit rate of one eighth of a bit per pixel and ignores quality: 1280 x
    // 720 at 30 frames a second gives 3456000. The cast keeps the product from overflowing an int.
    d.video->bit_rate = static_cast<int64_t>(options.width) * options.height * options.frameRate / 8;
  }
  int rc = avcodec_open2(d.video, codec, nullptr);
  if (rc < 0) {
    error = std::string("cannot open the ") + codec->name + " encoder (" + AvError(rc) + ")";
    return false;
  }
  d.vst = avformat_new_stream(d.fmt, nullptr);
  avcodec_parameters_from_context(d.vst->codecpar, d.video);
  d.vst->time_base = d.video->time_base;

  // Without sound, audio stays null, which is what FeedSound and Finish test to skip the track.
  if (!options.sound.empty()) {
    if (options.soundChannels < 1 || options.soundChannels > 2) {
      error = "sound must be mono or stereo";
      return false;
    }
    const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!ac) {
      error = "no AAC encoder";
      return false;
    }
    d.audio = avcodec_alloc_context3(ac);
    d.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    d.audio->sample_rate = options.soundFrequency;
    av_channel_layout_default(&d.audio->ch_layout, options.soundChannels);
    d.audio->bit_rate = 96000;
    d.audio->time_base = AVRational{1, options.soundFrequency};
    if (d.fmt->oformat->flags & AVFMT_GLOBALHEADER) d.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(d.audio, ac, nullptr);
    if (rc < 0) {
      error = "cannot open the AAC encoder (" + AvError(rc) + ")";
      return false;
    }
    d.ast = avformat_new_stream(d.fmt, nullptr);
    avcodec_parameters_from_context(d.ast->codecpar, d.audio);
    d.ast->time_base = d.audio->time_base;
    if (swr_alloc_set_opts2(&d.swr, &d.audio->ch_layout, AV_SAMPLE_FMT_FLTP, options.soundFrequency,
                            &d.audio->ch_layout, AV_SAMPLE_FMT_S16, options.soundFrequency, 0, nullptr) < 0 ||
        swr_init(d.swr) < 0) {
      error = "cannot convert sound";
      return false;
    }
    d.aframe = av_frame_alloc();
    d.aframe->format = AV_SAMPLE_FMT_FLTP;
    d.aframe->sample_rate = options.soundFrequency;
    av_channel_layout_copy(&d.aframe->ch_layout, &d.audio->ch_layout);
    d.aframe->nb_samples = d.audio->frame_size > 0 ? d.audio->frame_size : 1024;
    if (av_frame_get_buffer(d.aframe, 0) < 0) {
      error = "out of memory";
      return false;
    }
  }

  rc = avio_open(&d.fmt->pb, d.temp.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) {
    error = "cannot write " + d.temp + " (" + AvError(rc) + ")";
    return false;
  }
  AVDictionary* mux = nullptr;
  // The index goes first: the file plays while it is still being read, and a cut file still opens.
  av_dict_set(&mux, "movflags", "+faststart", 0);
  rc = avformat_write_header(d.fmt, &mux);
  av_dict_free(&mux);
  if (rc < 0) {
    error = "cannot start the file (" + AvError(rc) + ")";
    return false;
  }
  d.frame = av_frame_alloc();
  d.frame->format = AV_PIX_FMT_YUV420P;
  d.frame->width = options.width;
  d.frame->height = options.height;
  d.pkt = av_packet_alloc();
  if (av_frame_get_buffer(d.frame, 0) < 0) {
    error = "out of memory";
    return false;
  }
  d.sws = sws_getContext(options.width, options.height, AV_PIX_FMT_RGBA, options.width, options.height,
                         AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
  // Set last, so a failure at any earlier step leaves the writer refusing frames.
  d.opened = d.sws != nullptr;
  if (!d.opened) error = "cannot convert frames";
  return d.opened;
}

bool VideoWriter::AddFrame(const uint8_t* rgba, std::string& error) {
  Impl& d = *d_;
  if (!d.opened) {
    error = "the writer is not open";
    return false;
  }
  if (av_frame_make_writable(d.frame) < 0) {
    error = "cannot write the frame";
    return false;
  }
  const int stride = d.opt.width * 4;
  // Our rows run bottom-up; the encoder's top-down.
  const uint8_t* src[1] = {rgba + static_cast<size_t>(stride) * (d.opt.height - 1)};
  // For 1280 x 720 the stride is 5120 bytes: reading starts at byte 3681280, the last row in
  // memory, and steps back one row at a time.
  int srcStride[1] = {-stride};
  sws_scale(d.sws, src, srcStride, 0, d.opt.height, d.frame->data, d.frame->linesize);
  d.frame->pts = d.nextPts++;
  if (avcodec_send_frame(d.video, d.frame) < 0) {
    error = "cannot encode the frame";
    return false;
  }
  if (!d.Drain(d.video, d.vst, error)) return false;
  // nextPts is already raised, so sound runs to the end of this picture. At 30 frames and 44100 Hz
  // the first picture asks for 1470 samples, which takes two chunks of 1024; the second asks for
  // 2940 and needs one more.
  return d.FeedSound(d.nextPts * d.opt.soundFrequency / d.opt.frameRate, error);
}

bool VideoWriter::Finish(std::string& error) {
  Impl& d = *d_;
  if (!d.opened) {
    error = "the writer is not open";
    return false;
  }
  // Cleared before any work, so a failed Finish cannot be repeated or followed by more frames.
  d.opened = false;
  if (!d.FeedSound(-1, error)) return false;
  // A null frame starts the flush: pictures the encoder held back for reordering come out in the
  // Drain that follows.
  avcodec_send_frame(d.video, nullptr);
  if (!d.Drain(d.video, d.vst, error)) return false;
  if (d.audio) {
    avcodec_send_frame(d.audio, nullptr);
    if (!d.Drain(d.audio, d.ast, error)) return false;
  }
  // The trailer completes the index, so both encoders must be drained before it. Closing then
  // writes out buffered bytes ahead of the rename.
  int rc = av_write_trailer(d.fmt);
  avio_closep(&d.fmt->pb);
  if (rc < 0) {
    error = "cannot finish the file (" + AvError(rc) + ")";
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(d.temp, d.path, ec);
  if (ec) {
    error = "cannot put the file in place: " + ec.message();
    return false;
  }
  // The temporary name no longer exists; clearing it tells the destructor there is nothing to
  // remove.
  d.temp.clear();
  return true;
}

}  // namespace engine::video
