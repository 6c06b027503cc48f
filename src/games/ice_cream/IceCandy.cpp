/*
 * Carries the child's three fruit picks through the ice candy steps. StepsHandler writes the
 * picked names and juice colours into the shared IcecreamCandyManager, and later calls read them
 * back to show animations, tint sprites and bring out the fruits. TweenAnimation gives each picked
 * fruit a tag, "0" to "2", and SetFruitSprite puts the same tag on a container, which is how the
 * two are matched. The names must therefore be stored before the animation, tween and replace
 * calls are made.
 */
#include "games/ice_cream/IceCandy.h"

#include "minigame/touch/basic/Container.h"
#include "minigame/touch/Draggable.h"
#include "engine/tween/tween_animation.h"

namespace game {

using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::Basic::Container;

namespace {
// Callers must expect null: a scene without the manager logs a warning and the step does nothing
// with it.
IcecreamCandyManager* Manager() {
  IcecreamCandyManager* m = IcecreamCandyManager::Instance.get();
  if (!m) engine::log::Warning("Ice candy: no IcecreamCandyManager in the scene");
  return m;
}
}  // namespace

// Stores the given name as the first pick; despite its name it returns nothing. The next two do
// the same for the other picks.
void StepsHandler::GetFirstFruitName(const std::string& name) {
  if (auto* m = Manager()) m->_firstFruit = name;
}
void StepsHandler::GetSecondFruitName(const std::string& name) {
  if (auto* m = Manager()) m->_secondFruit = name;
}
void StepsHandler::GetLastFruitName(const std::string& name) {
  if (auto* m = Manager()) m->_lastFruit = name;
}

// Each object is switched off first and then on if its package matches, so one already showing
// goes off and on again. An object listed in several packages keeps the state the last of them
// gives it.
void StepsHandler::ShowAnimationsOf(const std::string& fruit) {
  for (auto& p : fruitsPackage)
    for (auto& o : p.SelectedFruitAnimation) {
      if (!o) continue;
      o->SetActive(false);
      if (p.FruitsName == fruit) o->SetActive(true);
    }
}

void StepsHandler::ActivateFirstFruitAnimation() {
  if (auto* m = Manager()) ShowAnimationsOf(m->_firstFruit);
}
void StepsHandler::ActivateSecondFruitAnimation() {
  if (auto* m = Manager()) ShowAnimationsOf(m->_secondFruit);
}
void StepsHandler::ActivateThirdFruitAnimation() {
  if (auto* m = Manager()) ShowAnimationsOf(m->_lastFruit);
}

// _index is the next free colour slot and moves on with each matching entry: if it stands at 0,
// one fruit fills Colors[0] and the next Colors[1]. It advances even when there is no such slot,
// and color is set either way.
void StepsHandler::ActivateAnimationObjects(const std::string& fruit) {
  ShowAnimationsOf(fruit);
  IcecreamCandyManager* m = Manager();
  for (auto& j : FruitJuiceColors) {
    if (j.Tag != fruit) continue;
    color = j.FruitColor;
    if (m && _index >= 0 && _index < static_cast<int>(m->Colors.size())) m->Colors[static_cast<size_t>(_index)] = color;
    else if (m) engine::log::Warning("Ice candy: no colour slot " + std::to_string(_index) + " for the juice of " + fruit);
    ++_index;
  }
}

// Uses the colour left by the last ActivateAnimationObjects call that found a match, so that call
// has to come first.
void StepsHandler::ChangeJuiceColor(const std::string& fruit) {
  for (auto& c : ChangeJuiceSpriteColor)
    if (c.Tag == fruit)
      for (auto& r : c.FruitColor)
        if (r) r->set_color(color);
}

// Pairs stored colours and sprite groups by position and stops at the shorter list; tags play no
// part here.
void StepsHandler::GetColor() {
  IcecreamCandyManager* m = Manager();
  if (!m) return;
  for (size_t i = 0; i < m->Colors.size() && i < ChangeJuiceSpriteColor.size(); ++i)
    for (auto& r : ChangeJuiceSpriteColor[i].FruitColor)
      if (r) r->set_color(m->Colors[i]);
}

// Goes through the packages, not the picks, so pictures are handed out in package order. With
// packages A, B and picks B, A, fruit A comes first yet carries tag "1". A fruit picked twice gets
// the lower tag, because the search stops at its first match.
void StepsHandler::TweenAnimation() {
  IcecreamCandyManager* m = Manager();
  if (!m) return;
  const std::string* picks[3] = {&m->_firstFruit, &m->_secondFruit, &m->_lastFruit};
  for (auto& p : fruitsPackage) {
    for (int k = 0; k < 3; ++k) {
      if (p.FruitsName != *picks[k]) continue;
      const std::string tag = std::to_string(k);
      if (GameObject* fruit = p.Fruit.get()) {
        fruit->SetActive(true);
        engine::TweenAnimation::PlayById(fruit, tag);
        if (auto* d = fruit->GetComponent<Draggable>()) d->tagToCompare = tag;
      }
      if (auto* s = SetFruitSprite::Instance.get()) s->SetImage(p.FruitsName, tag);
      break;
    }
  }
}

// The pointer leads into fruitsPackage and holds only until that list changes; for a repeated name
// the first entry wins.
FruitsPackage* StepsHandler::Package(const std::string& name) {
  for (auto& p : fruitsPackage)
    if (p.FruitsName == name) return &p;
  return nullptr;
}

// The new fruit takes over the first pick's local position, so both need the same parent to appear
// in the same place. If NewFruit matches no package the first pick is hidden all the same; if it
// names the first pick itself, that fruit is shown again where it was.
void StepsHandler::ReplaceFruit() {
  IcecreamCandyManager* m = Manager();
  FruitsPackage* first = m ? Package(m->_firstFruit) : nullptr;
  FruitsPackage* next = Package(NewFruit);
  if (!first || !first->Fruit) return;
  first->Fruit->SetActive(false);
  if (next && next->Fruit) {
    next->Fruit->transform()->set_localPosition(first->Fruit->transform()->localPosition());
    next->Fruit->SetActive(true);
  }
}

void StepsHandler::DeactivateSelectedObject() {
  ReplaceFruit();
  IcecreamCandyManager* m = Manager();
  if (FruitsPackage* second = m ? Package(m->_secondFruit) : nullptr)
    if (second->Fruit) second->Fruit->SetActive(false);
}

void SetFruitSprite::SetImage(const std::string& fruitTag, const std::string& tag) {
  if (FruitImages.empty() || SpritesObject.empty()) {
    engine::log::Error("FruitImages or SpritesObject is NULL");
    return;
  }
  if (_objectIndex >= static_cast<int>(SpritesObject.size())) {
    engine::log::Error("SpritesObject index out of range");
    return;
  }
  for (auto& f : FruitImages) {
    if (f.Tag != fruitTag) continue;
    // Checked again inside the loop because each matching entry uses up a slot, so a repeated tag
    // could run past the end.
    if (_objectIndex >= static_cast<int>(SpritesObject.size())) {
      engine::log::Error("SpritesObject index out of range");
      return;
    }
    if (GameObject* target = SpritesObject[static_cast<size_t>(_objectIndex)].get()) {
      if (auto* r = target->GetComponent<SpriteRenderer>()) r->set_sprite(f.FruitImage);
      if (auto* c = target->GetComponent<Container>()) c->tagToCompare = tag;
    }
    // Moves on even when the slot held no object, so later pictures keep their positions.
    ++_objectIndex;
  }
}

// Counts _objectIndex back down from where SetImage left it: after three pictures, successive
// calls show the containers tagged "2", "1" and "0", and a fourth changes nothing. Hiding them all
// first leaves just the matching one on show.
void SetFruitSprite::ActivateNewSpriteObject() {
  if (_objectIndex == 0) return;
  --_objectIndex;
  const std::string tag = std::to_string(_objectIndex);
  for (auto& o : SpritesObject)
    if (o) o->SetActive(false);
  for (auto& o : SpritesObject) {
    auto* c = o ? o->GetComponent<Container>() : nullptr;
    if (c && c->tagToCompare == tag) o->SetActive(true);
  }
}

}  // namespace game
