#include "engine/audio/audio_clip.h"

#include <cstdlib>
#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency)
    : pcm_(std::move(pcm)), channels_(channels > 0 ? channels : 1), frequency_(frequency > 0 ? frequency : 44100) {
  set_name(std::move(name));
  samples_ = static_cast<int>(pcm_.size() / static_cast<size_t>(channels_));
  pcm_.resize(static_cast<size_t>(samples_) * static_cast<size_t>(channels_));
}

AudioClip::~AudioClip() {
  if (Runtime::Current())
    if (AudioSystem* sys = AudioSystem::Find()) sys->ClipGone(this);
}

void AudioClip::OnObjectDestroyed() {
  if (AudioSystem* sys = AudioSystem::Find()) sys->ClipGone(this);
}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }

AudioClip* AudioClip::Load(std::string_view path) { return AudioSystem::Get().LoadClip(path); }

AudioClip* AudioClip::Create(std::string name, std::vector<int16_t> pcm, int channels, int frequency) {
  return AudioSystem::Get().AddClip(std::make_unique<AudioClip>(std::move(name), std::move(pcm), channels, frequency));
}

namespace detail {
namespace {
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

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
    if (size > avail) break;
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
  if (blockAlign != channels * bits / 8) {
    error = "the WAV block size does not match its channels and bits";
    return false;
  }
  if (!data) {
    error = "the WAV file has no data chunk";
    return false;
  }
  size_t frames = dataSize / blockAlign;
  size_t count = frames * channels;
  out.pcm.resize(count);
  if (bits == 8) {
    for (size_t i = 0; i < count; ++i) out.pcm[i] = static_cast<int16_t>((data[i] - 128) * 256);
  } else {
    for (size_t i = 0; i < count; ++i) out.pcm[i] = static_cast<int16_t>(U16(data + 2 * i));
  }
  out.channels = channels;
  out.frequency = static_cast<int>(rate);
  return true;
}

bool DecodeOgg(const std::vector<uint8_t>& b, DecodedAudio& out, std::string& error) {
  if (b.size() > static_cast<size_t>(INT32_MAX)) {
    error = "the OGG file is too large";
    return false;
  }
  int channels = 0, rate = 0;
  short* pcm = nullptr;
  int frames = stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &pcm);
  if (frames < 0 || !pcm) {
    std::free(pcm);
    error = "the OGG Vorbis data could not be decoded";
    return false;
  }
  if (channels != 1 && channels != 2) {
    std::free(pcm);
    error = "OGG files with " + std::to_string(channels) + " channels are not supported (mono or stereo only)";
    return false;
  }
  if (rate < 1000 || rate > 384000) {
    std::free(pcm);
    error = "the OGG sample rate " + std::to_string(rate) + " is out of range";
    return false;
  }
  out.pcm.assign(pcm, pcm + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(pcm);
  out.channels = channels;
  out.frequency = rate;
  return true;
}
}  // namespace

bool DecodeAudio(const std::vector<uint8_t>& bytes, DecodedAudio& out, std::string& error, std::string& warning) {
  out = DecodedAudio{};
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return DecodeWav(bytes, out, error, warning);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, out, error);
  error = bytes.empty() ? "the file is empty" : "not a WAV or OGG Vorbis file";
  return false;
}
}  // namespace detail

}  // namespace engine
