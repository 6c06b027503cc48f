/*
 * Pours pieces from randomly picked templates in a coroutine, then scales the scoop up after the
 * first pour and fires OnScoopShown. _isSpawning turns away a second pour until the coroutine
 * ends.
 */
#include "games/popcorn/PopcornGameManager.h"

#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;

void PopcornGameManager::Start() { SpawnPopcorn(); }

void PopcornGameManager::SpawnPopcorn() {
  if (_isSpawning) return;
  _isSpawning = true;
  StartCoroutine(Pour());
}

Routine PopcornGameManager::Pour() {
  for (int i = 0; i < kPieces; ++i) {
    if (!_popcornTemplates.empty() && _popcornCooker) {
      const Prefab& t = _popcornTemplates[Random::Range(0, static_cast<int>(_popcornTemplates.size()))];
      if (GameObject* piece = Instantiate(t, _popcornCooker.get())) {
        piece->SetActive(true);
        ++_spawned;
      }
    }
    // Waits even when nothing was made, so 50 turns at 0.2 s take about 10 s.
    co_await WaitForSeconds(kInterval);
  }
  // Later pours end here, so the scoop's entrance is not repeated.
  if (_isScoopVisible || !_popcornScoop) {
    _isSpawning = false;
    co_return;
  }
  Ref<PopcornGameManager> self(this);
  tween::Scale(_popcornScoop.get(), Vector3(1, 1, 1), 0.5f).SetEase(Ease::OutBack).OnComplete([self] {
    if (!self) return;
    self->_isScoopVisible = true;
    self->OnScoopShown.Invoke();
  });
  co_await WaitForSeconds(0.5f);
  _isSpawning = false;
}

}  // namespace game
