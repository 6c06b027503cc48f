/*
 * Walks the groups, their points and each point's first child, dresses that food and starts its
 * growth, and counts the foods for the counter's target. The foods already stand in the scene;
 * nothing is created here. Scales, tweens and the counter are reset on the way, so a later call
 * lays the shape out afresh.
 */
#include "templates/trace_the_shape/TraceTheShapeSpawnManager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::Scripts::MiniGames::TraceTheShape {

using namespace engine;

void TraceTheShapeSpawnManager::InitializeSprites() {
  Transform* groups = _spawnPoints.get();
  if (!groups) {
    log::Warning("TraceTheShapeSpawnManager: no spawn points; there is no shape to lay out");
    return;
  }
  groups->gameObject()->SetActive(true);
  if (_foodSprites.Length() == 0) log::Warning("TraceTheShapeSpawnManager: no food pictures; the foods keep their own");
  int count = 0;
  for (int g = 0; g < groups->childCount(); ++g) {
    Transform* group = groups->GetChild(g);
    for (int p = 0; p < group->childCount(); ++p) {
      Transform* point = group->GetChild(p);
      // A point without a food is left out of the count, so the target matches the foods laid out.
      if (point->childCount() == 0) continue;
      ++count;
      // The place counts empty points too. The third point has k = 3: its food waits 0.5 seconds,
      // grows for 0.75 and is full at 1.25.
      const int k = p + 1;
      Transform* food = point->GetChild(0);
      if (_foodSprites.Length() > 0) {
        const int i = Random::Range(0, _foodSprites.Length());
        if (auto* sr = food->GetComponent<SpriteRenderer>()) {
          sr->set_sprite(_foodSprites.FoodSpritesArray[static_cast<size_t>(i)]._foodSprite);
          sr->set_enabled(true);
        }
        if (food->childCount() > 0)
          if (auto* effect = food->GetChild(0)->GetComponent<ParticleSystem>()) {
            // The same index serves picture and burst, so their colours belong together. The
            // effect is prepared first and then left inactive until something switches it on.
            ParticleEffectSetup(i, effect);
            effect->gameObject()->SetActive(false);
          }
      }
      if (auto* box = food->GetComponent<BoxCollider2D>()) box->set_enabled(true);
      // A growth still running from an earlier call would go on changing the scale next to the new
      // one.
      tween::Kill(food);
      food->set_localScale({0, 0, 0});
      tween::Scale(food, GrownScale, static_cast<float>(k) * GrowStep).SetDelay(GrowDelay).SetEase(Ease::OutQuad);
    }
  }
  if (auto* c = _counter.get()) {
    c->currValue = 0;
    c->targetValue = count;
  }
}

void TraceTheShapeSpawnManager::ParticleEffectSetup(int index, ParticleSystem* particleEffect) {
  // The index goes straight into the array below, so one out of range changes nothing.
  if (!particleEffect || index < 0 || index >= _foodSprites.Length()) return;
  Color c = _foodSprites.FoodSpritesArray[static_cast<size_t>(index)]._foodColor;
  // Forces full opacity, whatever alpha the food's colour carries.
  c.a = 1;
  particleEffect->main.startColor = c;
  particleEffect->sortingOrder = 10;
  particleEffect->transform()->set_localScale({_particleEffectScale, _particleEffectScale, _particleEffectScale});
}

}  // namespace game::Scripts::MiniGames::TraceTheShape
