/*
 * Builds the five steps of the chocolate-chip recipe under one sequence: moulds, bake, paint,
 * cream and topping. Each builder gets its step, manager and counter from NewStep, then lays out
 * the pictures and hands them to fields of the step and the manager. The pictures are made anew
 * for each step; what carries over is the manager's static picks. Mould number m must therefore
 * mean the same shape in each group of variants, and the order of children matters as much as the
 * fields do.
 */
#include <string>
#include <vector>

#include "games/counter_slots/chocolate_chip/ChocolateChipSteps.h"
#include "minigame/recipe/MoreStages.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/Tappable.h"
#include "templates/helpers/PlayScene.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/art.h"
#include "engine/render/effect_materials.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::ChocolateChip {

using namespace engine;
using namespace RecipeKit;
using MavoBase::GameUtils::Scripts::Counter;
using MavoBase::GameUtils::Scripts::Tappable;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// The moulds in pick order: a pick is the number of its variant everywhere.
const char* const kMoulds[] = {"chocolate_chip.cookie_round", "chocolate_chip.cookie_heart", "chocolate_chip.cookie_star"};
// Entry m names the mould in entry m of kMoulds, so the two lists must be changed together.
const char* const kMouldNames[] = {"Round", "Heart", "Star"};
// Runs in step with kToppingNames; the position is also the topping's number under "Toppings".
const char* const kToppings[] = {"chocolate_chip.chips", "chocolate_chip.sprinkles", "chocolate_chip.icing"};
const char* const kToppingNames[] = {"Chips", "Sprinkles", "Icing"};
// Taken from the manager, so that the pictures, the counter's target and the stored picks agree in
// number.
constexpr int kCookies = ChocolateChipCookiesManager::CookieCount;
constexpr float kCookieSize = 1.5f;

const Vector2 kTrayAt{-2.4f, -1.5f};
const Vector2 kPlateAt{0.2f, -1.5f};
const Vector2 kBowlAt{4.4f, -2.6f};
// The cookies' places, from the middle of the tray or the plate.
Vector2 Place(int k) { return {-1.9f + 1.9f * static_cast<float>(k % 3), k < 3 ? 0.75f : -0.85f}; }

// Makes a step of type S through HolderStep, which also fills `holder` with the step's manager.
// The caller must pass a real pointer, as the manager is used right below to give it the counter.
template <class S>
S* NewStep(const char* name, Transform* sequence, ChocolateChipCookiesManager** holder) {
  auto* step = HolderStep<S>(name, sequence, {"Pop", "Ding", "Sprinkle"}, holder);
  step->_audioClipDictionary.Add("Sizzle", AudioClip::Load("Audio/Cooking/sizzle_loop"));
  // Every step counts its own cookies.
  auto* counter = step->gameObject()->template AddComponent<Counter>();
  counter->targetValue = kCookies;
  (*holder)->_counter = counter;
  return step;
}

// A picture of each mould under `parent`, one shown at a time.
Transform* Variants(Transform* parent, float size, int order, bool enabled, Color tint = Color::white()) {
  // The group has no renderer of its own, so picture m is also renderer m, the number ShowVariant
  // counts by.
  auto* v = GameObject::Create("Variants", parent);
  for (int m = 0; m < 3; ++m) {
    auto* g = Picture(kMouldNames[m], v->transform(), kMoulds[m], size, {0, 0}, order, tint);
    g->GetComponent<SpriteRenderer>()->set_enabled(enabled);
  }
  return v->transform();
}

void BuildMoulds(Transform* sequence) {
  ChocolateChipCookiesManager* h = nullptr;
  auto* step = NewStep<MouldStep>("Moulds", sequence, &h);
  Transform* r = step->transform();
  auto* tray = Picture("Tray", r, "chocolate_chip.sheet", 3.9f, kTrayAt, Table);
  Target(tray, {6.4f, 3.8f}, "Tray");
  // Where the picked mould goes next, drawn as a soft outline.
  auto* shadows = GameObject::Create("Shadows", r);
  // The shadows stand in mould order because EnableMoldShadows picks the child by its index.
  for (int m = 0; m < 3; ++m) Picture(kMouldNames[m], shadows->transform(), kMoulds[m], kCookieSize, {0, 0}, Item, Color(0.35f, 0.2f, 0.1f, 0.35f));
  h->_moldShadows.emplace_back(shadows);
  step->_shadows = shadows->transform();
  for (int k = 0; k < kCookies; ++k) {
    // Cookie 4 (k = 3) is the first of the lower row: {-2.4, -1.5} plus {-1.9, -0.85} gives {-4.3,
    // -2.35}.
    const Vector2 at = kTrayAt + Place(k);
    auto* dough = GameObject::Create("Dough" + std::to_string(k + 1), r);
    dough->transform()->set_localPosition({5.6f, -0.2f, 0});
    // All three shapes start switched on; ShowVariant leaves the picked one.
    Variants(dough->transform(), kCookieSize * 1.2f, Item + 2, true);
    // The dough waits at 1.2 times its final size, 1.8 against 1.5. The scale of 1 / 1.2 in the
    // target pose brings it down to the size of the shadow on the tray.
    MakeDragItem(dough, {kCookieSize * 1.3f, kCookieSize * 1.3f}, {{at, 0}, {0, 0, 0}, {1 / 1.2f, 1 / 1.2f, 1}});
    // The six lumps share one waiting place, so they start inactive and do not lie on top of each
    // other.
    dough->SetActive(false);
    step->_dough.emplace_back(dough->transform());
    step->_places.emplace_back(at, 0);
  }
  // The buttons stand from the top down at y 2.4, 0 and -2.4, in the same column where the dough
  // waits.
  for (int m = 0; m < 3; ++m)
    step->_mouldButtons.emplace_back(ChoiceButton(std::string(kMouldNames[m]) + "Mould", r, kMoulds[m], {5.6f, 2.4f - 2.4f * static_cast<float>(m)}, 2.1f));
}

void BuildBake(Transform* sequence) {
  ChocolateChipCookiesManager* h = nullptr;
  auto* step = NewStep<BakeStep>("Bake", sequence, &h);
  Transform* r = step->transform();
  const Vector2 ovenAt{4.6f, -0.9f};
  auto* oven = Picture("Oven", r, "utensil.oven", 5.6f, ovenAt, Table);
  Target(oven, {5.0f, 5.0f}, "Oven");
  // A see-through patch in front of the oven picture; it starts inactive, so the oven looks cold
  // at first.
  auto* glow = U::Drawing("Glow", r, U::PlainSprite({3.2f, 2.2f}), "Default", Front, Color(1, 0.55f, 0.15f, 0.35f));
  glow->transform()->set_localPosition({ovenAt.x, ovenAt.y - 0.3f, 0});
  glow->gameObject()->SetActive(false);
  step->_glow = glow->gameObject();

  // The sheet and the cookies hang from this empty object, so dragging or shrinking it takes them
  // all along.
  auto* tray = GameObject::Create("CookieTray", r);
  tray->transform()->set_localPosition({kTrayAt, 0});
  Picture("Tray", tray->transform(), "chocolate_chip.sheet", 3.9f, {0, 0}, Item);
  for (int k = 0; k < kCookies; ++k) {
    // Two leading children, then a picture of each mould.
    auto* cookie = GameObject::Create("Cookie" + std::to_string(k + 1), tray->transform());
    cookie->transform()->set_localPosition({Place(k), 0});
    // These two empty objects hold child places 0 and 1. EnableCookiesOnTray adds 2 to the pick,
    // so without them a heart, pick 1, would not be found at child 3.
    GameObject::Create("Spot", cookie->transform());
    GameObject::Create("Crumbs", cookie->transform());
    for (int m = 0; m < 3; ++m) {
      auto* g = Picture(kMouldNames[m], cookie->transform(), kMoulds[m], kCookieSize, {0, 0}, Item + 1);
      auto* sr = g->GetComponent<SpriteRenderer>();
      // The objects are active and just the renderers are off, because EnableCookiesOnTray
      // switches on renderers and activates nothing.
      sr->set_enabled(false);
      // One flat list of 18: mould m of cookie k is at 3 * k + m, so the star of the second cookie
      // is entry 5.
      step->_cookies.emplace_back(sr);
    }
    // Cookie k here takes its shape from slot k of ArrayIndex.
    h->_cookiesOnTray.emplace_back(cookie);
  }
  // The target pose puts the tray 0.3 below the oven's middle, where the glow is, at half size:
  // 6.4 units of width become 3.2, as wide as the glow.
  MakeDragItem(tray, {6.4f, 3.8f}, {{ovenAt.x, ovenAt.y - 0.3f, 0}, {0, 0, 0}, {0.5f, 0.5f, 1}});
  step->_tray = tray->transform();
}

// A round button of `key` that runs `onTap` (a sound and a nod with it).
Transform* ToolButton(const std::string& name, Transform* parent, const std::string& key, Vector2 at, float size, PaintStep* step,
                      std::function<void(PaintStep&)> onTap, Color tint = Color::white()) {
  auto* b = Picture(name, parent, "ui.badge", size, at, Front);
  Picture("Picture", b->transform(), key, size * 0.62f, {0, 0}, Front + 1, tint);
  b->AddComponent<BoxCollider2D>()->set_size({size, size});
  auto* tap = b->AddComponent<Tappable>();
  // Kept as a Ref so the listener can tell when the button is gone before it animates it.
  Ref<Transform> self(b->transform());
  tap->onTap.AddPersistentListener<PaintStep>(step, [self, onTap](PaintStep& s) {
    if (self) tween::PunchScale(self.get(), Vector3(0.15f), 0.3f);
    s.PlaySound("ButtonClick");
    onTap(s);
  });
  // Scale 0 keeps the button out of sight until the step grows it.
  b->transform()->set_localScale({0, 0, 1});
  return b->transform();
}

// The position is the number given to PickColor. The whole list is copied to the manager, but the
// loop that makes the buttons counts to 4 by itself and must follow when a colour is added.
const Color kIcing[] = {Color(1.0f, 0.55f, 0.72f, 1), Color(0.45f, 0.75f, 1.0f, 1), Color(1.0f, 0.88f, 0.3f, 1),
                        Color(1.0f, 1.0f, 1.0f, 1)};
// The position is the number given to PickPattern; the loop over the patterns counts to 2 by
// itself.
const char* const kPatterns[] = {"paint.dots", "paint.hearts"};

// Each mould gets its own big cookie, clear layer, paint manager and brush, as the paint must fit
// the shape. The tool buttons are shared by the three and pass their number to the step.
void BuildPaint(Transform* sequence) {
  ChocolateChipCookiesManager* h = nullptr;
  auto* step = NewStep<PaintStep>("Paint", sequence, &h);
  Transform* r = step->transform();
  for (const Color& c : kIcing) h->_colors.push_back(c);
  auto* big = GameObject::Create("BigCookie", r);
  big->transform()->set_localPosition({-1.2f, -0.6f, 0});
  for (int m = 0; m < 3; ++m) {
    auto* variant = GameObject::Create(kMouldNames[m], big->transform());
    auto* cookie = Picture("Cookie", variant->transform(), kMoulds[m], 5.0f, {0, 0}, Item, kBaked);
    // The painting lies over the cookie, on a clear copy, and stays inside its shape.
    auto shape = cookie->GetComponent<SpriteRenderer>()->sprite();
    // The clear texture has the sprite's pixel size and below also its pixels per unit, so the
    // painting covers the cookie exactly.
    const Rect rect = shape->rect();
    auto clear = Texture2D::Create(static_cast<int>(rect.width), static_cast<int>(rect.height));
    clear->Fill(Color(0, 0, 0, 0));
    clear->Apply();
    auto* layer = GameObject::Create("Painting", variant->transform());
    auto* sr = layer->AddComponent<SpriteRenderer>();
    sr->set_sprite(Sprite::Create(clear, {0, 0, rect.width, rect.height}, {0.5f, 0.5f}, shape->pixelsPerUnit()));
    sr->sortingOrder = Item + 1;
    auto* paint = layer->AddComponent<paint::PaintManager>();
    paint->ObjectForPainting = layer;
    // The mask is the shape's own picture. Where that is not a Texture2D, the paint manager keeps
    // the material it had.
    if (auto mask = std::dynamic_pointer_cast<Texture2D>(shape->texture())) paint->Material = effects::AlphaMaskPaint(clear, mask);
    // Only a finger that comes down on the cookie paints: a tap on a tool button does not.
    layer->AddComponent<BoxCollider2D>()->set_size({rect.width / shape->pixelsPerUnit(), rect.height / shape->pixelsPerUnit()});
    auto* trigger = layer->AddComponent<EventTrigger>();
    Ref<paint::PaintManager> painting(paint);
    trigger->Add(EventTriggerType::PointerDown).AddListener(paint, [painting](PointerEventData*) {
      if (painting) painting->PaintObject().ProcessingInput = true;
    });
    trigger->Add(EventTriggerType::PointerUp).AddListener(paint, [painting](PointerEventData*) {
      if (painting) painting->PaintObject().ProcessingInput = false;
    });
    auto* brush = layer->AddComponent<MavoBase::GameTemplates::Coloring::BrushSetter>();
    brush->BrushData.BrushSize = 0.5f;
    // The first icing matches the manager's starting _colorIndex of 0, so brush and index agree
    // before a colour is tapped.
    brush->BrushData.BrushColor = kIcing[0];
    // Entry m of _paints and of _brushes belongs to mould m, so both are filled in the same pass.
    step->_paints.emplace_back(paint);
    step->_brushes.emplace_back(brush);
    // The three big cookies lie on the same spot and start inactive, so that the picked one can be
    // shown alone.
    variant->SetActive(false);
  }
  step->_bigCookie = big->transform();
  // The brush's colour, shown under the colour buttons.
  auto* tip = Picture("BrushColour", r, "chocolate_chip.dot", 0.6f, {4.6f, -3.6f}, Front);
  step->_brushTip = tip->GetComponent<SpriteRenderer>();
  // Two columns and two rows: colour 4 (c = 3) comes to {5.3, 0.4}.
  for (int c = 0; c < 4; ++c)
    step->_colorButtons.emplace_back(ToolButton("Colour" + std::to_string(c + 1), r, "chocolate_chip.dot",
                                                {3.4f + 1.9f * static_cast<float>(c % 2), 2.3f - 1.9f * static_cast<float>(c / 2)}, 1.7f, step,
                                                [c](PaintStep& s) { s.PickColor(c); }, kIcing[c]));
  for (int p = 0; p < 2; ++p) {
    step->_patternButtons.emplace_back(ToolButton(std::string("Pattern") + std::to_string(p + 1), r, kPatterns[p],
                                                  {3.4f + 1.9f * static_cast<float>(p), -1.5f}, 1.7f, step,
                                                  [p](PaintStep& s) { s.PickPattern(p); }));
    // Sprite p goes with pattern button p.
    step->_patterns.push_back(Art::Get(kPatterns[p], 1.0f));
  }
  // Wipes the whole painting, not the last stroke, and it is the painting the manager holds as
  // current.
  step->_clearButton = ToolButton("ClearButton", r, "icon.undo", {7.2f, 2.3f}, 1.6f, step, [](PaintStep& s) {
    if (s._holder) s._holder->ClearPaintedTexture();
  });
  step->_doneButton = ToolButton("DoneButton", r, "button.next", {7.2f, -2.4f}, 1.8f, step, [](PaintStep& s) { s._done.Invoke(); });
}

void BuildCream(Transform* sequence) {
  ChocolateChipCookiesManager* h = nullptr;
  auto* step = NewStep<CreamStep>("Cream", sequence, &h);
  Transform* r = step->transform();
  // The cookies wait on their plate; the can over them is the wrong place.
  auto* plate = Picture("Plate", r, "utensil.plate", 4.4f, kPlateAt, Table);
  for (int k = 0; k < kCookies; ++k) Picture("Cookie" + std::to_string(k + 1), plate->transform(), "chocolate_chip.cookie_round", kCookieSize, Place(k), Item, kBaked);
  auto* plateArea = GameObject::Create("PlateArea", plate->transform());
  auto* plateBox = plateArea->AddComponent<BoxCollider2D>();
  plateBox->set_size({5.6f, 3.2f});
  // A trigger notices the can without stopping it, so the can may still be dragged across the
  // plate.
  plateBox->set_isTrigger(true);
  plateArea->AddComponent<PLayWrongSFX>()->audioClip = AudioClip::Load("Audio/wrong_feedback");
  auto* bowl = Picture("Bowl", r, "utensil.bowl", 1.9f, kBowlAt, Item + 4);
  auto* area = GameObject::Create("CreamArea", bowl->transform());
  // The area is 1.6 high around a point 1.4 above the bowl's middle, so it reaches from 0.6 to 2.2
  // above it: the can belongs over the bowl, not in it.
  area->transform()->set_localPosition({0, 1.4f, 0});
  auto* box = area->AddComponent<BoxCollider2D>();
  box->set_size({2.2f, 1.6f});
  box->set_isTrigger(true);
  auto* container = area->AddComponent<CreamContainerController>();
  // The swirl lands in the bowl, a unit below the area.
  container->template_ = Prefab("Cream", [] {
    auto* g = GameObject::Create("Cream");
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->set_sprite(Art::Get("chocolate_chip.cream_swirl", 1.1f));
    sr->sortingOrder = Item + 5;
    // From() turns the tween round, so a new swirl grows from nothing to its normal size.
    tween::Scale(g->transform(), 0.0f, 0.4f).From().SetEase(Ease::OutBack);
    return g;
  });
  // The swirls are to hang from the bowl, not from the area above it.
  container->parentTransform = bowl->transform();
  step->_bowl = container;
  auto* can = Picture("CreamCan", r, "chocolate_chip.cream_can", 2.6f, {6.4f, -0.6f}, Front);
  can->AddComponent<BoxCollider2D>()->set_size({1.2f, 2.4f});
  // Trigger contacts need a body on one side. A kinematic one gives the can that without letting
  // gravity pull it down.
  can->AddComponent<Rigidbody2D>()->set_isKinematic(true);
  auto* dispenser = can->AddComponent<CreamDraggable>();
  auto* hand = Picture("Hand", r, "icon.hand", 2.0f, {6.6f, -1.0f}, Front + 20);
  // The can and the step both get the same hand, so a change to it in one shows in the other.
  dispenser->HandTutorial = hand;
  step->_hand = hand->transform();
}

void BuildTopping(Transform* sequence) {
  ChocolateChipCookiesManager* h = nullptr;
  auto* step = NewStep<ToppingStep>("Topping", sequence, &h);
  Transform* r = step->transform();
  Picture("Chef", r, "character.chef", 5.0f, {-6.2f, -1.2f}, Table);
  const Vector2 plateAt = kPlateAt;
  auto* plate = Picture("Plate", r, "utensil.plate", 4.4f, plateAt, Table);
  auto* bowl = Picture("Bowl", r, "utensil.bowl", 1.9f, kBowlAt, Item + 4);
  Picture("Cream", bowl->transform(), "chocolate_chip.cream_swirl", 1.1f, {0, 0.4f}, Item + 5);
  for (int k = 0; k < kCookies; ++k) {
    auto* cookie = GameObject::Create("Cookie" + std::to_string(k + 1), plate->transform());
    cookie->transform()->set_localPosition({Place(k), 0});
    // Here the objects themselves are inactive, to suit EnableReadyCookies, which activates one
    // child. There are no leading children as on the tray, so pick 1 is child 1.
    for (int m = 0; m < 3; ++m) Picture(kMouldNames[m], cookie->transform(), kMoulds[m], kCookieSize, {0, 0}, Item, kBaked)->SetActive(false);
    h->_readyCookies.emplace_back(cookie);
  }
  // One group per topping over all six cookies, shown once picked.
  auto* toppings = GameObject::Create("Toppings", plate->transform());
  // Group t must be child t of "Toppings", since EnableCookieTexture activates the child with the
  // stored texture index.
  for (int t = 0; t < 3; ++t) {
    auto* group = GameObject::Create(kToppingNames[t], toppings->transform());
    for (int k = 0; k < kCookies; ++k) Picture(kToppingNames[t] + std::to_string(k + 1), group->transform(), kToppings[t], kCookieSize * 0.8f, Place(k), Item + 1);
    group->SetActive(false);
  }
  h->_parentCookieTexture = toppings;
  for (int t = 0; t < 3; ++t) {
    // The buttons stand at x -2.8, 0.2 and 3.2, centred over the plate at 0.2.
    Transform* b = ChoiceButton(kToppingNames[t], r, "chocolate_chip.cookie_round", {-2.8f + 3.0f * static_cast<float>(t), 2.5f}, 2.2f);
    // The button's own cookie gets the baked tint of those on the plate; the topping goes over it
    // as a second picture.
    if (auto* pic = b->Find("Picture")) pic->GetComponent<SpriteRenderer>()->set_color(kBaked);
    Picture("Topping", b, kToppings[t], 1.3f, {0, 0}, Front + 2);
    step->_toppingButtons.emplace_back(b);
  }
  step->_stars = StarRing(r, plateAt + Vector2(0, 0.4f), {3.8f, 2.4f});
}

}  // namespace

// The steps are added in the order of the recipe. The moulds come first because the tray and the
// finished cookies take their shapes from the picks stored there.
void BuildChocolateChipCookiesScene(Scene&) {
  BuildSequence("ChocolateChipSequence", [](Transform* t) {
    BuildMoulds(t);
    BuildBake(t);
    BuildPaint(t);
    BuildCream(t);
    BuildTopping(t);
  });
}

}  // namespace game::ChocolateChip
