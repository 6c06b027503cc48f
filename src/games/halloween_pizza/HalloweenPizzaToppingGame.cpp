/*
 * Runs the topping step after the scene has filled _toppingData. Start gives the pieces and spots
 * of a kind the same tag and wires their events. Picking up a piece shows it and hides the objects
 * that do not concern its kind; letting go brings them back. A spot that takes a piece reports to
 * OnPlaced, which locks both and counts, and the last full kind raises OnGameOverEvent.
 */
#include "games/halloween_pizza/HalloweenPizzaToppingGame.h"

#include <string>

#include "common/extensions/BehaviourExtensions.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::Basic::Container;

namespace {

// Switches the renderer and not the object, so a hidden piece keeps its collider and can still be
// pressed.
void ShowPicture(Component* piece, bool shown) {
  if (auto* r = piece->GetComponent<SpriteRenderer>()) r->set_enabled(shown);
}

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const auto& o : objects)
    if (o) o->SetActive(active);
}

}  // namespace

// The tag is the kind's index as text, so pieces of the second kind and their spots both carry
// "1".
void HalloweenPizzaToppingGame::Start() {
  for (size_t g = 0; g < _toppingData.size(); ++g) {
    const std::string key = std::to_string(g);
    for (auto& piece : _toppingData[g].ToppingDraggables)
      if (piece) {
        piece->tagToCompare = key;
        WirePiece(g, piece.get());
      }
    for (auto& spot : _toppingData[g].ToppingContainers)
      if (spot) {
        spot->tagToCompare = key;
        WireSpot(g, spot.get());
      }
  }
}

void HalloweenPizzaToppingGame::WirePiece(size_t kind, Draggable* piece) {
  piece->isDraggable = true;
  ShowPicture(piece, false);
  Ref<Draggable> self(piece);
  piece->onPointerDownEvent.AddListener(this, [this, kind, self] {
    if (self) ShowPicture(self.get(), true);
    SetAllActive(_toppingData[kind].UnlikeContainers, false);
  });
  piece->onPointerUpEvent.AddListener(this, [this, kind] { SetAllActive(_toppingData[kind].UnlikeContainers, true); });
  // The spot stores the piece beneath itself, so the spot is found by walking up from the piece's
  // parent. Once on the list, it is switched off, with the piece in it, whenever another piece of
  // this kind is held.
  piece->onCorrectHandledEvent.AddListener(this, [this, kind, self] {
    if (!self) return;
    if (auto* spot = self->transform()->parent() ? self->transform()->parent()->GetComponentInParent<Container>() : nullptr)
      _toppingData[kind].UnlikeContainers.emplace_back(spot->gameObject());
  });
  // A refused piece is not draggable until it is back, well after its picture has gone.
  piece->onIncorrectHandledEvent.AddListener(this, [this, self] {
    Library::Extensions::BehaviourExtensions::Invoke(
        this,
        [self] {
          if (self) ShowPicture(self.get(), false);
        },
        0.5f);
  });
}

// A taken piece lands at once on the spot's centre, at scale 1 and unrotated, whatever the drag
// did to it. storageParent must stay the spot itself, since the correct-drop listener in WirePiece
// looks for the Container above the piece.
void HalloweenPizzaToppingGame::WireSpot(size_t kind, Container* spot) {
  spot->acceptObjects = true;
  spot->setSortingLayer = true;
  spot->sortingLayer = "Default";
  spot->storageParent = spot->transform();
  spot->setPositionOnHandle = true;
  spot->useFixedPositions = true;
  spot->fixedPositions = {Vector3(0.0f)};
  spot->animate = false;
  spot->setScaleOnHandle = true;
  spot->childLocalScale = 1.0f;
  spot->setRotationOnHandle = true;
  spot->childLocalRotation = Vector3(0.0f);
  Ref<Container> self(spot);
  spot->onHandleInteraction.AddListener(this, [this, kind, self](Transform* piece) {
    if (self) OnPlaced(kind, self.get(), piece);
  });
}

void HalloweenPizzaToppingGame::OnPlaced(size_t kind, Container* spot, Transform* piece) {
  if (auto* drag = piece ? piece->GetComponent<Draggable>() : nullptr) {
    drag->isDraggable = false;
    drag->SetColliderActive(false);
  }
  // Closing the spot before counting means it counts once, so with three spots the third piece
  // brings Counter to 3 and completes the kind.
  spot->acceptObjects = false;
  spot->SetColliderActive(false);
  ToppingData& data = _toppingData[kind];
  data.Counter += 1;
  if (Complete(data)) {
    if (data.ToppingButton) data.ToppingButton->SetActive(false);
    CheckGameOver();
  }
}

// A kind without spots counts as complete (0 >= 0), and with no kinds at all the event is raised
// straight away.
void HalloweenPizzaToppingGame::CheckGameOver() {
  for (const ToppingData& kind : _toppingData)
    if (!Complete(kind)) return;
  OnGameOverEvent.Invoke();
}

}  // namespace game
