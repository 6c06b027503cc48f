/*
 * Plays clips as voices on one output device and keeps its own clock for them, so whether a sound
 * has ended is decided by engine time and not by asking the device. StartVoice creates a voice,
 * Poll advances its position, and EndFrame sends the device the parameters that changed. During
 * play, voices leave the list through DropWhere, which stops the device side first. A voice whose
 * device start returned handle 0 is still timed but makes no device calls. Pausing has two
 * independent layers, one per voice and one for the whole system, and a voice is heard only while
 * neither holds it.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Read only while an AudioSystem is being constructed, so a later change leaves an existing system
// on its device.
AudioDeviceKind g_preferred = AudioDeviceKind::Auto;
std::string g_openalName;

// Null or OpenAL (which falls back to null when it does not open).
AudioDeviceKind ChosenDevice() {
  if (g_preferred != AudioDeviceKind::Auto) return g_preferred;
  // An empty variable counts as unset. The value is compared in lower case, so "NULL" also selects
  // the null device.
  if (const char* e = std::getenv("COOKING_AUDIO_DEVICE"); e && *e) {
    std::string v = e;
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (v == "null") return AudioDeviceKind::Null;
    // "auto" here settles on OpenAL at once, so SDL_AUDIODRIVER is not consulted; only an
    // unrecognised value falls through to it.
    if (v == "openal" || v == "auto") return AudioDeviceKind::OpenAL;
    log::Warning("Audio: COOKING_AUDIO_DEVICE is '" + v + "', not null, openal or auto; choosing as if unset");
  }
  if (const char* s = std::getenv("SDL_AUDIODRIVER"); s && std::string_view(s) == "dummy") return AudioDeviceKind::Null;
  return AudioDeviceKind::OpenAL;
}

// NaN reads as `lo`.
float Clamp(float v, float lo, float hi) { return v >= lo ? (v <= hi ? v : hi) : lo; }

// Compares whole path components, so "a/../b" is refused while "a..b" passes. Empty paths, a
// leading slash and embedded NUL characters are refused too.
bool SafeRelative(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
  for (auto& part : fs::path(path))
    if (part == "..") return false;
  return true;
}

// Seconds of the clip at pitch 1, in double so long clips end on the right frame.
double LengthOf(const AudioClip& c) { return static_cast<double>(c.samples()) / c.frequency(); }

// Positions within this much of the end count as the end (clock sums are not exact).
constexpr double kEndSlack = 1e-6;
}  // namespace

AudioSystem::AudioSystem() {
  if (ChosenDevice() == AudioDeviceKind::OpenAL) {
    std::string error;
    device_ = OpenOpenALDevice(g_openalName, error);
    if (!device_) log::Warning("Audio: " + error + "; sounds play on the null device");
  }
  // Reached both when null was chosen and when OpenAL did not open, so device_ is set once the
  // constructor ends and other methods use it unchecked.
  if (!device_) {
    auto n = std::make_unique<NullAudioDevice>();
    // Non-owning view of the object that device_ owns; it stays null while OpenAL is in use.
    nullDevice_ = n.get();
    device_ = std::move(n);
  }
}

AudioSystem::~AudioSystem() {
  // Must come first: ClipGone and SourceGone return at once when it is set, and ClipGone would
  // otherwise reach device_ after its reset below.
  tearingDown_ = true;
  for (auto& v : voices_)
    if (v.handle) device_->Stop(v.handle);
  voices_.clear();
  device_.reset();
  byPath_.clear();
  byFile_.clear();
  clips_.clear();
}

AudioSystem& AudioSystem::Get() { return Runtime::Get().GetOrAddSystem<AudioSystem>(SystemOrder::Audio); }

AudioSystem* AudioSystem::Find() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetPreferredDevice(AudioDeviceKind kind, std::string openalDevice) {
  g_preferred = kind;
  g_openalName = std::move(openalDevice);
}

// --- clips --------------------------------------------------------------------------------

AudioClip* AudioSystem::AddClip(std::unique_ptr<AudioClip> clip) {
  // The vector owns the clips through pointers, so the returned address stays valid when the
  // vector grows.
  clips_.push_back(std::move(clip));
  return clips_.back().get();
}

// Does not return null: each failure yields an empty clip stored under the requested path, so
// asking again gives the same clip without a second log line.
AudioClip* AudioSystem::LoadClip(std::string_view path) {
  std::string key(path);
  if (auto it = byPath_.find(key); it != byPath_.end()) return it->second;
  std::string name = fs::path(key).stem().string();
  auto keep = [&](std::unique_ptr<AudioClip> c) {
    AudioClip* raw = AddClip(std::move(c));
    byPath_[key] = raw;
    return raw;
  };
  auto silent = [&](const std::string& why) {
    log::Error("AudioClip: cannot load '" + key + "': " + why + "; a silent clip stands in");
    return keep(std::make_unique<AudioClip>(name, std::vector<int16_t>{}, 1, 44100));
  };
  if (!SafeRelative(key)) return silent("the path must stay inside the assets folder");
  fs::path full = fs::path(Application::assetsPath()) / key;
  std::error_code ec;
  // Extensions are tried only for a name that has none and is not itself a file: "Audio/click"
  // tries click.wav, then click.ogg, and the first match wins.
  if (!fs::is_regular_file(full, ec) && !fs::path(key).has_extension()) {
    for (const char* ext : {".wav", ".ogg"}) {
      fs::path f = full;
      f += ext;
      if (fs::is_regular_file(f, ec)) {
        full = f;
        break;
      }
    }
  }
  if (!fs::is_regular_file(full, ec)) return silent("no such file under " + Application::assetsPath());
  // The same file asked for with and without its extension is one clip.
  std::string file = full.lexically_normal().string();
  // Another spelling already decoded this file, so the new key is pointed at the existing clip.
  if (auto it = byFile_.find(file); it != byFile_.end()) return byPath_[key] = it->second;
  auto bytes = files::ReadBytes(full.string());
  if (!bytes) return silent("the file could not be read");
  detail::DecodedAudio d;
  std::string error, warning;
  if (!detail::DecodeAudio(*bytes, d, error, warning)) return silent(error);
  if (!warning.empty()) log::Warning("AudioClip: '" + key + "': " + warning);
  return byFile_[file] = keep(std::make_unique<AudioClip>(name, std::move(d.pcm), d.channels, d.frequency));
}

void AudioSystem::ClipGone(AudioClip* clip) {
  if (tearingDown_) return;
  // Voices go before the device releases its copy of the clip. Matching uses clipId, which is only
  // compared and so works even when the Ref no longer resolves.
  DropWhere([clip](const Voice& v) { return v.clipId == clip; });
  device_->ReleaseClip(*clip);
  std::erase_if(byPath_, [clip](const auto& e) { return e.second == clip; });
  std::erase_if(byFile_, [clip](const auto& e) { return e.second == clip; });
}

// --- voices -------------------------------------------------------------------------------

bool AudioSystem::Live(const Voice& v) const {
  AudioSource* s = v.source.get();
  AudioClip* c = v.clip.get();
  if (!s || !c) return false;
  // A new clip on the source ends the old one.
  return v.oneShot || s->clip.get() == c;
}

AudioMixer& AudioSystem::appMixer() {
  if (!appMixer_) {
    appMixer_ = AudioMixer::Create("App");
    AudioMixerGroup* master = appMixer_->master();
    appMixer_->ExposeVolume("MasterVolume", master);
    appMixer_->ExposeVolume("MusicVolume", appMixer_->AddGroup("Music", master));
    appMixer_->ExposeVolume("EffectsVolume", appMixer_->AddGroup("Effects", master));
  }
  return *appMixer_;
}

// With no listener registered, sound plays at full level; once some are registered, at least one
// must be active and enabled or everything is silent.
float AudioSystem::ListenerFactor() const {
  if (listeners_.empty()) return 1.0f;
  for (auto& l : listeners_)
    if (l && l->isActiveAndEnabled()) return 1.0f;
  return 0.0f;
}

// Gain multiplies source volume, one-shot scale, mixer group gain, system volume and listener
// factor. With volume 0.5, scale 0.8, no group, system volume 0.5 and an active listener it is
// 0.2.
AudioVoiceParams AudioSystem::ParamsOf(const Voice& v) const {
  AudioVoiceParams p;
  const AudioSource* s = v.source.get();
  if (!s) return p;
  float gain = Clamp(s->volume, 0.0f, 1.0f) * Clamp(v.volumeScale, 0.0f, 1e6f);
  // Through its group (and the groups above it) when it has one.
  if (const AudioMixerGroup* g = s->outputAudioMixerGroup.get()) gain *= g->effectiveGain();
  p.gain = s->mute ? 0.0f : gain * volume_ * ListenerFactor();
  p.pitch = Clamp(s->pitch, 0.0f, 3.0f);
  p.loop = !v.oneShot && s->loop;
  return p;
}

void AudioSystem::DropVoice(Voice& v) {
  if (v.handle) device_->Stop(v.handle);
  v.handle = 0;
}

// Also removes voices already marked done, whatever the predicate says. Marking comes first and
// erasing last, so the list is not changed while it is being walked.
void AudioSystem::DropWhere(const std::function<bool(const Voice&)>& pred) {
  bool any = false;
  for (auto& v : voices_) {
    if (!v.done && !pred(v)) continue;
    DropVoice(v);
    v.done = true;
    any = true;
  }
  if (any) std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

void AudioSystem::StartVoice(AudioSource* src, AudioClip* clip, bool oneShot, float volumeScale) {
  // A source has at most one main voice, so starting a new one ends the old; one-shots overlap
  // freely.
  if (!oneShot) DropWhere([src](const Voice& v) { return v.owner == src && !v.oneShot; });
  Voice v;
  v.source = src;
  v.owner = src;
  v.clip = clip;
  v.clipId = clip;
  v.oneShot = oneShot;
  v.volumeScale = volumeScale;
  v.clock = Time::unscaledTime();
  AudioVoiceStart s;
  s.clip = clip;
  s.source = src->gameObject() ? src->gameObject()->name() : std::string();
  // Leaves out mute, mixer, system volume and listener, which are part of params.gain.
  s.volume = Clamp(src->volume, 0.0f, 1.0f) * Clamp(volumeScale, 0.0f, 1e6f);
  s.oneShot = oneShot;
  s.time = v.clock;
  s.paused = paused_;
  s.params = ParamsOf(v);
  v.handle = device_->Start(s);
  // Remembers what the device already has, so SyncAll sends nothing until a value differs.
  v.sent = s.params;
  voices_.push_back(std::move(v));
}

void AudioSystem::StopVoices(AudioSource* src) {
  DropWhere([src](const Voice& v) { return v.owner == src; });
}

void AudioSystem::SourceGone(AudioSource* src) {
  if (tearingDown_) return;
  StopVoices(src);
}

void AudioSystem::PauseVoices(AudioSource* src, bool pause) {
  for (auto& v : voices_) {
    if (v.owner != src || !Live(v) || v.paused == pause) continue;
    v.paused = pause;
    // While the whole system is paused the device voice is already held, so only the flag changes;
    // SetPaused(false) later resumes just the voices whose flag is clear.
    if (!v.handle || paused_) continue;
    if (pause)
      device_->Pause(v.handle);
    else
      device_->Resume(v.handle);
  }
}

// A voice held only by the system-wide pause still counts as playing.
bool AudioSystem::IsPlaying(const AudioSource* src) const {
  for (auto& v : voices_)
    if (v.owner == src && !v.paused && Live(v)) return true;
  return false;
}

double AudioSystem::MainTime(const AudioSource* src) const {
  for (auto& v : voices_)
    if (v.owner == src && !v.oneShot && Live(v)) return v.position;
  return 0;
}

void AudioSystem::Poll() {
  double now = Time::unscaledTime();
  for (auto& v : voices_) {
    if (!Live(v)) {
      v.done = true;
      continue;
    }
    double dt = now - v.clock;
    // The clock moves even for paused voices, so time spent paused is not added to the position on
    // resume.
    v.clock = now;
    if (paused_ || v.paused || !(dt > 0)) continue;
    const AudioSource* s = v.source.get();
    double len = LengthOf(*v.clip.get());
    // Uses the same pitch range as ParamsOf, so the tracked position and the device run at
    // matching rates. At pitch 2, a step of 0.1 s moves 0.2 s into the clip.
    v.position += dt * Clamp(s->pitch, 0.0f, 3.0f);
    if (len <= 0) {
      v.done = true;
    } else if (!v.oneShot && s->loop) {
      // fmod copes with a step longer than the clip: position 4.5 in a 2 s loop becomes 0.5.
      if (v.position >= len) v.position = std::fmod(v.position, len);
    } else if (v.position + kEndSlack >= len) {
      v.done = true;
    }
  }
  DropWhere([](const Voice& v) { return v.done; });
}

void AudioSystem::SyncAll() {
  // Voices whose source or clip went away since Poll are stopped before parameters are sent.
  DropWhere([this](const Voice& v) { return !Live(v); });
  for (auto& v : voices_) {
    AudioVoiceParams p = ParamsOf(v);
    if (p == v.sent) continue;
    v.sent = p;
    if (v.handle) device_->Set(v.handle, p);
  }
}

void AudioSystem::EndFrame() { SyncAll(); }

// --- listener -----------------------------------------------------------------------------

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (auto& v : voices_) {
    // Voices paused by their source are skipped both ways: they are already held, and must stay
    // held when the system resumes.
    if (!v.handle || v.paused) continue;
    if (paused)
      device_->Pause(v.handle);
    else
      device_->Resume(v.handle);
  }
}

void AudioSystem::SetVolume(float v) { volume_ = Clamp(v, 0.0f, 1.0f); }

void AudioSystem::AddListener(AudioListener* l) { listeners_.emplace_back(l); }

void AudioSystem::RemoveListener(AudioListener* l) {
  // Also clears out entries whose listener no longer exists, since ListenerFactor treats a
  // non-empty list as having listeners.
  std::erase_if(listeners_, [l](const Ref<AudioListener>& r) { return !r || r.rawPtr() == l; });
}

}  // namespace engine
