// The OpenAL Soft output. Sounds are 2D: every source sits on the listener.
#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <cstdlib>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Maps engine voice ids to OpenAL sources and uploads each clip once, sharing its buffer between
// voices. Stopped sources go to free_ for reuse, so a source belongs either to voices_ or to
// free_. Ids start at 1, which leaves 0 to mean that no voice was started.
class OpenALDevice final : public AudioDevice {
 public:
  OpenALDevice(ALCdevice* dev, ALCcontext* ctx) : dev_(dev), ctx_(ctx) {}
  ~OpenALDevice() override {
    // Sources are deleted before the buffers they may still use, and the context is released
    // before it is destroyed and its device closed.
    for (auto& [id, src] : voices_) {
      alSourceStop(src);
      alDeleteSources(1, &src);
    }
    if (!free_.empty()) alDeleteSources(static_cast<ALsizei>(free_.size()), free_.data());
    for (auto& [id, buf] : buffers_) alDeleteBuffers(1, &buf);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx_);
    alcCloseDevice(dev_);
  }

  std::string_view name() const override { return "OpenAL"; }

  Voice Start(const AudioVoiceStart& s) override {
    if (!s.clip) return 0;
    ALuint buf = Buffer(*s.clip);
    if (!buf) return 0;
    ALuint src = 0;
    if (!free_.empty()) {
      src = free_.back();
      free_.pop_back();
    } else {
      // Clears any earlier error, so the check below reports only on alGenSources.
      alGetError();
      alGenSources(1, &src);
      if (alGetError() != AL_NO_ERROR) {
        if (!loggedOutOfSources_) log::Warning("Audio: OpenAL has no free source; some sounds stay silent");
        loggedOutOfSources_ = true;
        return 0;
      }
      // Set only on newly generated sources; a recycled one keeps these settings.
      alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(src, AL_POSITION, 0, 0, 0);
    }
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buf));
    Apply(src, s.params);
    if (!s.paused) alSourcePlay(src);
    Voice id = next_++;
    voices_[id] = src;
    // Stores the instance id and not the pointer, so ReleaseClip can match voices by number.
    clipOf_[id] = s.clip->GetInstanceID();
    return id;
  }

  void Set(Voice v, const AudioVoiceParams& p) override {
    if (ALuint src = Source(v)) Apply(src, p);
  }

  void Pause(Voice v) override {
    if (ALuint src = Source(v)) alSourcePause(src);
  }

  void Resume(Voice v) override {
    // A held source that was never started plays from its start; one that already ran out stays.
    ALuint src = Source(v);
    if (!src) return;
    ALint state = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED || state == AL_INITIAL) alSourcePlay(src);
  }

  void Stop(Voice v) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    ALuint src = it->second;
    alSourceStop(src);
    // Detaching matters because OpenAL refuses to delete a buffer that is still attached to a
    // source, and ReleaseClip deletes the buffer straight after its Stop calls.
    alSourcei(src, AL_BUFFER, 0);
    free_.push_back(src);
    voices_.erase(it);
    clipOf_.erase(v);
  }

  void ReleaseClip(const AudioClip& clip) override {
    int id = clip.GetInstanceID();
    // Collected first because Stop erases from clipOf_, which would disturb the loop walking it.
    std::vector<Voice> using_;
    for (auto& [v, c] : clipOf_)
      if (c == id) using_.push_back(v);
    for (Voice v : using_) Stop(v);
    auto it = buffers_.find(id);
    if (it == buffers_.end()) return;
    alDeleteBuffers(1, &it->second);
    buffers_.erase(it);
  }

 private:
  // Returns 0 for an id that was stopped or never given out, which lets Set, Pause and Resume
  // ignore it.
  ALuint Source(Voice v) const {
    auto it = voices_.find(v);
    return it == voices_.end() ? 0 : it->second;
  }

  static void Apply(ALuint src, const AudioVoiceParams& p) {
    alSourcef(src, AL_GAIN, p.gain);
    // OpenAL takes no pitch of 0; the engine holds such a voice in place, so keep it barely moving.
    alSourcef(src, AL_PITCH, p.pitch > 0.001f ? p.pitch : 0.001f);
    alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  }

  // Uploads on first use and afterwards answers from the cache. A result of 0 makes Start return
  // 0, so the voice is silent while the audio system still times it.
  ALuint Buffer(const AudioClip& clip) {
    int id = clip.GetInstanceID();
    if (auto it = buffers_.find(id); it != buffers_.end()) return it->second;
    if (clip.samples() == 0) return 0;
    ALuint buf = 0;
    alGetError();
    alGenBuffers(1, &buf);
    ALenum fmt = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: 88200 16-bit values are passed as 176400.
    alBufferData(buf, fmt, clip.data().data(), static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)),
                 clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
      log::Error("Audio: OpenAL refused the clip '" + clip.name() + "'");
      alDeleteBuffers(1, &buf);
      // Caching 0 remembers the refusal, so later starts of this clip neither retry the upload nor
      // log again.
      buffers_[id] = 0;
      return 0;
    }
    buffers_[id] = buf;
    return buf;
  }

  ALCdevice* dev_;
  ALCcontext* ctx_;
  std::unordered_map<int, ALuint> buffers_;  // by clip instance id
  std::unordered_map<Voice, ALuint> voices_;
  std::unordered_map<Voice, int> clipOf_;
  std::vector<ALuint> free_;
  Voice next_ = 1;
  bool loggedOutOfSources_ = false;
};

// Without a sound card ALSA and OpenAL print lines of their own errors before OpenAL falls back;
// the audio system's one line says it instead. A person's own OpenAL log level stays.
void NoAlsaErrors(const char*, int, const char*, int, const char*, ...) {}
// The ALSA handler is process-wide. This runs before the device is opened because opening is what
// would print the messages.
void QuietSoundLibraries() {
  snd_lib_error_set_handler(NoAlsaErrors);
  setenv("ALSOFT_LOGLEVEL", "0", 0);
}

}  // namespace

// On failure returns null with the reason in error, having undone whatever was opened. On success
// the returned device owns both handles and error is left untouched.
std::unique_ptr<AudioDevice> OpenOpenALDevice(const std::string& deviceName, std::string& error) {
  QuietSoundLibraries();
  ALCdevice* dev = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!dev) {
    error = deviceName.empty() ? "no OpenAL output device opened" : "the OpenAL device '" + deviceName + "' did not open";
    return nullptr;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    // The context may exist and still fail to become current, so it is destroyed before its device
    // is closed.
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    error = "no OpenAL context could be made";
    return nullptr;
  }
  return std::make_unique<OpenALDevice>(dev, ctx);
}

}  // namespace engine
