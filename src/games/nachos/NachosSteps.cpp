/*
 * Describes each nachos step as a list of stages that is handed over in Awake(): waits, a traced
 * cut, a choice, drags onto the plate, and actions that change the picture between them. The
 * actions work through the step's manager to show plates and toppings. The chosen plate is written
 * to the manager's static index, which the later steps read when they enable their own plate.
 */
#include "games/nachos/NachosSteps.h"

#include "minigame/recipe/MoreStages.h"
#include "minigame/touch/Draggable.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::Nachos {

using namespace engine;
using namespace RecipeKit;

namespace {
// A used bowl, emptied, goes back up out of the way.
void PutAway(Transform* bowl) {
  // Dragging stops first, so the child cannot catch the bowl while it leaves. Children with a
  // sprite, the contents, are hidden, while the bowl itself waits half a second and then moves 8
  // units up from where it stands.
  if (!bowl) return;
  if (auto* d = bowl->GetComponent<MavoBase::GameUtils::Scripts::Draggable>()) d->isDraggable = false;
  for (int i = 0; i < bowl->childCount(); ++i)
    if (Transform* c = bowl->GetChild(i); c->GetComponent<SpriteRenderer>()) c->gameObject()->SetActive(false);
  tween::LocalMove(bowl, bowl->localPosition() + Vector3(0, 8, 0), 0.6f).SetEase(Ease::InBack).SetDelay(0.5f);
}
}  // namespace

void TortillaStep::Awake() {
  NachosGameManager* h = _holder.get();
  WakeStages({
      Wait(*this, 0.6f),
      Trace(_cut.get()),
      Do([this, h] {
        // The whole tortilla gives way to the four pieces in one action, so the two are not seen
        // together.
        if (_tortilla) _tortilla->SetActive(false);
        PlaySound("Chop");
        for (auto* list : {&_leftPieces, &_rightPieces})
          for (const auto& piece : *list) {
            if (!piece) continue;
            // A piece is switched on before it is pushed, as it was built inactive. Without a
            // manager the pieces still appear but get no impulse.
            piece->gameObject()->SetActive(true);
            if (!h) continue;
            if (list == &_leftPieces)
              h->AddForceLeft(piece.get());
            else
              h->AddForceRight(piece.get());
          }
      }),
      Wait(*this, 1.8f),
  });
}

void PlateStep::Awake() {
  NachosGameManager* h = _holder.get();
  WakeStages({
      Choose(*this, _plateButtons,
             [h](int plate) {
               // Stored in the static, not in this step's manager, so that the toppings and
               // serving steps show the same plate.
               NachosGameManager::PlateSelected = plate;
               if (h) h->EnablePlate();
             }),
      Wait(*this, 0.5f),
      Drag(_chipsBowl.get(), "Plate"),
      Do([this] {
        if (_chipsOnPlate) {
          _chipsOnPlate->SetActive(true);
          // From() turns the tween round: the chips start at scale 0 and grow to the size they
          // were built with.
          tween::Scale(_chipsOnPlate->transform(), 0.0f, 0.4f).From().SetEase(Ease::OutBack);
        }
        PutAway(_chipsBowl.get());
        PlaySound("Pop");
      }),
      Wait(*this, 1.2f),
  });
}

void ToppingsStep::Awake() {
  NachosGameManager* h = _holder.get();
  std::vector<Stage> stages{Do([h] {
    if (h) h->EnablePlate();
  })};
  // Matched to _bowls by index, so the first bowl spreads olives and the last parsley.
  void (NachosGameManager::*const spreads[])() = {&NachosGameManager::EnableAllOlives, &NachosGameManager::EnableAllOnions,
                                                  &NachosGameManager::EnableAllChillies, &NachosGameManager::EnableAllParsley};
  for (size_t i = 0; i < _bowls.size() && i < 4; ++i) {
    // Each pass copies its bowl and its function into the stage, since the stages run long after
    // this loop has ended. The bowls are queued one after another, olives first.
    Ref<Transform> bowl = _bowls[i];
    auto spread = spreads[i];
    stages.push_back(Drag(bowl.get(), "Plate"));
    stages.push_back(Do([this, h, bowl, spread] {
      if (h) (h->*spread)();
      PutAway(bowl.get());
      PlaySound("Sprinkle");
    }));
  }
  stages.push_back(Do([this, h] {
    if (h) h->SkipToEnd();
    PlaySound("Ding");
  }));
  // Leaves time for the spots' shrinking, which takes 0.4 seconds, before the stages end.
  stages.push_back(Wait(*this, 1.4f));
  WakeStages(std::move(stages));
}

void ServedStep::Awake() {
  NachosGameManager* h = _holder.get();
  WakeStages({
      Do([this, h] {
        if (h) {
          // This step's plates and toppings are new objects that start hidden, so both the plate
          // and every topping have to be shown again.
          h->EnablePlate();
          h->EnableAllShadows();
        }
        PlaySound("Ding");
      }),
      PopIn(_stars, 0.6f),
      Wait(*this, 3.0f),
  });
}

}  // namespace game::Nachos
