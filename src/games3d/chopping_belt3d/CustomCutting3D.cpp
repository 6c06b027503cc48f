/*
 * Adds the arcade layer around the chopping: the manager passes calls on to the items' speed, the
 * belt's look, the knife mesh, the score and the splatter, and skips a target that is not set. A
 * speed change is a coroutine that ends by going back to the manager's default. Score changes go
 * to the saved prefs when they beat the best, then to the two texts. The sounds share one check of
 * the player's setting.
 */
#include "games3d/chopping_belt3d/CustomCutting3D.h"

#include <algorithm>
#include <cstdlib>

#include "games3d/chopping_belt3d/CuttingGame.h"
#include "services/core/PlayerPrefsHandler.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"

namespace game::CustomCutting3D {

using namespace engine;

// --- the belt's look ---

void ConveyorBeltController::Start() {
  // The material has to be there before SetSpeed, which does nothing without one.
  if (auto* r = GetComponent<Renderer>()) material = r->material();
  SetSpeed(defaultSpeed);
}

void ConveyorBeltController::SetSpeed(float newSpeed) {
  if (material) material->SetFloat("_Speed", newSpeed);
}

// --- knives ---

void KnifeChanger::Start() {
  meshFilter = GetComponent<MeshFilter>();
  if (!meshFilter) {
    log::Error("MeshFilter component not found on the object!");
    // ChangeKnife can still be called on the disabled component, so it tests meshFilter itself.
    set_enabled(false);
  }
}

void KnifeChanger::ChangeKnife() {
  if (knifeMeshes.empty()) {
    log::Warning("No knife meshes assigned!");
    return;
  }
  // The index is wrapped before use, not after the increment: with three meshes and a start at 1
  // the calls show 1, 2, 0, 1.
  if (currentIndex < 0 || currentIndex >= static_cast<int>(knifeMeshes.size())) currentIndex = 0;
  if (meshFilter) meshFilter->set_sharedMesh(knifeMeshes[static_cast<size_t>(currentIndex)]);
  ++currentIndex;
}

// --- the score ---

void ScoreController::Start() {
  // Loaded first, because UpdateUI draws the high score too.
  LoadHighScore();
  UpdateUI();
}

void ScoreController::LoadHighScore() {
  if (!PlayerPrefs::HasKey(HighScoreKey)) {
    highScore = 0;
    SaveHighScore();
    return;
  }
  highScore = PlayerPrefs::GetInt(HighScoreKey, 0);
}

void ScoreController::ScoreIncrease(int amount) {
  score += amount;
  // The best is compared before the floor at 0; a score of 3 lowered by 5 becomes -2, leaves the
  // best alone and ends as 0.
  if (score > highScore) {
    highScore = score;
    SaveHighScore();
  }
  if (score < 0) score = 0;
  UpdateUI();
}

void ScoreController::SaveHighScore() {
  PlayerPrefs::SetInt(HighScoreKey, highScore);
  // A failed save is only logged; OnDisable calls this again and so makes another attempt.
  if (!PlayerPrefs::Save()) log::Warning("The high score could not be saved now; it is tried again later");
}

void ScoreController::UpdateUI() {
  if (scoreText) scoreText->text = GenerateSpriteText(score);
  if (highScoreText) highScoreText->text = GenerateSpriteText(highScore);
}

std::string ScoreController::GenerateSpriteText(int number) {
  std::string out;
  for (char c : std::to_string(number)) {
    if (c >= '0' && c <= '9')
      out += "<sprite=" + std::string(1, c) + ">";
    else
      out += c;
  }
  return out;
}

void ScoreController::ChangeParticleColor(Color newColor) {
  if (auto* ps = GetComponent<ParticleSystem>()) ps->main.startColor = newColor;
}

// --- sounds ---

void CuttingSoundManager::PlayOnce(AudioClip* clip) {
  // The setting is read on each call, so switching sounds off takes effect from the next clip.
  if (!clip || !_audioSource || !PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus)) return;
  _audioSource->PlayOneShot(Ref<AudioClip>(clip));
}

void CuttingSoundManager::PlayRandomGiftAudio() {
  if (giftSounds.empty() || !_audioSource) {
    log::Error("Gift sounds array or audio source is not set up correctly!");
    return;
  }
  // The index relies on Range leaving out its upper end.
  PlayOnce(giftSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(giftSounds.size())))].get());
}

void CuttingSoundManager::PlayRandomBadAudio() {
  if (badSounds.empty() || !_audioSource) {
    log::Error("Bad sounds array or audio source is not set up correctly!");
    return;
  }
  PlayOnce(badSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(badSounds.size())))].get());
}

void CuttingSoundManager::PlayCutSound() { PlayOnce(cutSound.get()); }

// --- the game's layer ---

void CustomCuttingGameManager::Start() {
  if (movingParent) movingParent->SetSpeed(defaultSpeed);
}

void CustomCuttingGameManager::SetSpeed(float speed) {
  if (movingParent) movingParent->SetSpeed(speed);
  if (conveyorBeltController) conveyorBeltController->SetSpeed(speed);
}

Routine CustomCuttingGameManager::SpeedFor(float speed, float seconds) {
  SetSpeed(speed);
  co_await WaitForSeconds(seconds);
  // Goes back to the default, not to the speed found at the start, which may itself have been a
  // temporary one.
  SetSpeed(defaultSpeed);
}

void CustomCuttingGameManager::ChangeSpeed(float speed, float seconds) {
  // Without this, a SpeedUp at 0 s would restore the normal speed at 2 s, in the middle of a
  // SpeedDown begun at 1 s that should last until 3 s.
  StopAllCoroutines();
  StartCoroutine(SpeedFor(speed, seconds));
}

void CustomCuttingGameManager::SpeedUp() { ChangeSpeed(speedUp, speedUpTime); }
void CustomCuttingGameManager::SpeedDown() { ChangeSpeed(speedDown, speedDownTime); }
void CustomCuttingGameManager::SpeedTemp(float speed) { ChangeSpeed(speed, speedTempTime); }

void CustomCuttingGameManager::ScoreUp(int val) {
  if (_scoreController) _scoreController->ScoreIncrease(val);
}

void CustomCuttingGameManager::KnifeChange() {
  log::Info("knife change");
  if (_knifeChanger) _knifeChanger->ChangeKnife();
}

void CustomCuttingGameManager::ChangeParticleColor(int n) {
  if (n < 0 || n >= static_cast<int>(_colorArray.size())) {
    log::Warning("Colour index " + std::to_string(n) + " is past the " + std::to_string(_colorArray.size()) +
                 " juice colours; nothing changes");
    return;
  }
  const Color c = _colorArray[static_cast<size_t>(n)];
  if (splatterParticle) splatterParticle->main.startColor = c;
  if (splatterParticle2) {
    Color less = c;
    // Takes 80 to 100 steps of 255 off the blue: 0.8 with a draw of 90 gives about 0.45, while 0.2
    // would go negative and is held at 0.
    less.b = std::clamp(c.b - static_cast<float>(Random::Range(80, 101)) / 255.0f, 0.0f, 1.0f);
    splatterParticle2->main.startColor = less;
  }
  // Played after the colours are set, so the new burst starts in them.
  if (splatterParticle) splatterParticle->Play();
  log::Info("splatter");
}

}  // namespace game::CustomCutting3D
