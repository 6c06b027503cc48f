// Writes the placeholder sounds of the app: short effects as WAV, the two music loops as OGG
// Vorbis. Everything is synthesised from the tables below (no randomness), so a run gives the
// same sounds every time. Usage: make_sounds <folder>   (the repo keeps them in assets/Audio)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace {
// Every sound is mono at this rate, so one second is 22050 samples.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Soft };  // Soft: a few odd harmonics, a rounded square

// Durations are in seconds and convert to samples only in Add. The amplitude is relative to the
// other notes of the same sound, since Render scales the finished mix.
struct Note {
  double start;  // seconds
  double length;
  double freq;   // Hz at the start
  double glide;  // Hz at the end (0: no glide)
  double amp;
  Wave wave;
  double attack;  // seconds
  double decay;   // time constant of the fall after the attack (seconds)
};

// The 2/pi factor brings the triangle to the range -1 to 1, because asin alone reaches pi/2. Soft
// peaks at a slightly different level, which the later peak scaling absorbs.
double Osc(Wave w, double phase) {
  switch (w) {
    case Wave::Sine:
      return std::sin(phase);
    case Wave::Triangle:
      return 2.0 / kPi * std::asin(std::sin(phase));
    case Wave::Soft:
      return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
  }
  return 0;
}

// Adds the note; with `wrap` the tail past the end goes on at the start, so loops are seamless.
void Add(std::vector<double>& out, const Note& n, bool wrap) {
  // The buffer is never resized: without wrap, samples past its end are dropped. Wrapping takes a
  // remainder by this length, so it needs a non-empty buffer.
  size_t len = out.size();
  size_t first = static_cast<size_t>(std::lround(n.start * kRate));
  size_t count = static_cast<size_t>(std::lround(n.length * kRate));
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    double u = static_cast<double>(i) / count;
    // The glide is geometric, giving an even change in musical pitch: from 1500 to 900 Hz the
    // halfway point is about 1162 Hz, not 1200.
    double f = n.glide > 0 ? n.freq * std::pow(n.glide / n.freq, u) : n.freq;
    // The phase is summed step by step because the frequency changes; computing it as frequency
    // times time would bend the pitch wrongly during a glide.
    phase += 2 * kPi * f / kRate;
    // Both branches meet at 1 when t equals the attack. An attack of 0 goes straight to the decay
    // and so avoids dividing by zero.
    double env = t < n.attack ? t / n.attack : std::exp(-(t - n.attack) / n.decay);
    // The last 4 ms, about 88 samples, ramp down, with the final sample at roughly 1/88 of its
    // level.
    env *= std::min(1.0, (count - i) / (0.004 * kRate));  // no click at the cut
    size_t at = first + i;
    if (at >= len) {
      if (!wrap) break;
      at %= len;
    }
    out[at] += n.amp * env * Osc(n.wave, phase);
  }
}

// Mixes the notes and scales the loudest sample to 0.8, so note amplitudes set a balance and not a
// final loudness. An all-silent mix is left alone, avoiding a division by zero.
std::vector<double> Render(double seconds, const std::vector<Note>& notes, bool wrap) {
  std::vector<double> out(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
  for (auto& n : notes) Add(out, n, wrap);
  double peak = 0;
  for (double s : out) peak = std::max(peak, std::fabs(s));
  if (peak > 0)
    for (double& s : out) s *= 0.8 / peak;
  return out;
}

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Builds the whole file in memory as a 44-byte header followed by 16-bit mono samples, then writes
// it in one call.
bool WriteWav(const std::string& path, const std::vector<double>& s) {
  std::string b;
  // WAV fields are little-endian; shifting bytes out by hand gives that order on any host.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  b += "RIFF";
  // The RIFF size excludes its own first 8 bytes: half a second is 11025 samples, or 22050 data
  // bytes, so 22086 is stored here.
  u32(36 + bytes);
  b += "WAVEfmt ";
  u32(16);
  // Format 1 is uncompressed PCM, followed by the channel count; the later fields are sample rate,
  // bytes per second, bytes per frame and bits per sample.
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(bytes);
  // Clamping comes before the conversion, so a value outside -1 to 1 cannot overflow 16 bits. A
  // peak of 0.8 is stored as 26214.
  for (double v : s) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lrint(std::clamp(v, -1.0, 1.0) * 32767))));
  return engine::files::WriteAtomic(path, b);
}

// Encodes into a temporary file and renames it at the end, so a failed encode does not replace an
// existing sound. Once ok turns false the remaining encoding steps are skipped, while the cleanup
// at the bottom still runs.
bool WriteOgg(const std::string& path, const std::vector<double>& s) {
  const AVCodec* codec = avcodec_find_encoder_by_name("libvorbis");
  if (!codec) {
    std::fprintf(stderr, "make_sounds: this FFmpeg has no libvorbis encoder\n");
    return false;
  }
  std::string tmp = path + ".tmp";
  AVFormatContext* fmt = nullptr;
  if (avformat_alloc_output_context2(&fmt, nullptr, "ogg", tmp.c_str()) < 0 || !fmt) return false;
  // Together with the codec flag below, this keeps library version strings and random identifiers
  // out of the output, so repeated runs can match.
  fmt->flags |= AVFMT_FLAG_BITEXACT;
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_rate = kRate;
  av_channel_layout_default(&c->ch_layout, 1);
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  c->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
  c->global_quality = FF_QP2LAMBDA * 3;
  // One tick is one sample, which is why a frame's pts can be its sample index.
  c->time_base = AVRational{1, kRate};
  bool ok = avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, c) >= 0;
  st->time_base = c->time_base;
  ok = ok && avio_open(&fmt->pb, tmp.c_str(), AVIO_FLAG_WRITE) >= 0;
  ok = ok && avformat_write_header(fmt, nullptr) >= 0;
  AVFrame* fr = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  auto drain = [&] {
    while (ok && avcodec_receive_packet(c, pkt) == 0) {
      // The muxer may choose its own stream time base when the header is written, so packet times
      // are converted from the encoder's.
      av_packet_rescale_ts(pkt, c->time_base, st->time_base);
      pkt->stream_index = st->index;
      ok = av_interleaved_write_frame(fmt, pkt) >= 0;
    }
  };
  // Encoders without a fixed frame size report 0, in which case blocks of 1024 samples are used.
  const size_t frameSize = c->frame_size > 0 ? static_cast<size_t>(c->frame_size) : 1024;
  for (size_t i = 0; ok && i < s.size(); i += frameSize) {
    size_t count = std::min(frameSize, s.size() - i);
    // Drops the previous buffer, to which the encoder may still hold a reference, so each block is
    // written into a newly obtained one.
    av_frame_unref(fr);
    fr->nb_samples = static_cast<int>(count);
    fr->format = AV_SAMPLE_FMT_FLTP;
    fr->sample_rate = kRate;
    av_channel_layout_copy(&fr->ch_layout, &c->ch_layout);
    ok = av_frame_get_buffer(fr, 0) >= 0;
    if (!ok) break;
    auto* dst = reinterpret_cast<float*>(fr->data[0]);
    for (size_t k = 0; k < count; ++k) dst[k] = static_cast<float>(s[i + k]);
    fr->pts = static_cast<int64_t>(i);
    ok = avcodec_send_frame(c, fr) >= 0;
    drain();
  }
  // A null frame tells the encoder that input has ended; the drain after it collects the packets
  // it was still holding back.
  if (ok) ok = avcodec_send_frame(c, nullptr) >= 0;
  drain();
  if (ok) ok = av_write_trailer(fmt) >= 0;
  // The file is closed before the rename and before the context that holds its handle is freed.
  if (fmt->pb) avio_closep(&fmt->pb);
  av_packet_free(&pkt);
  av_frame_free(&fr);
  avcodec_free_context(&c);
  avformat_free_context(fmt);
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  // A failed rename counts as a failed write, and the temporary file is removed in either case.
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    std::fprintf(stderr, "make_sounds: could not write %s\n", path.c_str());
    return false;
  }
  return true;
}

// --- the sounds -------------------------------------------------------------------------------

std::vector<double> ButtonClick() {
  return Render(0.07, {{0, 0.07, 1500, 900, 1.0, Wave::Sine, 0.001, 0.012},
                       {0, 0.03, 3100, 0, 0.3, Wave::Sine, 0.001, 0.006}},
                false);
}

// Two rising notes, the second doubled quietly an octave up. The later notes start at 0.06 and
// last 0.20, ending exactly at the 0.26 s length.
std::vector<double> PlayClick() {
  return Render(0.26, {{0.00, 0.08, Midi(79), 0, 0.8, Wave::Triangle, 0.002, 0.03},
                       {0.06, 0.20, Midi(84), 0, 1.0, Wave::Triangle, 0.002, 0.06},
                       {0.06, 0.20, Midi(96), 0, 0.15, Wave::Sine, 0.002, 0.04}},
                false);
}

std::vector<double> RightFeedback() {
  std::vector<Note> n;
  const int arp[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    // Each length shrinks by its start, so the four notes end together at 0.6 s: the last starts
    // at 0.27 and lasts 0.33.
    n.push_back({0.09 * i, 0.6 - 0.09 * i, Midi(arp[i]), 0, 1.0, Wave::Sine, 0.004, 0.16});
    n.push_back({0.09 * i, 0.3, Midi(arp[i] + 12), 0, 0.25, Wave::Sine, 0.004, 0.06});
  }
  return Render(0.6, n, false);
}

// Both notes sag while they sound, the first by one semitone and the second by two.
std::vector<double> WrongFeedback() {
  return Render(0.5, {{0.00, 0.2, Midi(64), Midi(63), 1.0, Wave::Soft, 0.01, 0.12},
                      {0.20, 0.3, Midi(60), Midi(58), 1.0, Wave::Soft, 0.01, 0.15}},
                false);
}

// The quieter layer covers the same pitch ratio an octave higher and starts 0.03 s later, so both
// end at 0.18 s.
std::vector<double> ItemPick() {
  return Render(0.18, {{0, 0.18, 700, 2200, 1.0, Wave::Sine, 0.003, 0.06},
                       {0.03, 0.15, 1400, 4400, 0.2, Wave::Sine, 0.003, 0.04}},
                false);
}

// Two low buzzes with 0.06 s of silence between them, from 0.13 to 0.19.
std::vector<double> Error() {
  return Render(0.34, {{0.00, 0.13, 180, 170, 1.0, Wave::Soft, 0.005, 0.2},
                       {0.19, 0.15, 180, 160, 1.0, Wave::Soft, 0.005, 0.2}},
                false);
}

// Beats of `beat` seconds; each melody step is {beat index, beats long, midi note}.
struct Step {
  double at;
  double beats;
  int note;
};

// Times in beats become seconds here, and the buffer is exactly beat * beats long. Notes ringing
// past the end wrap to the start: the last menu melody note begins at 4.5 s and lasts 0.45, so
// 0.15 s of it lands at the beginning of the 4.8 s loop.
std::vector<double> Music(double beat, int beats, const std::vector<Step>& melody, const std::vector<int>& roots,
                          int beatsPerRoot, bool bounce) {
  std::vector<Note> n;
  for (auto& s : melody)
    n.push_back({s.at * beat, s.beats * beat + 0.15, Midi(s.note), 0, 0.55, Wave::Sine, 0.01, 0.35 * s.beats * beat + 0.05});
  for (int b = 0; b < beats; ++b) {
    // Each root holds for beatsPerRoot beats and the list repeats if it runs out. In the menu tune
    // beat 5 gives 5 / 2 = 2, which is root 41.
    int root = roots[(b / beatsPerRoot) % roots.size()];
    // With bounce the bass falls half a beat late, between the beats, while the chord tones stay
    // on them.
    double at = bounce ? (b + 0.5) * beat : b * beat;
    n.push_back({at, beat * 0.9, Midi(root), 0, 0.5, Wave::Triangle, 0.01, beat * 0.4});
    // A soft chord tone on each beat keeps the loop from sounding empty.
    n.push_back({b * beat, beat * 0.8, Midi(root + 16), 0, 0.12, Wave::Sine, 0.02, beat * 0.3});
    n.push_back({b * beat, beat * 0.8, Midi(root + 19), 0, 0.10, Wave::Sine, 0.02, beat * 0.3});
  }
  return Render(beat * beats, n, true);
}

std::vector<double> MenuMusic() {
  // 100 beats a minute, 8 beats: C, A minor, F, G.
  const std::vector<Step> m = {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 81}, {2, 1, 79}, {3, 1, 76},
                               {4, 1, 77}, {5, 0.5, 76}, {5.5, 0.5, 74}, {6, 1.5, 74}, {7.5, 0.5, 72}};
  return Music(0.6, 8, m, {48, 45, 41, 43}, 2, false);
}

std::vector<double> GameMusic() {
  // 140 beats a minute, 16 beats: F, D minor, B flat, C; bass on the off-beats.
  std::vector<Step> m;
  const int phrase[] = {77, 81, 84, 81, 79, 77, 74, 77, 70, 74, 77, 74, 72, 76, 79, 76};
  for (int i = 0; i < 16; ++i) m.push_back({static_cast<double>(i), 0.5, phrase[i]});
  // Once per four beats, the first note of that group returns an octave higher, halfway between
  // its third and fourth beats: for the first group, note 89 at beat 2.5.
  for (int i = 0; i < 16; i += 4) m.push_back({i + 2.5, 0.5, phrase[i] + 12});
  return Music(60.0 / 140.0, 16, m, {41, 38, 46, 48}, 4, true);
}

// --- cooking sounds (under Cooking/) ------------------------------------------------------------

// Adds filtered noise: a fixed generator, so every run writes the same file. `cutoff` (Hz) sets a
// one-pole low-pass; `wobble` (Hz, 0: none) swings the level; with `wrap` the sound loops.
void AddNoise(std::vector<double>& out, double start, double length, double amp, double cutoff, double attack,
              double decay, double wobble, bool wrap, uint32_t seed) {
  size_t len = out.size();
  size_t first = static_cast<size_t>(std::lround(start * kRate));
  size_t count = static_cast<size_t>(std::lround(length * kRate));
  // Smoothing factor of the low-pass: a cutoff of 1400 Hz gives about 0.33, and a higher cutoff
  // moves it towards 1, letting more of the raw noise through.
  double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
  double y = 0;
  uint32_t state = seed;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits of the state map to the range from -1 up to just below 1.
    double white = (static_cast<double>(state >> 8) / 8388608.0) - 1.0;
    y += a * (white - y);
    double t = static_cast<double>(i) / kRate;
    // A decay of 0 or less means the level holds after the attack instead of falling.
    double env = t < attack ? t / attack : (decay > 0 ? std::exp(-(t - attack) / decay) : 1.0);
    if (!wrap) env *= std::min(1.0, (count - i) / (0.004 * kRate));
    // The level swings between 0.2 and 1.0. The one-second loops use whole numbers of swings per
    // second, so the swing is back at its starting phase when the loop repeats.
    if (wobble > 0) env *= 0.6 + 0.4 * std::sin(2 * kPi * wobble * t);
    size_t at = first + i;
    if (at >= len) {
      if (!wrap) break;
      at %= len;
    }
    out[at] += amp * env * y;
  }
}

// Same peak scaling as Render, for sounds that mix notes and noise in their own buffer. It has to
// run after the last layer is added.
void Normalize(std::vector<double>& out) {
  double peak = 0;
  for (double s : out) peak = std::max(peak, std::fabs(s));
  if (peak > 0)
    for (double& s : out) s *= 0.8 / peak;
}

std::vector<double> CookPop() {
  return Render(0.16, {{0, 0.16, 380, 1300, 1.0, Wave::Sine, 0.002, 0.04}, {0, 0.05, 2400, 0, 0.2, Wave::Sine, 0.001, 0.01}},
                false);
}

std::vector<double> CookPour() {
  std::vector<double> out(static_cast<size_t>(1.2 * kRate), 0.0);
  AddNoise(out, 0, 1.2, 1.0, 1400, 0.12, 0, 7, false, 11);
  // Six short rising blips cycle through starts of 300, 340 and 380 Hz, all gliding to 520; the
  // last ends at 1.07 s, inside the buffer.
  for (int i = 0; i < 6; ++i) Add(out, {0.1 + 0.17 * i, 0.12, 300.0 + 40 * (i % 3), 520, 0.25, Wave::Sine, 0.01, 0.04}, false);
  // Fades the whole mix over its last 0.25 s, since the noise holds its level. Scaling follows, so
  // the peak is measured on the faded result.
  for (size_t i = 0; i < out.size(); ++i) out[i] *= std::min(1.0, (out.size() - i) / (0.25 * kRate));
  Normalize(out);
  return out;
}

std::vector<double> CookSprinkle() {
  std::vector<Note> n;
  const double at[] = {0.0, 0.05, 0.12, 0.16, 0.23, 0.3, 0.34, 0.41, 0.47};
  // Uneven start times with four alternating pitches, 3000 to 4350 Hz, keep the grains from
  // sounding like a steady tick.
  for (int i = 0; i < 9; ++i) n.push_back({at[i], 0.04, 3000.0 + 450 * (i % 4), 0, 0.8, Wave::Sine, 0.001, 0.008});
  return Render(0.55, n, false);
}

// Two noise bursts overlap from 0.05 to 0.08 s. Their different seeds give unrelated noise, so the
// second does not repeat the first.
std::vector<double> CookCrack() {
  std::vector<double> out(static_cast<size_t>(0.3 * kRate), 0.0);
  AddNoise(out, 0, 0.08, 1.0, 5000, 0.001, 0.015, 0, false, 23);
  AddNoise(out, 0.05, 0.1, 0.6, 3000, 0.001, 0.02, 0, false, 29);
  Add(out, {0, 0.12, 180, 120, 0.6, Wave::Sine, 0.002, 0.03}, false);
  Normalize(out);
  return out;
}

// Long attacks make the noise swell before it falls. The brighter layer starts at 0.1 s and peaks
// at 0.24, just after the first layer's peak at 0.22.
std::vector<double> CookWhoosh() {
  std::vector<double> out(static_cast<size_t>(0.5 * kRate), 0.0);
  AddNoise(out, 0, 0.5, 1.0, 900, 0.22, 0.09, 0, false, 31);
  AddNoise(out, 0.1, 0.35, 0.5, 2600, 0.14, 0.07, 0, false, 37);
  Normalize(out);
  return out;
}

// The overtones lie an octave and a fifth above the main note and decay faster, so the ring grows
// purer as it fades.
std::vector<double> CookDing() {
  return Render(1.1, {{0, 1.1, Midi(88), 0, 1.0, Wave::Sine, 0.002, 0.35},
                      {0, 0.8, Midi(100), 0, 0.3, Wave::Sine, 0.002, 0.15},
                      {0, 1.1, Midi(95), 0, 0.2, Wave::Sine, 0.002, 0.25}},
                false);
}

// Loops: one second that joins its own start.
std::vector<double> CookMixer() {
  std::vector<double> out(static_cast<size_t>(kRate), 0.0);
  // Each pulse lasts 0.2 s but the next starts after about 0.167, so they overlap; the last one
  // wraps about 0.033 s into the start. The noise swings six times a second to match.
  for (int i = 0; i < 6; ++i) Add(out, {i / 6.0, 0.2, 110, 0, 0.6, Wave::Soft, 0.01, 0.2}, true);
  AddNoise(out, 0, 1.0, 0.5, 2200, 0.001, 0, 6, true, 41);
  Normalize(out);
  return out;
}

std::vector<double> CookRolling() {
  std::vector<double> out(static_cast<size_t>(kRate), 0.0);
  AddNoise(out, 0, 1.0, 1.0, 350, 0.001, 0, 2, true, 43);
  // 70 Hz completes 70 whole cycles in the one-second loop, so the tone's phase lines up where it
  // repeats.
  Add(out, {0, 1.0, 70, 0, 0.3, Wave::Sine, 0.01, 5}, true);
  Normalize(out);
  return out;
}

std::vector<double> CookStir() {
  std::vector<double> out(static_cast<size_t>(kRate), 0.0);
  AddNoise(out, 0, 1.0, 1.0, 1800, 0.001, 0, 2, true, 47);
  // Four ticks, 0.25 s apart, give two for each swing of the noise level.
  for (int i = 0; i < 4; ++i) Add(out, {0.1 + i * 0.25, 0.08, 900, 700, 0.15, Wave::Sine, 0.005, 0.02}, true);
  Normalize(out);
  return out;
}

// A very short noise burst supplies the edge, over a thump that drops an octave from 220 to 110
// Hz.
std::vector<double> CookChop() {
  std::vector<double> out(static_cast<size_t>(0.2 * kRate), 0.0);
  AddNoise(out, 0, 0.06, 1.0, 4000, 0.001, 0.012, 0, false, 53);
  Add(out, {0, 0.15, 220, 110, 0.9, Wave::Sine, 0.001, 0.035}, false);
  Normalize(out);
  return out;
}

std::vector<double> CookSizzle() {
  std::vector<double> out(static_cast<size_t>(kRate), 0.0);
  AddNoise(out, 0, 1.0, 0.7, 6000, 0.001, 0, 0, true, 59);
  const double at[] = {0.07, 0.19, 0.26, 0.41, 0.55, 0.62, 0.78, 0.9};
  // The seed comes from the start time, so each crackle gets its own noise. With wrap there is no
  // end ramp, but by 0.03 s the decay has already brought the level below one percent.
  for (double t : at) AddNoise(out, t, 0.03, 1.0, 8000, 0.001, 0.006, 0, true, static_cast<uint32_t>(t * 1000));
  Normalize(out);
  return out;
}

std::vector<double> CookBubble() {
  std::vector<Note> n;
  // Each bubble starts and ends higher than the one before, from 300 to 650 Hz up to 480 to 890
  // Hz, with 0.02 s of silence between them.
  for (int i = 0; i < 4; ++i) n.push_back({0.11 * i, 0.09, 300.0 + 60 * i, 650.0 + 80 * i, 1.0, Wave::Sine, 0.004, 0.03});
  return Render(0.5, n, false);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds <output folder>\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir / "Cooking", ec);
  // Pairs an output name with the function that makes it; the samples are rendered one sound at a
  // time in the loop below.
  struct Out {
    const char* file;
    std::vector<double> (*make)();
  };
  const Out outs[] = {{"button_click.wav", ButtonClick},     {"play_click.wav", PlayClick},
                      {"right_feedback.wav", RightFeedback}, {"wrong_feedback.wav", WrongFeedback},
                      {"item_pick.wav", ItemPick},           {"error.wav", Error},
                      {"menu_music.ogg", MenuMusic},         {"game_music.ogg", GameMusic},
                      {"Cooking/pop.wav", CookPop},          {"Cooking/pour.wav", CookPour},
                      {"Cooking/sprinkle.wav", CookSprinkle}, {"Cooking/crack.wav", CookCrack},
                      {"Cooking/whoosh.wav", CookWhoosh},    {"Cooking/ding.wav", CookDing},
                      {"Cooking/mixer_loop.wav", CookMixer}, {"Cooking/rolling_loop.wav", CookRolling},
                      {"Cooking/stir_loop.wav", CookStir},   {"Cooking/chop.wav", CookChop},
                      {"Cooking/sizzle_loop.wav", CookSizzle}, {"Cooking/bubble.wav", CookBubble}};
  bool ok = true;
  for (auto& o : outs) {
    std::string path = (dir / o.file).string();
    auto samples = o.make();
    // The file extension selects the encoder, so a new entry needs no other setting.
    bool done = std::string_view(o.file).ends_with(".ogg") ? WriteOgg(path, samples) : WriteWav(path, samples);
    std::printf("%s %s (%.2f s)\n", done ? "wrote" : "FAILED", path.c_str(), samples.size() / double(kRate));
    // A failure does not stop the run: the remaining sounds are still written, and the exit code
    // becomes 1.
    ok = ok && done;
  }
  return ok ? 0 : 1;
}
