/*
 * Runs the tracing figures in turn. Start shows round 0; a completed round raises waiting_, pops
 * up the praise and starts Next, which after NextRoundDelay shows the following round or, after
 * the last, the all-done panel. While waiting_ is set, further completions are ignored, so one
 * round cannot advance twice.
 */
#include "dev/TracingRounds.h"

#include "engine/core/scene.h"
#include "engine/tween/tween.h"

namespace game::KitScenes {

void TracingRounds::Start() { Show(0); }

void TracingRounds::Show(int index) {
  current_ = index;
  for (size_t i = 0; i < rounds.size(); ++i)
    if (rounds[i]) rounds[i]->SetActive(static_cast<int>(i) == index);
  // With fewer titles than rounds, the previous title stays up instead of reading past the list.
  if (title && index < static_cast<int>(titles.size())) title->text = titles[static_cast<size_t>(index)];
}

void TracingRounds::RoundComplete() {
  if (waiting_) return;
  waiting_ = true;
  if (praise) {
    praise->SetActive(true);
    praise->transform()->set_localScale({0.3f, 0.3f, 1});
    engine::tween::Scale(praise->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
  }
  StartCoroutine(Next());
}

engine::Routine TracingRounds::Next() {
  co_await engine::WaitForSeconds{NextRoundDelay};
  waiting_ = false;
  if (praise) praise->SetActive(false);
  if (current_ + 1 < static_cast<int>(rounds.size())) {
    Show(current_ + 1);
    co_return;
  }
  if (allDone) {
    allDone->SetActive(true);
    allDone->transform()->set_localScale({0.5f, 0.5f, 1});
    engine::tween::Scale(allDone->transform(), 1.0f, 0.45f).SetEase(engine::Ease::OutBack);
  }
}

void TracingRounds::Replay() {
  // A copy: the scene is replaced while loading.
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (scene) engine::SceneManager::LoadScene(std::string(scene->name()));
}

}  // namespace game::KitScenes
