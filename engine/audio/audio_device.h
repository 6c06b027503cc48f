#pragma once
// Where sounds go: OpenAL, or the null device that plays nothing and records what it was asked.
// The engine keeps the playback state itself (on its own clock), so both look the same to
// game code; a device only mirrors it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

// What a playing voice sounds like now: gain includes the source volume, one-shot scale, mute
// and the listener's volume.
struct AudioVoiceParams {
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  friend bool operator==(const AudioVoiceParams&, const AudioVoiceParams&) = default;
};

// A voice being started, with what the null device records of it.
struct AudioVoiceStart {
  const AudioClip* clip = nullptr;
  std::string source;      // name of the source's object
  float volume = 1.0f;     // source volume times the one-shot scale, before mute and listener
  bool oneShot = false;
  double time = 0;         // unscaled engine time
  bool paused = false;     // start held (the listener is paused)
  AudioVoiceParams params;
};

// Where voices play: the engine starts, sets, pauses and stops them.
class AudioDevice {
 public:
  using Voice = uint32_t;  // 0: the device could not make one (the engine state goes on)
  virtual ~AudioDevice() = default;
  virtual std::string_view name() const = 0;
  virtual Voice Start(const AudioVoiceStart& start) = 0;
  virtual void Set(Voice v, const AudioVoiceParams& params) = 0;
  virtual void Pause(Voice v) = 0;
  virtual void Resume(Voice v) = 0;
  virtual void Stop(Voice v) = 0;
  // The clip is going away: no voice uses it any more.
  virtual void ReleaseClip(const AudioClip& clip) {}
};

// One entry per voice started.
struct AudioPlayRecord {
  std::string clip;
  std::string source;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool oneShot = false;
  bool loop = false;
  double time = 0;
};

// Plays nothing and keeps what it was asked, for headless runs and tests.
class NullAudioDevice final : public AudioDevice {
 public:
  struct VoiceState {
    Voice id = 0;
    std::string clip;
    AudioVoiceParams params;
    bool paused = false;
  };

  std::string_view name() const override { return "null"; }
  Voice Start(const AudioVoiceStart& start) override;
  void Set(Voice v, const AudioVoiceParams& params) override;
  void Pause(Voice v) override;
  void Resume(Voice v) override;
  void Stop(Voice v) override;

  const std::vector<AudioPlayRecord>& played() const { return played_; }
  void ClearRecord() { played_.clear(); }
  // Voices started and not stopped, in start order.
  const std::vector<VoiceState>& voices() const { return voices_; }

 private:
  VoiceState* Find(Voice v);
  std::vector<AudioPlayRecord> played_;
  std::vector<VoiceState> voices_;
  Voice next_ = 1;
};

// Opens the default OpenAL output (or the named one); null when no device opens.
std::unique_ptr<AudioDevice> OpenOpenALDevice(const std::string& deviceName, std::string& error);

}  // namespace engine
