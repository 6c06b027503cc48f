#pragma once
// The audio system of a Runtime: owns the clips and the device, and advances every voice on
// the unscaled engine clock (sounds play on while the game's time scale is 0).
//
// Device choice, made when the system is created (first use of audio in a run):
//  1. SetPreferredDevice() when not Auto;
//  2. else COOKING_AUDIO_DEVICE = "null" | "openal" | "auto";
//  3. else SDL_AUDIODRIVER=dummy (as under CTest) selects the null device;
//  4. else OpenAL. When OpenAL does not open, one log line and the null device.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

class AudioClip;
class AudioSource;
class AudioListener;

enum class AudioDeviceKind { Auto, OpenAL, Null };

class AudioSystem final : public System {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // The system of the current Runtime, made on first use.
  static AudioSystem& Get();
  // Null when no audio was used in this run yet.
  static AudioSystem* Find();

  // Applies to systems created from now on. `openalDevice` names an OpenAL output ("" = default).
  static void SetPreferredDevice(AudioDeviceKind kind, std::string openalDevice = "");

  AudioDevice& device() { return *device_; }
  // The app's mixer of this run (AudioMixer::App()).
  AudioMixer& appMixer();
  // The null device when it is the one in use.
  NullAudioDevice* nullDevice() { return nullDevice_; }

  void Poll() override;      // advance voices, end the finished ones
  void EndFrame() override;  // send changed volume/pitch/loop to the device

  // Listener state (AudioListener's statics).
  bool paused() const { return paused_; }
  void SetPaused(bool paused);
  float volume() const { return volume_; }
  void SetVolume(float v);
  void AddListener(AudioListener* l);
  void RemoveListener(AudioListener* l);

  // --- used by AudioClip and AudioSource ---
  AudioClip* LoadClip(std::string_view path);
  AudioClip* AddClip(std::unique_ptr<AudioClip> clip);
  void ClipGone(AudioClip* clip);
  void StartVoice(AudioSource* src, AudioClip* clip, bool oneShot, float volumeScale);
  void StopVoices(AudioSource* src);
  void PauseVoices(AudioSource* src, bool pause);
  bool IsPlaying(const AudioSource* src) const;
  double MainTime(const AudioSource* src) const;
  void SourceGone(AudioSource* src);

 private:
  struct Voice {
    Ref<AudioSource> source;
    const AudioSource* owner = nullptr;  // identity only, for lookups after the source died
    Ref<AudioClip> clip;
    const AudioClip* clipId = nullptr;  // identity only
    bool oneShot = false;
    float volumeScale = 1.0f;
    double position = 0;  // seconds into the clip
    double clock = 0;     // unscaled time of the last advance
    bool paused = false;  // by its source
    AudioDevice::Voice handle = 0;
    AudioVoiceParams sent;
    bool done = false;
  };
  bool Live(const Voice& v) const;
  AudioVoiceParams ParamsOf(const Voice& v) const;
  void DropVoice(Voice& v);
  void DropWhere(const std::function<bool(const Voice&)>& pred);
  void SyncAll();
  float ListenerFactor() const;

  std::vector<std::unique_ptr<AudioClip>> clips_;
  std::unordered_map<std::string, AudioClip*> byPath_;  // as asked for
  std::unordered_map<std::string, AudioClip*> byFile_;  // decoded files
  std::unique_ptr<AudioDevice> device_;
  std::shared_ptr<AudioMixer> appMixer_;
  NullAudioDevice* nullDevice_ = nullptr;
  std::vector<Voice> voices_;
  std::vector<Ref<AudioListener>> listeners_;
  bool paused_ = false;
  float volume_ = 1.0f;
  bool tearingDown_ = false;
};

}  // namespace engine
