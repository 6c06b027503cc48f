/*
 * Draws a truck and three ice creams at random, shows them, and follows the painting of the truck
 * until its regions are done. The draws live in static indexes, so a draw has to come before the
 * methods that show sprites, place the container or tag the buttons, and those check the index
 * against their lists. The colouring manager hangs a counter and a press handler on each paint
 * region once the painter has loaded, and raises ColoringGameOver from the counts. It reaches the
 * truck manager through the static Instance to move the colour highlighter.
 */
#include "games/ice_cream/truck/IcecreamTruckManager.h"

#include <string>

#include "games/ice_cream/IceCreamPicks.h"
#include "minigame/touch/Draggable.h"
#include "engine/input/event_system.h"
#include "engine/ui/rect_transform.h"

namespace game::IcecreamTruck {

using namespace engine;
using MavoBase::GameTemplates::Coloring::ColoringMultipleSprites;

void IcecreamTruckManager::Awake() {
  Instance = this;
  gameSequenceHandler = GetComponentInParent<MavoBase::Core::Scripts::GameSequenceHandler>(true);
}

void IcecreamTruckManager::SelectRandomTruck() {
  // With no designs the index is 0, which GetSelectedTruckIndex then turns down, since 0 is not
  // below a size of 0.
  SelectedTruckIndex = TrucksSprites.empty() ? 0 : Random::Range(0, static_cast<int>(TrucksSprites.size()));
  log::Debug("Selected truck: " + std::to_string(SelectedTruckIndex));
}

void IcecreamTruckManager::GetSelectedTruckIndex() {
  if (SelectedTruckIndex < 0 || SelectedTruckIndex >= static_cast<int>(TrucksSprites.size()) || !TruckWhiteImage) return;
  const IcecreamTruck& design = TrucksSprites[static_cast<size_t>(SelectedTruckIndex)];
  TruckWhiteImage->set_sprite(design.WhiteImage);
  if (TruckWhiteImage->transform()->childCount() > 0)
    if (auto* outline = TruckWhiteImage->transform()->GetChild(0)->GetComponent<SpriteRenderer>())
      outline->set_sprite(design.BlackOutline);
  if (auto* painter = TruckWhiteImage->GetComponent<ColoringMultipleSprites>())
    if (design.BlackOutline) painter->BorderTexture = design.BlackOutline->texture();
}

void IcecreamTruckManager::IntializeContainerPosition(GameObject* obj) {
  // One offset per truck index: index 2 puts the object at (-0.4, -0.7, 0) within its parent, and
  // index 3 or more leaves it where it is.
  Containers = {Vector3(0, -0.85f, 0), Vector3(0, 0, 0), Vector3(-0.4f, -0.7f, 0)};
  if (obj && SelectedTruckIndex >= 0 && SelectedTruckIndex < static_cast<int>(Containers.size()))
    obj->transform()->set_localPosition(Containers[static_cast<size_t>(SelectedTruckIndex)]);
}

void IcecreamTruckManager::SelectRandomNumber() {
  const int n = static_cast<int>(IcecreamSprites.size());
  // Three different draws need three sprites; fewer would never end.
  if (n < 3) {
    log::Warning("IcecreamTruckManager: " + std::to_string(n) + " ice-cream sprites, three are needed");
    _firstIcecream = _secondIcecream = _thirdIcecream = 0;
    return;
  }
  _firstIcecream = Random::Range(0, n);
  // Draws repeat until they differ. With n = 3 and a first draw of 2, the second settles on 0 or 1
  // and the third on the one left.
  do _secondIcecream = Random::Range(0, n);
  while (_secondIcecream == _firstIcecream);
  do _thirdIcecream = Random::Range(0, n);
  while (_thirdIcecream == _firstIcecream || _thirdIcecream == _secondIcecream);
}

void IcecreamTruckManager::AssignSprites() {
  const int picks[3] = {_firstIcecream, _secondIcecream, _thirdIcecream};
  // Slot i shows pick i. An empty slot or a pick outside the list is skipped, so the old sprite
  // stays.
  for (size_t i = 0; i < 3 && i < AssignedIcecreamSpriteObject.size(); ++i) {
    const int k = picks[i];
    if (AssignedIcecreamSpriteObject[i] && k >= 0 && k < static_cast<int>(IcecreamSprites.size()))
      AssignedIcecreamSpriteObject[i]->set_sprite(IcecreamSprites[static_cast<size_t>(k)]);
  }
}

void IcecreamTruckManager::AddTagToSprite() {
  auto sprite = [this](int k) -> const Sprite* {
    return k >= 0 && k < static_cast<int>(IcecreamSprites.size()) ? IcecreamSprites[static_cast<size_t>(k)].get() : nullptr;
  };
  const Sprite* first = sprite(_firstIcecream);
  const Sprite* second = sprite(_secondIcecream);
  const Sprite* third = sprite(_thirdIcecream);
  for (auto& button : ButtonSprites) {
    // Sprites are matched by pointer, so a button must share the very Sprite object held in
    // IcecreamSprites. Skipping buttons without a sprite also keeps an out-of-range pick, which is
    // null here, from matching them.
    if (!button || !button->sprite()) continue;
    auto* drag = button->GetComponent<MavoBase::GameUtils::Scripts::Draggable>();
    if (!drag) continue;
    const Sprite* s = button->sprite().get();
    // The first match wins: if all three picks are 0, a matching button gets "1". A button that
    // matches no order keeps its former tag.
    if (s == first) drag->tagToCompare = "1";
    else if (s == second) drag->tagToCompare = "2";
    else if (s == third) drag->tagToCompare = "3";
  }
}

void IcecreamTruckManager::HighlighterSpawn(Image* image) {
  if (TickButton) TickButton->SetActive(true);
  if (!Highlighter || !image) return;
  // There is one highlighter, moved from swatch to swatch. It is reparented before its position is
  // zeroed, because an anchored position is relative to the parent.
  Highlighter->transform()->SetParent(image->transform(), false);
  if (auto* rt = Highlighter->GetComponent<RectTransform>()) rt->set_anchoredPosition({0, 0});
  Highlighter->SetActive(true);
  Transform* h = Highlighter->transform();
  if (h->childCount() > 0 && h->GetChild(0)->childCount() > 0)
    if (auto* inner = h->GetChild(0)->GetChild(0)->GetComponent<Image>()) inner->color = image->color;
}

void IcecreamTruckManager::OnDrawingCompleted() {
  if (!TruckObject) return;
  coloringMultipleSprites = TruckObject->GetComponentInChildren<ColoringMultipleSprites>(true);
  // The list is rebuilt from scratch, so a repeated call does not bake a region twice.
  paintManagers.clear();
  for (auto* m : TruckObject->GetComponentsInChildren<paint::PaintManager>(true)) paintManagers.emplace_back(m);
  for (auto& m : paintManagers) {
    if (!m) continue;
    const std::shared_ptr<Texture2D>& result = m->GetResultTexture();
    // The sprite covers the whole result: a 512 by 256 texture gives the rectangle {0, 0, 512,
    // 256}, with the pivot in the middle.
    SpritePtr sprite = result ? Sprite::Create(result, {0, 0, static_cast<float>(result->width()), static_cast<float>(result->height())},
                                               {0.5f, 0.5f}, 100.0f)
                              : nullptr;
    if (!sprite) {
      log::Debug("------------sprite: none (" + m->gameObject()->name() + ")");
      continue;
    }
    auto* renderer = m->GetComponent<SpriteRenderer>();
    if (!renderer) {
      log::Debug("------------renderer: none (" + m->gameObject()->name() + ")");
      continue;
    }
    renderer->set_sprite(sprite);
  }
}

void IcecreamTruckManager::SaveIcingObject() { IceCreamPicks::SaveToPool(gameSequenceHandler.get(), kPoolKey, TruckObject.get()); }

void IcecreamTruckManager::LoadIcing() {
  IceCreamPicks::LoadFromPool(gameSequenceHandler.get(), kPoolKey, TruckObject ? TruckObject->transform() : nullptr);
}

}  // namespace game::IcecreamTruck

namespace game {

using namespace engine;
using MavoBase::GameUtils::Scripts::Counter;

void IcecreamTruckColoringGameManager::Start() {
  if (!_coloringManger) {
    log::Warning("IcecreamTruckColoringGameManager on '" + gameObject()->name() + "': no painter");
    return;
  }
  // The listener is added before Loaded() is asked, so a load is caught either way; equipped_
  // keeps the two routes from equipping the regions twice.
  _coloringManger->OnLoadingComplete.AddListener(this, [this] { SetPaintManagers(); });
  _coloringManger->CurrentBrushData.BrushColor = Color(1, 1, 1, 1);
  // A painter that finished loading before this started gets its regions equipped now.
  if (_coloringManger->Loaded()) SetPaintManagers();
}

void IcecreamTruckColoringGameManager::SetPaintManagers() {
  if (equipped_ || !_coloringManger) return;
  equipped_ = true;
  for (auto* manager : _coloringManger->GetComponentsInChildren<paint::PaintManager>(true)) {
    GameObject* region = manager->gameObject();
    auto* counter = region->AddComponent<Counter>();
    // One press is enough to count a region as done, however much of it is painted.
    counter->targetValue = 1;
    auto* trigger = region->GetComponent<EventTrigger>();
    if (!trigger) trigger = region->AddComponent<EventTrigger>();
    // The handler holds a Ref and tests it, so a press does not touch a counter that is gone.
    Ref<Counter> c(counter);
    trigger->Add(EventTriggerType::PointerDown).AddListener(this, [this, c](PointerEventData*) {
      if (c) RegionPressed(c.get());
    });
    _coloringParts.emplace_back(counter);
  }
}

void IcecreamTruckColoringGameManager::RegionPressed(Counter* counter) {
  // canHideTutorial turns true with the first colour or pattern pick, so presses before that count
  // but leave the tutorial showing.
  if (canHideTutorial && handTutorialHandler) handTutorialHandler->HideTutorial();
  counter->currValue += 1;
  IsGameOver();
}

void IcecreamTruckColoringGameManager::SetCurrentSelectedTexture(std::shared_ptr<Texture> texture) {
  if (_coloringManger) {
    auto& brush = _coloringManger->CurrentBrushData;
    brush.UsePattern = true;
    brush.BrushColor = Color(1, 1, 1, 1);
    brush.PatternTexture = std::move(texture);
  }
  canHideTutorial = true;
}

void IcecreamTruckColoringGameManager::SetCurrentSelectedcolor(Image* image) {
  if (!image) return;
  if (_coloringManger) _coloringManger->CurrentBrushData.BrushColor = image->color;
  if (auto* truck = IcecreamTruck::IcecreamTruckManager::Instance.get()) truck->HighlighterSpawn(image);
  canHideTutorial = true;
}

void IcecreamTruckColoringGameManager::IsGameOver() {
  int done = 0;
  // Counts regions, not presses: with three regions pressed 2, 1 and 0 times, done is 2 and
  // nothing happens; a press on the third makes it 3 and raises the event.
  for (auto& c : _coloringParts)
    if (c && c->currValue >= c->targetValue) ++done;
  if (done == static_cast<int>(_coloringParts.size())) ColoringGameOver.Invoke();
}

void IcecreamTruckColoringGameManager::DisableColoringOnGameOver() {
  // Ends the colouring without looking at the counters. It raises ColoringGameOver itself, so
  // adding it as a listener of that event would make it call itself over and over.
  for (auto& c : _coloringParts)
    if (c)
      if (auto* trigger = c->GetComponent<EventTrigger>()) trigger->set_enabled(false);
  ColoringGameOver.Invoke();
}

}  // namespace game
