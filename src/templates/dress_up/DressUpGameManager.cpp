/*
 * Runs the steps as a chain of callbacks: RunStep picks a step's data, ShowPart builds its icon
 * and drop area, and Slide brings the stand in. A drop on the area shows the garment, raises the
 * step's event and slides the stand out, and the end of that slide calls RunStep for the next
 * step. The chain begins once both Start and OnGameInit have run, in whichever order they come.
 * Callbacks hold Refs and test them, since objects may be gone by the time a tween or drop
 * arrives.
 */
#include "templates/dress_up/DressUpGameManager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "minigame/touch/SortingLayers.h"

namespace game::MavoBase::GameTemplates::DressUp {

using namespace engine;
using GameUtils::Scripts::Draggable;
using GameUtils::Scripts::Basic::Container;

namespace {
// A stand moves along x, the hanger along y.
void MoveStand(Transform* stand, bool vertical, float by) {
  if (!stand) return;
  Vector3 p = stand->position();
  (vertical ? p.y : p.x) += by;
  stand->set_position(p);
}

// Null when the stand is missing or has too few children; RunStep then picks a fallback parent.
Transform* Holder(Transform* stand, int child) {
  return stand && child < stand->childCount() ? stand->GetChild(child) : nullptr;
}
}  // namespace

void DressUpGameManager::Start() {
  // Out of view at once, before the first frame draws them.
  MoveStand(_clothStand.get(), false, StandOffset);
  MoveStand(_hanger.get(), true, StandOffset);
  MoveStand(_shoeRack.get(), false, StandOffset);
  // Set after the stands are moved away, because the first slide is relative and must begin from
  // the offset place. A start requested earlier is carried out now.
  _started = true;
  if (_initRequested) RunStep(0);
}

void DressUpGameManager::OnGameInit() {
  // Either a step has begun or a start is waiting for Start; running step 0 again would build a
  // second icon and drop area.
  if (_step >= 0 || _initRequested) {
    log::Warning("DressUpGameManager: the game was started already; the second start is left out");
    return;
  }
  if (!_started) {
    _initRequested = true;
    return;
  }
  RunStep(0);
}

// Moves the stand by a relative amount, so the slide in (-5) and the slide out (+5) cancel and
// leave it where Start put it. `in` chooses just the easing; the direction comes from the sign of
// `by`.
void DressUpGameManager::Slide(Transform* stand, bool vertical, float by, float delay, bool in, std::function<void()> done) {
  if (!stand) {
    log::Warning("DressUpGameManager: a step has no stand; its icon shows where it is");
    // The callback still runs, so a missing stand does not halt the chain of steps.
    if (done) done();
    return;
  }
  // An earlier tween on this stand is ended first, as two relative moves at once would disturb
  // each other's end point.
  tween::Kill(stand, true);
  auto t = vertical ? tween::MoveY(stand, by, SlideSeconds) : tween::MoveX(stand, by, SlideSeconds);
  t.SetRelative().SetEase(in ? Ease::OutBack : Ease::InBack).SetDelay(delay);
  if (done) t.OnComplete(std::move(done));
}

// Clears the previous step's state before anything else, so the accessors do not report an old
// icon or area. Step 4, one past the last entry, stays in _step as the mark of completion.
void DressUpGameManager::RunStep(int step) {
  _step = step;
  _standReady = false;
  _draggable = nullptr;
  _container = nullptr;
  if (step >= 4) {
    OnGameComplete.Invoke();
    return;
  }
  struct StepData {
    Transform* stand;
    bool vertical;
    int holderChild;
    const std::vector<Ref<GameObject>>* parts;
    Transform* position;
    std::shared_ptr<Sprite> icon;
    float delay;
    Event<>* placed;
  };
  // Rows are in playing order and match Tags by index. The hanger serves two rows: it leaves after
  // the top and comes back for the bottom, with child 1 as the holder instead of child 0.
  const StepData steps[4] = {
      {_clothStand.get(), false, 0, &_hatParts, _hatPosition.get(), _hatIcon, _hatDelay, &OnHatPlaced},
      {_hanger.get(), true, 0, &_topParts, _topPosition.get(), _topIcon, _topDelay, &OnTopPlaced},
      {_hanger.get(), true, 1, &_bottomParts, _bottomPosition.get(), _bottomIcon, _bottomDelay, &OnBottomPlaced},
      {_shoeRack.get(), false, 0, &_shoesParts, _shoesPosition.get(), _shoesIcon, _shoesDelay, &OnShoesPlaced},
  };
  const StepData& s = steps[step];
  Transform* holder = Holder(s.stand, s.holderChild);
  if (!holder) {
    log::Warning(std::string("DressUpGameManager: the ") + Tags[step] + " stand has no icon holder; the icon hangs on the stand");
    holder = s.stand ? s.stand : transform();
  }
  Transform* area = s.position;
  if (!area) {
    log::Warning(std::string("DressUpGameManager: no drop area for the ") + Tags[step] + "; it lies on the manager");
    area = transform();
  }
  // The callbacks outlive this call and its local table, so they copy the values they need instead
  // of referring to `s`.
  Ref<DressUpGameManager> self(this);
  Ref<Transform> stand(s.stand), holderRef(holder);
  const bool vertical = s.vertical;
  const float delay = s.delay;
  Event<>* placed = s.placed;
  ShowPart(
      Tags[step], *s.parts, area, holder, s.icon,
      [self, stand, holderRef, vertical, delay] {
        // Holders are switched off when their stand has left, so this one is switched on before it
        // slides in.
        if (holderRef) holderRef->gameObject()->SetActive(true);
        if (!self) return;
        self->Slide(stand.get(), vertical, -StandOffset, delay, true, [self] {
          if (self) self->_standReady = true;
        });
      },
      [self, stand, holderRef, vertical, placed, step] {
        if (!self) return;
        // Cleared before the event is raised, so listeners already see the step as closed.
        self->_standReady = false;
        placed->Invoke();
        // Tested again because a listener of the event may have destroyed the manager.
        if (!self) return;
        self->Slide(stand.get(), vertical, StandOffset, 0.0f, false, [self, holderRef, step] {
          // Hidden once the slide out has ended, so the holder stays visible while leaving.
          if (holderRef) holderRef->gameObject()->SetActive(false);
          if (self) self->RunStep(step + 1);
        });
      });
}

// Builds the drop area first, then the icon, then connects the drop, and calls `onStart` last,
// when a drop can already be handled. `onComplete` is kept in the listener and runs after the
// garment is shown.
void DressUpGameManager::ShowPart(const std::string& tag, const std::vector<Ref<GameObject>>& parts,
                                  Transform* containerParent, Transform* draggableParent, std::shared_ptr<Sprite> icon,
                                  std::function<void()> onStart, std::function<void()> onComplete) {
  auto* areaObj = GameObject::Create(tag + " Container", containerParent);
  areaObj->AddComponent<BoxCollider2D>();
  auto* container = areaObj->AddComponent<Container>();
  container->tagToCompare = tag;
  // The garment shows on the character; the icon itself only has to go.
  container->setPositionOnHandle = false;

  auto* iconObj = GameObject::Create(tag + " Draggable", draggableParent);
  auto* picture = iconObj->AddComponent<SpriteRenderer>();
  picture->set_sprite(std::move(icon));
  picture->set_sortingLayerName(GameUtils::Scripts::SortingLayers::Foreground);
  iconObj->AddComponent<BoxCollider2D>();
  auto* draggable = iconObj->AddComponent<Draggable>();
  draggable->tagToCompare = tag;
  draggable->playCorrectFeedbackSound = draggable->playIncorrectFeedbackSound = true;
  draggable->shouldScale = true;
  draggable->draggingScale = 1.15f;
  draggable->scalingDuration = 0.2f;
  _draggable = draggable;
  _container = container;

  Ref<DressUpGameManager> self(this);
  Ref<Container> area(container);
  // A copy, since the listener runs long after the caller's reference may have ended.
  std::vector<Ref<GameObject>> shown = parts;
  container->onHandleInteraction.AddListener(
      this, [self, area, shown, done = std::move(onComplete)](Transform* dropped) {
        if (dropped) dropped->gameObject()->SetActive(false);
        // One drop per step: a second icon of the tag would otherwise finish the step again.
        if (area) area->acceptObjects = false;
        for (const Ref<GameObject>& part : shown)
          if (part) part->SetActive(true);
        // Garment pieces appear even if the manager is gone, but the effect and the next step need
        // it.
        if (!self) return;
        if (ParticleSystem* effect = self->_particleEffect.get()) {
          if (area) effect->transform()->set_position(area->transform()->position());
          effect->Play();
        }
        // Last, because it raises the step's event, whose listeners may change or destroy what the
        // lines above use.
        if (done) done();
      });
  if (onStart) onStart();
}

}  // namespace game::MavoBase::GameTemplates::DressUp
