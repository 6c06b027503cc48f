/*
 * Keeps a tree of volume groups and turns their decibel levels into gains. A mixer owns its groups
 * and makes "Master" first, so master() can rely on the front entry; parents and exposed names are
 * plain pointers into that list. Gain is worked out on request by walking up the tree, so a change
 * to a group shows in the next query of those below it.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent)
    : mixer_(mixer), parent_(parent) {
  set_name(std::move(name));
}

void AudioMixerGroup::set_volumeDb(float db) {
  // NaN and infinities become 0 dB, since clamping would let NaN through.
  volumeDb_ = std::isfinite(db) ? std::clamp(db, kMinDb, kMaxDb) : 0.0f;
}

std::string AudioMixerGroup::path() const { return parent_ ? parent_->path() + "/" + name() : name(); }

float AudioMixerGroup::DbToGain(float db) { return db <= kMinDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

float AudioMixerGroup::GainToDb(float gain) { return gain <= 1e-4f ? kMinDb : std::max(kMinDb, 20.0f * std::log10(gain)); }

float AudioMixerGroup::effectiveGain() const {
  float g = 1;
  // Levels multiply: -20 dB under a -20 dB parent gives 0.01.
  for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= p->mute ? 0.0f : DbToGain(p->volumeDb_);
  return g;
}

AudioMixer::AudioMixer(std::string name) {
  set_name(std::move(name));
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, "Master", nullptr)));
}

AudioMixer::~AudioMixer() = default;

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  if (!parent || parent->audioMixer() != this) parent = master();
  // Each group is allocated on its own, so pointers handed out earlier stay valid when the list
  // grows.
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, std::move(name), parent)));
  return groups_.back().get();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup*> out;
  for (const auto& g : groups_) {
    std::string p = g->path();
    // The slash test makes matches start at a whole name: "Music" finds "Master/Music" but not
    // "Master/OldMusic".
    if (subPath.empty() || p == subPath ||
        (p.size() > subPath.size() && p.ends_with(subPath) && p[p.size() - subPath.size() - 1] == '/'))
      out.push_back(g.get());
  }
  return out;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup* group) {
  if (!group || group->audioMixer() != this) return;
  for (auto& e : exposed_) {
    if (e.first == parameter) {
      // Exposing a known name again redirects it to the new group.
      e.second = group;
      return;
    }
  }
  exposed_.emplace_back(std::move(parameter), group);
}

AudioMixerGroup* AudioMixer::Exposed(std::string_view parameter) const {
  for (const auto& e : exposed_)
    if (e.first == parameter) return e.second;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  AudioMixerGroup* g = Exposed(parameter);
  if (!g) {
    log::Warning("AudioMixer " + name() + ": no exposed parameter \"" + std::string(parameter) + "\"");
    return false;
  }
  g->set_volumeDb(db);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  AudioMixerGroup* g = Exposed(parameter);
  if (!g) return false;
  db = g->volumeDb();
  return true;
}

AudioMixer* AudioMixer::App() { return &AudioSystem::Get().appMixer(); }

// front() needs a match, so the app's mixer must contain this group.
AudioMixerGroup* AudioMixer::Music() { return App()->FindMatchingGroups("Master/Music").front(); }

AudioMixerGroup* AudioMixer::Effects() { return App()->FindMatchingGroups("Master/Effects").front(); }

}  // namespace engine
