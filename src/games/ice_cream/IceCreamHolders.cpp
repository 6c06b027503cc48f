/*
 * Shows on scene objects what was picked in earlier steps. The picks are static indices, so a
 * holder in one step reads what was written through another, while the object, sprite and colour
 * lists belong to each instance. Most operations pair one list with one pick and pass both to the
 * IceCreamPicks helpers; the sandwich part also keeps three colours between steps, and the roll
 * manager moves a finished object through the sequence's pool. Nothing here reacts to a changed
 * pick, so the index has to be written before the operation that shows it runs.
 */
#include "games/ice_cream/IceCreamHolders.h"

#include <string>

#include "games/ice_cream/IceCreamPicks.h"
#include "minigame/touch/Draggable.h"
#include "engine/tween/tween.h"

namespace game {

using namespace IceCreamPicks;

namespace {
// The sign is tested before the cast, because -1 as a size_t would be a huge number. A size of 3
// accepts 0, 1 and 2.
bool Inside(size_t size, int index) { return index >= 0 && static_cast<size_t>(index) < size; }

// The renderer's colour takes the red, green and blue of `c` and keeps its alpha.
void TintKeepingAlpha(SpriteRenderer* r, const Color& c) {
  // FinalCreamColor passes on its component lookup untested, so an object without a renderer ends
  // here.
  if (!r) return;
  Color now = r->color();
  r->set_color(Color(c.r, c.g, c.b, now.a));
}
}  // namespace

void IceCreamRollManager::Awake() {
  // Found once and kept for SaveIcingObject and LoadIcing. If it is null, the pool helpers return
  // without doing anything.
  gameSequenceHandler = GetComponentInParent<MavoBase::Core::Scripts::GameSequenceHandler>(true);
}

void IceCreamRollManager::SetActiveObject() { SelectChildrenBySibling(fruitCutPieceParent, iceCreamRollIndex); }

void IceCreamRollManager::GetActiveBowlObject() {
  // Bowls are matched by their place under their own parent, not by their place in these lists.
  // The back and front of bowl 1 must therefore both be child 1.
  SelectBySibling(bowlBGSprite, iceCreamRollBowlIndex);
  SelectBySibling(bowlFGSprite, iceCreamRollBowlIndex);
}

void IceCreamRollManager::SetActiveCreamObject() { SelectChildrenBySibling(creamSprite, iceCreamRollCreamIndex); }

void IceCreamRollManager::SetActiveSprinkles(float duration) {
  SelectChildrenBySibling(sprinkleSprite, iceCreamRollSprinkleIndex);
  for (auto& parent : sprinkleSprite) {
    if (!parent) continue;
    // The pass covers the hidden variants as well as the chosen one, so every piece with a
    // renderer restarts its fade.
    for (int v = 0; v < parent->childCount(); ++v) {
      Transform* variant = parent->GetChild(v);
      for (int p = 0; p < variant->childCount(); ++p) {
        auto* piece = variant->GetChild(p)->GetComponent<SpriteRenderer>();
        if (!piece) continue;
        Color c = piece->color();
        // The piece is made transparent first; one already at alpha 1 would otherwise have nothing
        // to fade.
        piece->set_color(Color(c.r, c.g, c.b, 0));
        engine::tween::ToAlpha(
            piece, [piece] { return piece->color(); }, [piece](Color k) { piece->set_color(k); }, 1.0f, duration);
      }
    }
  }
}

void IceCreamRollManager::SetActiveSprinkleBottles() { SelectBySibling(sprinkleBottle, iceCreamRollSprinkleIndex); }

// In the step that saves, TargetObject is the built object itself.
void IceCreamRollManager::SaveIcingObject() { SaveToPool(gameSequenceHandler.get(), kPoolKey, TargetObject.get()); }

// In the step that loads, TargetObject is the place the stored object is put under, at local zero.
void IceCreamRollManager::LoadIcing() {
  LoadFromPool(gameSequenceHandler.get(), kPoolKey, TargetObject ? TargetObject->transform() : nullptr);
}

void IceCreamCupManager::ChangeIceCremCup() {
  SelectBySibling(icecreamBackShape, icecreamCupIndex);
  SelectBySibling(icecreamFrontShape, icecreamCupIndex);
}

void IceCreamCupManager::SetIceCreamCupColor() { TweenColours(setSpriteToObjects, creamColor, icecreamColorIndex, setduration); }
void IceCreamCupManager::SetObjectTrue() { ActivateByIndex(_objects, icecreamColorIndex); }
void IceCreamCupManager::SetactiveFilledObjects() { ActivateByIndex(_activeFilledObjects, icecreamColorIndex); }

// This form works on the instance's own list, the overload on the children of a parent handed in.
// Both use the same pick, so the children must stand in the same order as the list.
void ScoopeManager::EnableScoop1() { ActivateByIndex(scoop1, scoopColor1); }
void ScoopeManager::EnableScoop1(GameObject* parent) { ActivateChild(parent, scoopColor1); }
void ScoopeManager::EnableScoop2() { ActivateByIndex(scoop2, scoopColor2); }
void ScoopeManager::EnableScoop2(GameObject* parent) { ActivateChild(parent, scoopColor2); }

void SerumManager::EnableSerum() { ActivateByIndex(serum, serumColor); }
void SerumManager::EnableSerum(GameObject* parent) { ActivateChild(parent, serumColor); }
void SerumManager::EnableTopings() { ActivateByIndex(topings, topingsColor); }
void SerumManager::EnableTopings(GameObject* parent) { ActivateChild(parent, topingsColor); }

// One index drives both lists, so front and back of a waffle need the same position in each.
void WaffleColorManager::EnableWaffle() {
  ActivateByIndex(wafflesFront, WaffleColor);
  ActivateByIndex(wafflesBack, WaffleColor);
}

void WaffleColorManager::EnableWaffle(GameObject* parent) {
  if (!parent) return;
  Transform* t = parent->transform();
  // With WaffleColor 2 this activates child 2 of the first grandchild on side 0, then the same on
  // side 1. A parent with one child gets only that side, and children from 2 on are ignored.
  // Nothing is switched off here.
  for (int side = 0; side < 2 && side < t->childCount(); ++side) {
    Transform* layer = t->GetChild(side);
    if (layer->childCount() > 0) ActivateChild(layer->GetChild(0)->gameObject(), WaffleColor);
  }
}

void FinalDecorationManager::Enablesparkles(GameObject* parent) { ActivateChild(parent, sparkleColor); }
void FinalDecorationManager::EnableTopings(GameObject* parent) { ActivateChild(parent, topingColor); }
void FinalDecorationManager::SetColor() { FinalCreamColor(cream.get()); }

void FinalDecorationManager::FinalCreamColor(GameObject* obj) {
  // A colorNo outside bottleColor gives null, and the cream then keeps the colour it has.
  const Color* c = ColourAt(bottleColor, colorNo);
  if (obj && c) TintKeepingAlpha(obj->GetComponent<SpriteRenderer>(), *c);
}

void SetObjectHandler::SetObjectTrue() { ActivateByIndex(_objects, itemNo); }
void SetObjectHandler::SetTarObjectTrue(GameObject* parent) { ActivateChild(parent, itemNo); }

// The colour comes from SetObjectHandler's pick, so that one must be set first; this class has no
// index of its own.
void CreamColorHandler::SetCreamColor() { TweenColours(_objects, creamColor, SetObjectHandler::itemNo, kDuration); }

// The head and its colour layer share one shape index, but only the colour layer is tinted. If
// itemNo has no colour, the shape still changes and the tint is left alone.
void IcecreamShapeHandler::ChangeUpperSHell() {
  ShowSprites(headShape, icecreamShape, icecreamShapeHolder);
  ShowSprites(headShapecolor, icecreamShapeColor, icecreamShapeHolder, ColourAt(creamColor, SetObjectHandler::itemNo));
}

// Uses n directly and doesn't store it, so StickerShapeHandler::icecreamHandel has to be written
// separately.
void IcecreamShapeHandler::ChangeIceCreamHandel(int n) { ShowSprites(handelSprite, icecreamHandel, n); }

void StickerShapeHandler::SetIcecreamSticker(int n) { ShowSprites(icecreamSticker, icecreamStickersSprites, n); }
void StickerShapeHandler::SetIcecreamHandel() { ShowSprites(iceHandel, icecreamHandelSprites, icecreamHandel); }

void StickerShapeHandler::SetUpperLowerColor() {
  const Color* tint = ColourAt(creamColor, SetObjectHandler::itemNo);
  ShowSprites(icecreamUpperPart, icecreamUpperPartArray, IcecreamShapeHandler::icecreamShapeHolder, tint);
  ShowSprites(icecreamLowerPart, icecreamLowerPartArray, IcecreamShapeHandler::icecreamShapeHolder, tint);
}

// Three picks meet here: the cover for both stickers, the shape for the ice cream, and itemNo for
// its tint and the box parts. The colour list and the three box lists must therefore share one
// order.
void IcecreamPacketHandler::SetUpperCover() {
  ShowSprites(upperCoverSticker, CoverSticker, icecreamCover);
  ShowSprites(upperCoverBackSticker, BackCoverSticker, icecreamCover);
  ShowSprites(icecreamShape, icecreamShapeSprites, IcecreamShapeHandler::icecreamShapeHolder,
             ColourAt(creamColor, SetObjectHandler::itemNo));
  ShowSprites(BoxUppers, allBoxUpper, SetObjectHandler::itemNo);
  ShowSprites(BoxLowers, allBoxLowers, SetObjectHandler::itemNo);
  ShowSprites(BoxTops, allBoxTops, SetObjectHandler::itemNo);
}

namespace IcecreamSandwich {

void IcecreamSandwichManager::checkObject() {
  // Both lists are checked before anything is touched, so a mould with a mask but no cover changes
  // nothing.
  if (!Inside(MaskSprites.size(), SelectedMould) || !Inside(CoverImagesprites.size(), SelectedMould)) return;
  for (auto& s : Sandwich) {
    // Sandwiches already showing are skipped and keep the mould they were given; only those still
    // hidden take the current one.
    if (!s || s->activeInHierarchy()) continue;
    if (auto* mask = s->GetComponentInChildren<engine::SpriteMask>(true))
      mask->set_sprite(MaskSprites[static_cast<size_t>(SelectedMould)]);
    if (s->transform()->childCount() > 0)
      if (auto* cover = s->transform()->GetChild(0)->gameObject()->GetComponentInChildren<SpriteRenderer>(true))
        cover->set_sprite(CoverImagesprites[static_cast<size_t>(SelectedMould)]);
  }
}

void IcecreamSandwichManager::SetBiscuit() {
  if (!Inside(BiscuitsSprites.size(), SelectedMould)) return;
  for (auto& b : Biscuits) {
    // As in checkObject, a biscuit on show keeps its sprite when SelectedMould changes later.
    if (!b || b->activeInHierarchy()) continue;
    if (auto* r = b->GetComponent<SpriteRenderer>()) r->set_sprite(BiscuitsSprites[static_cast<size_t>(SelectedMould)]);
  }
}

void IcecreamSandwichManager::DeactivateAlObjects() {
  for (auto& b : Biscuits)
    if (b) b->SetActive(false);
}

// The biscuit from an earlier call is switched off before the new one is activated, so the two
// don't show together.
void IcecreamSandwichManager::ActivateOnly(int index) {
  DeactivateAlObjects();
  ActivateByIndex(Biscuits, index);
}

void IcecreamSandwichManager::ActiveFirstSandwichObject() { ActivateOnly(FirstSandwich); }
void IcecreamSandwichManager::ActiveSecondSandwichObject() { ActivateOnly(SecondSandwich); }
void IcecreamSandwichManager::ActiveThirdSandwichObject() { ActivateOnly(ThirdSandwich); }

// Replaces the whole colour, alpha included, unlike FinalCreamColor.
void IcecreamSandwichManager::ChangeColor(int color) {
  const Color* c = ColourAt(colors, color);
  if (!c) return;
  for (auto& r : DipObjects)
    if (r) r->set_color(*c);
}

// Reads the colour back from the first dip object, which stands for the others because ChangeColor
// paints them alike. It must run after ChangeColor and before the next one. SavedColors is static,
// so GetSavedColor can read it from another instance.
void IcecreamSandwichManager::SaveColor(int slot) {
  if (!Inside(SavedColors.size(), slot) || DipObjects.empty() || !DipObjects[0]) return;
  SavedColors[static_cast<size_t>(slot)] = DipObjects[0]->color();
}

// Works in two passes: the first places the picked biscuits by slot, the second walks all biscuits
// and colours those that were picked. With the starting picks 2, 1 and 3, biscuit 2 goes to
// position 0 with tag "1", biscuit 1 to position 1 with tag "2", and biscuit 3 to position 2 with
// tag "3".
void IcecreamSandwichManager::GetSavedColor() {
  const int picked[3] = {FirstSandwich, SecondSandwich, ThirdSandwich};
  Transform* positions = UpperObjectPositions ? UpperObjectPositions->transform() : nullptr;
  for (int slot = 0; slot < 3; ++slot) {
    GameObject* b = RecipeChoices::At(Biscuits, picked[slot]);
    if (!b) continue;
    b->SetActive(true);
    if (positions && slot < positions->childCount()) b->transform()->SetParent(positions->GetChild(slot), true);
    // Must follow SetParent, since local zero is measured from the new parent.
    b->transform()->set_localPosition({0, 0, 0});
    if (auto* d = b->GetComponent<MavoBase::GameUtils::Scripts::Draggable>()) d->tagToCompare = std::to_string(slot + 1);
  }
  // Turns a biscuit's index back into its slot, which selects the saved colour; biscuits not
  // picked are left as they are.
  for (size_t i = 0; i < Biscuits.size(); ++i) {
    GameObject* b = Biscuits[i].get();
    if (!b) continue;
    int slot = 0;
    if (static_cast<int>(i) == FirstSandwich) slot = 0;
    else if (static_cast<int>(i) == SecondSandwich) slot = 1;
    else if (static_cast<int>(i) == ThirdSandwich) slot = 2;
    else continue;
    Transform* t = b->transform();
    for (int c = 0; c < t->childCount(); ++c) {
      Transform* child = t->GetChild(c);
      auto* r = child->GetComponent<SpriteRenderer>();
      if (!r) continue;
      bool dipped = false;
      // Only children whose renderer is listed in DipObjects are coloured, so other parts of the
      // biscuit keep their look.
      for (auto& d : DipObjects) dipped = dipped || d.get() == r;
      if (!dipped) continue;
      r->set_color(SavedColors[static_cast<size_t>(slot)]);
      // The first child of a dipped part takes the colour too, without being listed itself.
      if (child->childCount() > 0)
        if (auto* inner = child->GetChild(0)->GetComponent<SpriteRenderer>()) inner->set_color(SavedColors[static_cast<size_t>(slot)]);
    }
  }
}

}  // namespace IcecreamSandwich

namespace SushiGame {
void SushiGameManager::EnableFish() { ActivateByIndex(_fishObjects, FishIndex); }
void SushiGameManager::EnablePlate() { ActivateByIndex(_plateObjects, PlateIndex); }
void SushiGameManager::EnableRelish() { ActivateByIndex(_relishObjects, RelishIndex); }
}  // namespace SushiGame

namespace SushiGameTwo {
// Copies the index, so a slice keeps its relish when TempIndex moves on. TempIndex belongs to the
// instance, while the slice picks are static and reach later steps.
void SushiGameTwoManager::SetRelish(int slice) {
  switch (slice) {
    case 1: SliceOneRelishIndex = TempIndex; break;
    case 2: SliceTwoRelishIndex = TempIndex; break;
    case 3: SliceThreeRelishIndex = TempIndex; break;
    case 4: SliceFourRelishIndex = TempIndex; break;
    default: engine::log::Warning("INVALID INDEX"); break;
  }
}
void SushiGameTwoManager::EnableSliceOneRelish() { ActivateByIndex(_sliceOneRelishes, SliceOneRelishIndex); }
void SushiGameTwoManager::EnableSliceTwoRelish() { ActivateByIndex(_sliceTwoRelishes, SliceTwoRelishIndex); }
void SushiGameTwoManager::EnableSliceThreeRelish() { ActivateByIndex(_sliceThreeRelishes, SliceThreeRelishIndex); }
void SushiGameTwoManager::EnableSliceFourRelish() { ActivateByIndex(_sliceFourRelishes, SliceFourRelishIndex); }
void SushiGameTwoManager::ResetButtonCounter() {
  if (_buttonCounter) _buttonCounter->currValue = 0;
}
}  // namespace SushiGameTwo

// Back and front of a trolley share a position in their lists, and the pair that doesn't match the
// pick is switched off.
void SupermarketToKitchenGameManager::EnableTrolley() {
  for (size_t i = 0; i < _trolleyBackObject.size(); ++i) {
    bool on = static_cast<int>(i) == _trolleyIndex;
    if (_trolleyBackObject[i]) _trolleyBackObject[i]->SetActive(on);
    if (i < _trolleyFrontObject.size() && _trolleyFrontObject[i]) _trolleyFrontObject[i]->SetActive(on);
  }
}

// Each call adds a flag and clears none, so picks add up: values 1 and 3 leave false, true, false,
// true.
void SupermarketToKitchenGameManager::EnableSpecificSprinkler(int value) {
  if (Inside(boolArray.size(), value)) boolArray[static_cast<size_t>(value)] = true;
  else engine::log::Warning("SupermarketToKitchenGameManager: no sprinkler " + std::to_string(value));
}

// Writes both states, so a sprinkler whose flag is false is hidden even if it was showing.
void SupermarketToKitchenGameManager::EnableDecorations() {
  for (size_t i = 0; i < boolArray.size(); ++i) {
    if (i < _sprinkler.size() && _sprinkler[i]) _sprinkler[i]->SetActive(boolArray[i]);
    if (i < _sprinkler2.size() && _sprinkler2[i]) _sprinkler2[i]->SetActive(boolArray[i]);
  }
}

}  // namespace game
