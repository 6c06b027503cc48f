#pragma once
// Mixer groups: named volumes (in decibels) in a tree under a mixer's "Master" group. A source
// whose output is a group is heard at its own volume times the gain of the group and of every
// group above it; a muted group, or one at -80 dB, silences what goes through it.
//
// The app's mixer (AudioMixer::App(), one per run) has "Master" with "Music" and "Effects"
// under it, with their volumes exposed as "MasterVolume", "MusicVolume" and "EffectsVolume".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
 public:
  static constexpr float kMinDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  // Held to -80..20.
  float volumeDb() const { return volumeDb_; }
  void set_volumeDb(float db);
  bool mute = false;
  // "Master/Music/Drums".
  std::string path() const;
  // The gain of this group and of those above it, 0..10 (1 at 0 dB).
  float effectiveGain() const;
  // The gain of a level in decibels (0 at -80 dB or below).
  static float DbToGain(float db);
  static float GainToDb(float gain);

 private:
  friend class AudioMixer;
  AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent);
  AudioMixer* mixer_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0;
};

class AudioMixer : public Object {
 public:
  // A mixer with its "Master" group.
  static std::shared_ptr<AudioMixer> Create(std::string name);
  // The app's mixer of this run.
  static AudioMixer* App();
  // Groups of App().
  static AudioMixerGroup* Music();
  static AudioMixerGroup* Effects();

  AudioMixerGroup* master() const { return groups_.front().get(); }
  // A new group under `parent` (the master when null or of another mixer).
  AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  // Groups whose path ends with `subPath` ("Music", "Master/Music"); "" gives every group.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // A name for a group's volume, set and read in decibels.
  void ExposeVolume(std::string parameter, AudioMixerGroup* group);
  // False (and a log line) for a name not exposed.
  bool SetFloat(std::string_view parameter, float db);
  bool GetFloat(std::string_view parameter, float& db) const;

  ~AudioMixer() override;

 private:
  explicit AudioMixer(std::string name);
  AudioMixerGroup* Exposed(std::string_view parameter) const;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::pair<std::string, AudioMixerGroup*>> exposed_;
};

}  // namespace engine
