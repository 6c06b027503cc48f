/*
 * Assembles a play scene and offers the small pieces its rounds draw with. BuildPlayRoot comes
 * first: it gives the main camera the raycaster that lets colliders take pointer events, and it
 * names the backdrop "Background", the name CatchMissedTaps looks up. The hint functions wrap a
 * round's callback as the gesture source of an IdleHint component, which keeps that callback, so
 * whatever it captures must stay valid as long as the hint can ask.
 */
#include "templates/helpers/PlayScene.h"

#include <algorithm>
#include <vector>

#include "minigame/GameSequenceHandler.h"
#include "minigame/touch/IdleHint.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

engine::GameObject* BuildPlayRoot(const char* name, const char* backgroundKey, engine::Vector2 backgroundSize) {
  // The raycaster is added only when the camera has none, so building another root does not stack
  // a second one.
  if (engine::Camera* cam = engine::Camera::main())
    if (!cam->GetComponent<engine::Physics2DRaycaster>()) cam->gameObject()->AddComponent<engine::Physics2DRaycaster>();
  auto* root = engine::GameObject::Create(name);
  auto* bg = engine::GameObject::Create("Background", root->transform())->AddComponent<engine::SpriteRenderer>();
  bg->set_sprite(engine::Art::GetFitted(backgroundKey, backgroundSize));
  bg->set_sortingLayerName("Background");
  // The low order leaves room for scenery on the same layer to be drawn over the backdrop.
  bg->sortingOrder = -10;
  Common::Scripts::BuildHandTutorial(root->transform());
  return root;
}

void PlayRoundsInTurn(engine::GameObject* root, int rounds) {
  auto* handler = root->AddComponent<MavoBase::Core::Scripts::GameSequenceHandler>();
  // The entries are empty prefabs, one for each round, because the rounds already stand under the
  // root. `rounds` must not be negative: the cast would turn -1 into an enormous size.
  handler->_miniGameTemplates = std::vector<engine::Prefab>(static_cast<size_t>(rounds));
}

void HintTaps(engine::GameObject* round, std::function<std::optional<engine::Vector3>()> where) {
  round->AddComponent<Common::Scripts::IdleHint>()->gesture =
      [where = std::move(where)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    // An empty `where` counts as having nothing to show, just like one that returns no point.
    std::optional<engine::Vector3> at = where ? where() : std::nullopt;
    if (!at) return std::nullopt;
    // A gesture that starts and ends at the same point stands for a tap.
    return Common::Scripts::IdleHint::Gesture{*at, *at};
  };
}

void HintDrags(engine::GameObject* round,
               std::function<std::optional<std::pair<engine::Vector3, engine::Vector3>>()> drag) {
  round->AddComponent<Common::Scripts::IdleHint>()->gesture =
      [drag = std::move(drag)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    auto d = drag ? drag() : std::nullopt;
    if (!d) return std::nullopt;
    return Common::Scripts::IdleHint::Gesture{d->first, d->second};
  };
}

std::shared_ptr<engine::Sprite> PlainSprite(engine::Vector2 size) {
  constexpr float ppu = 20;
  // At 20 pixels a unit, 1.52 x 0.5 becomes 30 x 10 pixels, the fraction cut off, so it is drawn
  // 1.5 wide. The floor of one pixel keeps a very thin bar from asking for an empty texture.
  const int w = std::max(1, static_cast<int>(size.x * ppu)), h = std::max(1, static_cast<int>(size.y * ppu));
  auto tex = engine::Texture2D::Create(w, h);
  tex->SetPixels32(std::vector<engine::Color32>(static_cast<size_t>(w) * h, engine::Color32(255, 255, 255, 255)));
  tex->Apply();
  return engine::Sprite::Create(tex, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, ppu);
}

engine::SpriteRenderer* Drawing(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Sprite> sprite,
                                const char* layer, int order, engine::Color tint) {
  auto* sr = engine::GameObject::Create(name, parent)->AddComponent<engine::SpriteRenderer>();
  sr->set_sprite(std::move(sprite));
  sr->set_color(tint);
  sr->set_sortingLayerName(layer);
  sr->sortingOrder = order;
  return sr;
}

// Unlike Drawing, this sets a position but no sorting layer or tint; a caller that needs another
// layer sets it on the returned renderer.
engine::SpriteRenderer* ArtPicture(const std::string& name, engine::Transform* parent, const char* key, engine::Vector2 box,
                                   engine::Vector3 at, int order, engine::Vector2 pivot) {
  auto* sr = engine::GameObject::Create(name, parent)->AddComponent<engine::SpriteRenderer>();
  sr->set_sprite(engine::Art::GetFitted(key, box, pivot));
  sr->transform()->set_localPosition(at);
  sr->sortingOrder = order;
  return sr;
}

void ShrinkAway(engine::Transform* t, float seconds) {
  if (!t) return;
  // The callback runs `seconds` later, when the object may already be gone with its round; the Ref
  // lets it notice that.
  engine::Ref<engine::GameObject> g = t->gameObject();
  engine::tween::Scale(t, 0.0f, seconds).SetEase(engine::Ease::InBack).OnComplete([g] {
    if (g) engine::Destroy(g.get());
  });
}

void CatchMissedTaps(engine::GameObject* root, std::function<void(engine::Vector3)> onMiss) {
  engine::Transform* bg = root ? root->transform()->Find("Background") : nullptr;
  auto* sprite = bg ? bg->GetComponent<engine::SpriteRenderer>() : nullptr;
  // Covers a null root, a root without a "Background" child and a child without a renderer;
  // `onMiss` is then never called.
  if (!sprite) {
    engine::log::Warning("CatchMissedTaps: no backdrop to take the taps");
    return;
  }
  auto* box = bg->gameObject()->AddComponent<engine::BoxCollider2D>();
  const engine::Bounds b = sprite->bounds();
  // Extents are half sizes, hence the doubling: a backdrop 18 wide has an x extent of 9.
  box->set_size({b.extents.x * 2, b.extents.y * 2});
  box->set_isTrigger(true);
  bg->gameObject()->AddComponent<engine::EventTrigger>()->Add(engine::EventTriggerType::PointerDown).AddPersistentListener(
      std::function<void(engine::PointerEventData*)>([onMiss = std::move(onMiss)](engine::PointerEventData* e) {
        if (e && onMiss) onMiss(e->pointerCurrentRaycast.worldPosition);
      }));
}

void EndRound(Core::Scripts::MiniGame* miniGame, float delay, const std::string& round) {
  // Without a mini-game the delay goes unused and the log line is the only effect.
  if (miniGame)
    miniGame->EndGame(delay);
  else
    engine::log::Info(round + ": round finished without a mini-game to end");
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
