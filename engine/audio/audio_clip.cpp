/*
 * Turns WAV or OGG Vorbis bytes into interleaved 16-bit samples and wraps such samples in clips.
 * DecodeAudio picks a decoder by the leading bytes; each decoder checks layout and rate before it
 * fills the output, and reports a refusal through the error string. Clips are loaded and created
 * through AudioSystem, and a clip tells that system when it goes away.
 */
#include "engine/audio/audio_clip.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

#include <vorbis/vorbisfile.h>

namespace engine {

// Channel counts and rates of zero or below become 1 and 44100, so neither the frame count here
// nor length() can divide by zero.
AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency)
    : pcm_(std::move(pcm)), channels_(channels > 0 ? channels : 1), frequency_(frequency > 0 ? frequency : 44100) {
  set_name(std::move(name));
  // Only whole frames are kept: 7 stereo values give 3 frames, and the resize drops the seventh
  // value.
  samples_ = static_cast<int>(pcm_.size() / static_cast<size_t>(channels_));
  pcm_.resize(static_cast<size_t>(samples_) * static_cast<size_t>(channels_));
}

AudioClip::~AudioClip() {
  // A clip may be freed when no runtime is current; the system is then not looked up at all.
  if (Runtime::Current())
    if (AudioSystem* sys = AudioSystem::Find()) sys->ClipGone(this);
}

void AudioClip::OnObjectDestroyed() {
  if (AudioSystem* sys = AudioSystem::Find()) sys->ClipGone(this);
}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }

AudioClip* AudioClip::Load(std::string_view path) { return AudioSystem::Get().LoadClip(path); }

AudioClip* AudioClip::Create(std::string name, std::vector<int16_t> pcm, int channels, int frequency) {
  // Ownership passes to the audio system, so callers must not delete the pointer they get back.
  return AudioSystem::Get().AddClip(std::make_unique<AudioClip>(std::move(name), std::move(pcm), channels, frequency));
}

namespace detail {
namespace {
// Little-endian read: bytes 44 AC 00 00 (hex) give 44100. The top byte is widened to unsigned
// before its shift, as a value of 80 hex or more would not fit a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks the chunks after the 12-byte header, which DecodeAudio has already checked for. The format
// is judged only after the walk, so a data chunk may come before the format chunk; the walk stops
// early once both are found.
bool DecodeWav(const std::vector<uint8_t>& b, DecodedAudio& out, std::string& error, std::string& warning) {
  const size_t n = b.size();
  size_t pos = 12;
  bool haveFmt = false;
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  while (pos + 8 <= n) {
    const uint8_t* id = &b[pos];
    size_t size = U32(&b[pos + 4]);
    size_t body = pos + 8;
    size_t avail = n - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) {
        error = "the WAV format chunk is too short";
        return false;
      }
      format = U16(&b[body]);
      channels = U16(&b[body + 2]);
      rate = U32(&b[body + 4]);
      blockAlign = U16(&b[body + 12]);
      bits = U16(&b[body + 14]);
      if (format == 0xFFFE) {  // extensible: the real format opens the sub-format GUID
        if (size < 40 || avail < 40) {
          error = "the WAV extensible format chunk is too short";
          return false;
        }
        format = U16(&b[body + 24]);
      }
      haveFmt = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      data = &b[body];
      dataSize = size;
      if (dataSize > avail) {
        warning = "the WAV data chunk is cut short (" + std::to_string(avail) + " of " + std::to_string(size) +
                  " bytes); the part that is there plays";
        dataSize = avail;
      }
      if (haveFmt) break;
    }
    // A chunk that claims more bytes than are left has no successor to find, so the walk ends
    // before pos could run far past the buffer.
    if (size > avail) break;
    // Chunks are padded to an even length: a body of 5 bytes moves pos on by 6.
    pos = body + size + (size & 1);
  }
  if (!haveFmt) {
    error = "the WAV file has no format chunk";
    return false;
  }
  if (format != 1) {
    error = "the WAV sample format " + std::to_string(format) + " is not supported (PCM only)";
    return false;
  }
  if (bits != 8 && bits != 16) {
    error = "WAV samples of " + std::to_string(bits) + " bits are not supported (8 or 16 only)";
    return false;
  }
  if (channels != 1 && channels != 2) {
    error = "WAV files with " + std::to_string(channels) + " channels are not supported (mono or stereo only)";
    return false;
  }
  if (rate < 1000 || rate > 384000) {
    error = "the WAV sample rate " + std::to_string(rate) + " is out of range";
    return false;
  }
  // 16-bit stereo must give 2 * 16 / 8 = 4. Passing this check also proves blockAlign is not zero
  // before it is used as a divisor.
  if (blockAlign != channels * bits / 8) {
    error = "the WAV block size does not match its channels and bits";
    return false;
  }
  if (!data) {
    error = "the WAV file has no data chunk";
    return false;
  }
  // A trailing partial frame is dropped: 10 bytes at 4 per frame give 2 frames, or 4 stereo
  // samples.
  size_t frames = dataSize / blockAlign;
  size_t count = frames * channels;
  out.pcm.resize(count);
  if (bits == 8) {
    // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
    // 255 becomes 32512.
    for (size_t i = 0; i < count; ++i) out.pcm[i] = static_cast<int16_t>((data[i] - 128) * 256);
  } else {
    for (size_t i = 0; i < count; ++i) out.pcm[i] = static_cast<int16_t>(U16(data + 2 * i));
  }
  out.channels = channels;
  out.frequency = static_cast<int>(rate);
  return true;
}

// The longest sound a clip may hold once decoded: 20 minutes of 48 kHz stereo (about 230 MB).
constexpr size_t kMaxSamples = size_t(48000) * 2 * 60 * 20;

struct OggMemory {
  const std::vector<uint8_t>* bytes;
  size_t pos = 0;
};

// Works like fread over the memory buffer: it copies what is left when less than asked for, and
// returns whole items, not bytes. At the end it returns 0.
size_t OggRead(void* dest, size_t size, size_t count, void* src) {
  auto* m = static_cast<OggMemory*>(src);
  size_t want = size * count, left = m->bytes->size() - m->pos;
  size_t n = want < left ? want : left;
  std::memcpy(dest, m->bytes->data() + m->pos, n);
  m->pos += n;
  return size ? n / size : 0;
}

int OggSeek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<OggMemory*>(src);
  auto size = static_cast<ogg_int64_t>(m->bytes->size());
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos) : size;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  // Compares without adding first, so a huge offset cannot overflow. With 100 bytes, -10 from the
  // end lands on 90. Since pos never passes the size, the subtraction in OggRead cannot wrap.
  if (offset < -base || offset > size - base) return -1;
  m->pos = static_cast<size_t>(base + offset);
  return 0;
}

long OggTell(void* src) { return static_cast<long>(static_cast<OggMemory*>(src)->pos); }

bool DecodeOgg(const std::vector<uint8_t>& b, DecodedAudio& out, std::string& error) {
  OggMemory mem{&b};
  // No close callback, because the bytes belong to the caller.
  ov_callbacks io{OggRead, OggSeek, nullptr, OggTell};
  OggVorbis_File vf;
  if (ov_open_callbacks(&mem, &vf, nullptr, 0, io) != 0) {
    error = "the OGG Vorbis data could not be decoded";
    return false;
  }
  // Declared only after a successful open, so every later return releases the decoder state
  // exactly once.
  struct Close {
    OggVorbis_File* f;
    ~Close() { ov_clear(f); }
  } close{&vf};
  // Every chained stream must match the first: one clip has one layout.
  vorbis_info* first = ov_info(&vf, 0);
  if (!first) {
    error = "the OGG Vorbis data could not be decoded";
    return false;
  }
  int channels = first->channels;
  long rate = first->rate;
  if (channels != 1 && channels != 2) {
    error = "OGG files with " + std::to_string(channels) + " channels are not supported (mono or stereo only)";
    return false;
  }
  if (rate < 1000 || rate > 384000) {
    error = "the OGG sample rate " + std::to_string(rate) + " is out of range";
    return false;
  }
  char buf[8192];
  int section = 0;
  for (;;) {
    // Asks for little-endian signed 16-bit samples. The result counts bytes, so a full buffer of
    // 8192 holds 4096 samples.
    long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
    if (n == 0) break;
    // OV_HOLE is itself negative, so it must be tested before the general error check.
    if (n == OV_HOLE) continue;  // a gap in the data: the rest still plays
    if (n < 0) {
      error = "the OGG Vorbis data is damaged";
      return false;
    }
    vorbis_info* vi = ov_info(&vf, section);
    if (!vi || vi->channels != channels || vi->rate != rate) {
      error = "the OGG file changes its channels or sample rate midway";
      return false;
    }
    size_t samples = static_cast<size_t>(n) / 2;
    // Checked before the resize, so the buffer never grows past the limit.
    if (out.pcm.size() + samples > kMaxSamples) {
      error = "the OGG file is too long (over 20 minutes of sound)";
      out.pcm.clear();
      return false;
    }
    size_t at = out.pcm.size();
    out.pcm.resize(at + samples);
    std::memcpy(out.pcm.data() + at, buf, samples * 2);
  }
  out.pcm.resize(out.pcm.size() - out.pcm.size() % static_cast<size_t>(channels));
  if (out.pcm.empty()) {
    error = "the OGG file holds no sound";
    return false;
  }
  out.channels = channels;
  out.frequency = static_cast<int>(rate);
  return true;
}
}  // namespace

// When this returns false, `out` may still hold samples decoded before the failure, so callers
// must ignore it. `warning` can be set even if decoding then fails.
bool DecodeAudio(const std::vector<uint8_t>& bytes, DecodedAudio& out, std::string& error, std::string& warning) {
  // The OGG decoder appends to pcm, so leftovers from an earlier call must go first.
  out = DecodedAudio{};
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return DecodeWav(bytes, out, error, warning);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, out, error);
  error = bytes.empty() ? "the file is empty" : "not a WAV or OGG Vorbis file";
  return false;
}
}  // namespace detail

}  // namespace engine
