#pragma once
// Decoded sound data: 16-bit PCM, interleaved, kept in memory for the run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A sound decoded to 16-bit PCM.
class AudioClip final : public Object {
 public:
  // `pcm` holds samples() frames of channels() interleaved samples.
  AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency);
  ~AudioClip() override;

  // A WAV (8/16-bit PCM) or OGG Vorbis file under Application::assetsPath(), mono or stereo,
  // e.g. "Audio/button_click" (the extension may be left out: .wav, then .ogg). The same path
  // gives the same clip for the whole run. A missing, refused or undecodable file logs one
  // line and gives a silent clip (no samples, length 0) named after the file.
  static AudioClip* Load(std::string_view path);
  // A clip made from code, kept for the run like loaded ones.
  static AudioClip* Create(std::string name, std::vector<int16_t> pcm, int channels, int frequency);

  // Seconds at pitch 1.
  float length() const;
  // Sample frames (per channel).
  int samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  const std::vector<int16_t>& data() const { return pcm_; }

 protected:
  void OnObjectDestroyed() override;

 private:
  std::vector<int16_t> pcm_;
  int channels_ = 1;
  int frequency_ = 44100;
  int samples_ = 0;
};

namespace detail {
// What decoding a WAV or OGG file gives.
struct DecodedAudio {
  std::vector<int16_t> pcm;
  int channels = 1;
  int frequency = 44100;
};
// Decodes WAV or OGG Vorbis bytes. False with `error` set when the data is not usable;
// `warning` is set when the data was usable only in part (a short data chunk).
bool DecodeAudio(const std::vector<uint8_t>& bytes, DecodedAudio& out, std::string& error, std::string& warning);
}  // namespace detail

}  // namespace engine
