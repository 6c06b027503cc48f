/*
 * Builds the object trees of the five pie steps under one sequence and fills the fields the step
 * classes work with. Each builder gets its step from PieStep, adds pictures, drag items, held
 * tools and drop targets, and stores them in the step. Object names double as keys for the Built,
 * Entered and Settled positions, and target tags must match the tags the steps drag to, so neither
 * can be renamed here alone. Lists with one entry per pan follow the order heart, rectangle,
 * circle. The last two builders also serve the apple pie through a flag.
 */
#include "games/pies/BlueberryPieScene.h"

#include <string>
#include <vector>

#include "games/pies/BlueberryPieGameStepFive.h"
#include "games/pies/BlueberryPieGameStepFour.h"
#include "games/pies/BlueberryPieGameStepOne.h"
#include "games/pies/BlueberryPieGameStepThree.h"
#include "games/pies/BlueberryPieGameStepTwo.h"
#include "games/pies/PiePlaces.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "engine/anim/animator_data.h"
#include "engine/render/particle_system.h"
#include "minigame/cooking/CookingSceneComponents.h"

namespace game::BlueberryPieGame {

using namespace engine;
using namespace RecipeKit;
using PiePlaces::Built;
using PiePlaces::Entered;
using PiePlaces::Settled;

namespace {

// The index is the pan type. Shapes go into picture keys and names into object names, so both
// arrays need the same order, which the index tests in the step two and step four builders also
// rely on.
const char* const kPanShapes[] = {"heart", "rectangle", "circle"};
const char* const kPanNames[] = {"Heart", "Rectangle", "Circle"};
// Pan, lining, filling and pie pictures share this height so that they cover each other when
// stacked. The outline below scales with it: 0.18125 * 3.4 = 0.61625.
constexpr float kPanHeight = 3.4f;
// The traced outline of a pan's lining, for a pan drawn kPanHeight tall.
constexpr float kOutlineScale = 0.18125f * kPanHeight;
const Color kDough(0.96f, 0.85f, 0.66f, 1);
const Color kBlueberry(0.29f, 0.31f, 0.66f, 1);
const Color kApple(0.95f, 0.76f, 0.31f, 1);

// Fills the step's sound keys: the four the code plays and those of the animation events.
void AddSounds(BlueberryPieGameBase* step) {
  AddStepSounds(step);
  auto& d = step->_audioClipDictionary;
  d.Add("Pop", AudioClip::Load("Audio/Pie/pop"));
  // The key is the file name with its first letter raised: "pour" loads Audio/Pie/pour and is
  // stored as "Pour". The arithmetic holds for names that begin with a lowercase letter.
  for (const char* key : {"pour", "crack", "ding", "whoosh"}) {
    std::string name = key;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    d.Add(name, AudioClip::Load(std::string("Audio/Pie/") + key));
  }
}

// A pie step's object with its animator data, sounds and the animation events' sound player.
template <class Step>
Step* PieStep(const char* name, Transform* sequence, const char* animator) {
  auto* step = StepRoot<Step>(name, sequence, std::string("Animators/BlueberryPie/") + animator);
  AddSounds(step);
  // The type of step depends on the template parameter, so the template keyword is needed for
  // AddComponent to be read as a template call.
  step->gameObject()->template AddComponent<BlueberryPieGameAudioPlayer>();
  return step;
}

// Passes null through, so a missing object ends up as an empty field.
Transform* T(GameObject* g) { return g ? g->transform() : nullptr; }

// The mixing bowl with its contents and a puff above them.
GameObject* Bowl(Transform* root, Vector2 at) {
  auto* bowl = Picture("Bowl", root, "utensil.bowl", 3.0f, at, Item);
  Target(bowl, {3.4f, 2.2f}, "Bowl", {0, 0.2f});
  auto* contents = Picture("Contents", bowl->transform(), "pie.filling_circle", 2.6f, {0, 0.4f}, Item + 1);
  // Zero scale hides the contents and zero alpha hides the puff below, so the bowl looks empty at
  // first although both objects exist.
  contents->transform()->set_localScale({0, 0, 1});
  Picture("Puff", bowl->transform(), "icon.bubble", 1.4f, {0, 1.6f}, Item + 2, Color(1, 1, 1, 0));
  return bowl;
}

GameObject* Particles(Transform* parent, Vector2 at, Color colour) {
  auto* g = GameObject::Create("Particles", parent);
  g->transform()->set_localPosition({at, 0});
  auto* p = g->AddComponent<ParticleSystem>();
  // Nothing is emitted until something starts the system. At 30 particles a second, each living
  // 0.6 seconds, about 18 are in the air at once.
  p->main.playOnAwake = false;
  p->main.startLifetime = 0.6f;
  p->main.startSpeed = 2.5f;
  p->main.startSize = 0.16f;
  p->main.startColor = colour;
  p->main.gravityModifier = 0.4f;
  p->emission.rateOverTime = 30.0f;
  p->shape.shapeType = ParticleSystemShapeType::Circle;
  p->shape.radius = 0.4f;
  p->sortingOrder = Item + 3;
  return g;
}

}  // namespace

GameObject* BuildStepOne(Transform* sequence) {
  auto* step = PieStep<BlueberryPieGameStepOne>("StepOne", sequence, "StepOne");
  Transform* r = step->transform();
  step->_bowlAnim = T(Bowl(r, Built("StepOne", "Bowl")));
  auto* hint = Picture("ItemSprite", r, "icon.star", 0.9f, {0, 0.4f}, Front, Color(1, 1, 1, 0.85f));
  hint->SetActive(false);
  step->_itemSprite = hint;
  // One row per ingredient; field points at the step's own member, so the loop below can fill it.
  struct Ingredient {
    const char* name;
    const char* key;
    float height;
    Ref<Transform>* field;
  };
  const Ingredient items[] = {
      {"Flour", "ingredient.flour", 2.2f, &step->_flourAnim},    {"Oil", "ingredient.oil", 2.2f, &step->_oilAnim},
      {"Cheese", "ingredient.cheese", 1.3f, &step->_cheeseAnim}, {"Salt", "ingredient.salt", 1.6f, &step->_saltAnim},
      {"EggOne", "ingredient.egg", 1.2f, &step->_eggOneAnim},    {"EggTwo", "ingredient.egg", 1.2f, &step->_eggTwoAnim},
      {"Water", "ingredient.water", 2.0f, &step->_waterAnim},
  };
  // The name serves as object name and as key for both positions, so a new row needs matching
  // entries in the position tables.
  for (const Ingredient& i : items)
    *i.field = T(DragItem(i.name, r, i.key, i.height, Built("StepOne", i.name), Item + 4, Settled("StepOne", i.name)));
  auto* mixer = HoldTool("MixerTool", r, "utensil.mixer", 2.6f, Built("StepOne", "MixerTool"), Front, "Audio/Pie/mixer_loop");
  Particles(mixer->transform(), {0, -1.1f}, kDough);
  step->_mixerToolAnim = mixer->transform();
  step->_mixerToolAudioSource = mixer->GetComponent<AudioSource>();
  auto* plate = Picture("Plate", r, "utensil.plate", 1.4f, Built("StepOne", "Plate"), Table);
  // Tagged "Bowl" like the mixing bowl, because the finished dough is dragged to that tag after
  // SetupDough has switched the bowl off.
  Target(plate, {3.2f, 1.6f}, "Bowl");
  auto* dough = DragItem("Dough", r, "ingredient.dough", 1.5f, Built("StepOne", "Dough"), Item + 5, {{-5.5f, -1.7f, 0}});
  // Hidden at first, but built and stored now, so the step has its reference from the start.
  dough->SetActive(false);
  step->_doughAnim = dough->transform();
  return step->gameObject();
}

GameObject* BuildStepTwo(Transform* sequence) {
  auto* step = PieStep<BlueberryPieGameStepTwo>("StepTwo", sequence, "StepTwo");
  Transform* r = step->transform();
  Picture("Plate", r, "utensil.plate", 1.4f, Built("StepTwo", "Plate"), Table);
  auto* board = Picture("Board", r, "utensil.board", 3.6f, Built("StepTwo", "Board"), Table);
  Target(board, {4.2f, 2.8f}, "Dough");
  step->_itemAnim = board->transform();
  auto* dough = DragItem("Dough", r, "ingredient.dough", 1.5f, Built("StepTwo", "Dough"), Item + 2, {{1.0f, -1.3f, 0}});
  // The rolled sheet is a child of the dough and moves with it; it stays hidden while the dough is
  // still a ball.
  auto* sheet = Picture("Sheet", dough->transform(), "pie.sheet", 3.0f, {0, 0}, Item + 1);
  sheet->SetActive(false);
  step->_doughAnim = dough->transform();
  auto* pin = HoldTool("RollingPin", r, "utensil.rolling_pin", 1.0f, Built("StepTwo", "RollingPin"), Front,
                       "Audio/Pie/rolling_loop");
  step->_rollingPinAnim = pin->transform();
  step->_rollingPinAudioSource = pin->GetComponent<AudioSource>();

  auto* buttons = GameObject::Create("SelectionPans", r);
  // The holder is inactive, which hides all three buttons together until it is switched on.
  buttons->SetActive(false);
  auto* pans = GameObject::Create("Pans", r);
  auto* traces = GameObject::Create("TracingGames", r);
  // Each pass adds one entry to each of the three lists, so one index finds the button, pan and
  // tracing game that belong together.
  for (int i = 0; i < 3; ++i) {
    const std::string shape = kPanShapes[i], name = kPanNames[i];
    // The buttons stand in a row at x = -3.2, 0 and 3.2.
    auto* button = Picture("Pan" + name, buttons->transform(), "ui.badge", 2.3f, {-3.2f + 3.2f * static_cast<float>(i), 2.7f}, Front);
    Picture("Picture", button->transform(), "container.pan_" + shape, 1.8f, {0, 0}, Front + 1);
    MakeTappable(button, {2.3f, 2.3f});
    step->_selectionPans.emplace_back(button->transform());
    // The three pans share one position and start hidden; tapping a button shows the pan with the
    // same index.
    auto* pan = Picture("Pan" + name, pans->transform(), "container.pan_" + shape, kPanHeight, Built("StepTwo", "Pan"), Table);
    Target(pan, {3.2f, 3.0f}, "Pan");
    Picture("Lining", pan->transform(), "pie.lining_" + shape, kPanHeight, {0, 0}, Table + 1, Color(1, 1, 1, 0));
    pan->SetActive(false);
    step->_pans.emplace_back(pan->transform());
    const char* figure = i == 0 ? "PieHeart" : i == 1 ? "PieRectangle" : "PieCircle";
    // The trace stands where the pan is after entering, not where it is built. Its scale, 0.61625
    // * 0.92 = about 0.567, puts the line slightly inside the outline.
    auto* trace = TracingGame("Tracing" + name, traces->transform(), figure, Entered("StepTwo", "Pan"), 0, kOutlineScale * 0.92f,
                              "icon.star", "pie.filling_circle");
    step->_tracingGames.emplace_back(trace->transform());
  }
  return step->gameObject();
}

GameObject* BuildStepThree(Transform* sequence) {
  auto* step = PieStep<BlueberryPieGameStepThree>("StepThree", sequence, "StepThree");
  Transform* r = step->transform();
  Bowl(r, Built("StepThree", "Bowl"));
  auto* plate = Picture("Plate", r, "utensil.plate", 1.1f, Built("StepThree", "Plate"), Item + 4);
  Picture("Berries", plate->transform(), "ingredient.blueberries", 1.5f, {0, 0.45f}, Item + 5);
  // The plate is what the player drags; the berries are its child and come along.
  MakeDragItem(plate, {2.4f, 1.8f}, Settled("StepThree", "Plate"));
  step->_plateAnim = plate->transform();
  // Name, built position and settled position share one string, so each item has to be listed
  // under this name in the tables.
  auto item = [r](const char* name, const char* key, float height) {
    return T(DragItem(name, r, key, height, Built("StepThree", name), Item + 4, Settled("StepThree", name)));
  };
  step->_flourAnim = item("Flour", "ingredient.flour", 2.2f);
  step->_limeAnim = item("Lime", "ingredient.lime", 1.2f);
  step->_saltAnim = item("Salt", "ingredient.salt", 1.6f);
  auto* spoon = HoldTool("Spoon", r, "utensil.spoon", 2.8f, Built("StepThree", "Spoon"), Front, "Audio/Pie/spoon_loop");
  step->_spoonAnim = spoon->transform();
  step->_spoonAudioSource = spoon->GetComponent<AudioSource>();
  return step->gameObject();
}

GameObject* BuildStepFour(Transform* sequence, bool applePie) {
  auto* step = PieStep<BlueberryPieGameStepFour>("StepFour", sequence, "StepFour");
  step->_isApplePieGame = applePie;
  Transform* r = step->transform();
  const char* filling = applePie ? "apple" : "blueberry";

  // The oven: body, glow, door and switch.
  auto* oven = Picture("Oven", r, "pie.oven_open", 4.2f, {-5.6f, -0.3f}, Table);
  Target(oven, {3.0f, 2.2f}, "Oven", {0, -0.36f});
  Picture("Glow", oven->transform(), "pie.oven_glow", 1.6f, {0, -0.36f}, Item + 21, Color(1, 1, 1, 0));
  auto* door = Picture("OvenDoor", oven->transform(), "pie.oven_door", 2.1f, Built("StepFour", "OvenDoor"), Item + 20);
  // The door is squashed to 12 percent of its height, about 0.25 of 2.1.
  door->transform()->set_localScale({1, 0.12f, 1});
  MakeTappable(door, {2.9f, 2.1f});
  step->_ovenDoorAnim = door->transform();
  auto* knob = Picture("OvenButton", oven->transform(), "pie.oven_knob", 0.75f, {-1.23f, 1.5f}, Item + 22);
  MakeTappable(knob, {1.2f, 1.2f});
  step->_ovenButtonAnim = knob->transform();

  // The pie: one set of parts per pan type, the chosen one shown.
  auto* pie = GameObject::Create("PieAnim", r);
  pie->transform()->set_localPosition({Built("StepFour", "PieAnim"), 0});
  pie->AddComponent<SpriteRenderer>()->sortingOrder = Item + 8;  // its place in the touch order
  MakeDragItem(pie, {3.2f, 3.0f}, Settled("StepFour", "PieAnim"));
  step->_pieAnim = pie->transform();
  // The target is an object of its own at the pie's entered position, so it does not move when the
  // pie is dragged.
  auto* panTarget = GameObject::Create("PanTarget", r);
  panTarget->transform()->set_localPosition({Entered("StepFour", "PieAnim"), 0});
  Target(panTarget, {3.2f, 3.0f}, "Pan");
  for (int i = 0; i < 3; ++i) {
    const std::string shape = kPanShapes[i], name = kPanNames[i];
    // The order of the emplace_back calls below is the PanPart order: pan, strips, strip traces,
    // pie in pan, empty pan. Moving one would make the step pick up the wrong part.
    std::vector<Ref<GameObject>> parts;
    auto* set = GameObject::Create(name, pie->transform());
    auto* pan = Picture("Pan", set->transform(), "container.pan_" + shape, kPanHeight, {0, 0}, Item);
    Picture("Lining", pan->transform(), "pie.lining_" + shape, kPanHeight, {0, 0}, Item + 1);
    // The apple filling is visible from the start, while the blueberry filling begins with zero
    // alpha.
    Picture("Filling", pan->transform(), "pie.filling_" + shape, kPanHeight, {0, 0}, Item + 2,
            applePie ? kApple : Color(kBlueberry.r, kBlueberry.g, kBlueberry.b, 0));
    parts.emplace_back(pan);
    auto* strips = GameObject::Create("Strips", set->transform());
    auto* stripParent = GameObject::Create("StripParent", strips->transform());
    auto* stripTraces = GameObject::Create("StripTracing", set->transform());
    const float offsets[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    const float lengths[] = {1.5f, 2.2f, 2.5f, 2.2f, 1.5f};
    // Even strips stand upright and odd ones lie across, in pairs that share offset and length.
    // For s = 3 the index is 1, so the strip lies across at (0, -0.5) with length 2.2. The count
    // has to agree with StripCount.
    for (int s = 0; s < 10; ++s) {
      const bool across = s % 2 == 1;
      const float d = offsets[s / 2], len = lengths[s / 2];
      Vector2 at = across ? Vector2(0, d) : Vector2(d, 0);
      auto* strip = Picture("Strip" + std::to_string(s + 1), stripParent->transform(), "pie.strip", 0.3f, at, Item + 4 + (across ? 1 : 0),
                            kDough);
      // Stretches the strip along its own x axis to the wanted length and leaves the thickness of
      // 0.3 alone; the rotation comes on top.
      strip->transform()->set_localScale({len / WidthOf("pie.strip", 0.3f), 1, 1});
      strip->transform()->set_localEulerAngles({0, 0, across ? 0.0f : 90.0f});
      strip->SetActive(false);
      // Each trace shares its strip's centre and follows its length: 2.5 gives a scale of 0.625.
      TracingGame("StripTrace" + std::to_string(s + 1), stripTraces->transform(), "PieLine", at, across ? 180.0f : -90.0f,
                  len / 4.0f, "icon.star", "pie.filling_circle");
    }
    parts.emplace_back(strips);
    parts.emplace_back(stripTraces);
    auto* inPan = Picture("PieInPan", set->transform(), "pie.raw_" + std::string(filling) + "_" + shape, kPanHeight, {0, 0}, Item + 8);
    // Baked, OutOfPan and Shine are nested inside this picture. Switching off renderers rather
    // than objects lets a later stage be shown while the ones above it stay invisible.
    inPan->GetComponent<SpriteRenderer>()->set_enabled(false);
    auto* baked = Picture("Baked", inPan->transform(), "pie.baked_" + std::string(filling) + "_" + shape, kPanHeight, {0, 0}, Item + 9);
    baked->GetComponent<SpriteRenderer>()->set_enabled(false);
    auto* out = Picture("OutOfPan", baked->transform(), "pie.out_" + std::string(filling) + "_" + shape, kPanHeight, {0, 0}, Item + 10);
    out->GetComponent<SpriteRenderer>()->set_enabled(false);
    auto* shine = Picture("Shine", out->transform(), "icon.star", 0.8f, {1.1f, 1.1f}, Item + 11);
    shine->GetComponent<SpriteRenderer>()->set_enabled(false);
    parts.emplace_back(inPan);
    // Attached to the step root and not to the pie, so it stays put when the pie moves. It is
    // drawn at three quarters size, 2.55 high.
    auto* empty = Picture("EmptyPan" + name, r, "container.pan_" + shape, kPanHeight * 0.75f, Built("StepFour", "EmptyPan"), Table);
    empty->GetComponent<SpriteRenderer>()->set_enabled(false);
    auto* rim = Picture("Inside", empty->transform(), "pie.filling_" + shape, kPanHeight * 0.75f, {0, 0}, Table + 1,
                        Color(0.56f, 0.61f, 0.66f, 0.5f));
    rim->GetComponent<SpriteRenderer>()->set_enabled(false);
    parts.emplace_back(empty);
    // The parts start inactive while their common parent is active, so activating a single part is
    // enough to bring it in.
    for (auto& p : parts) p->SetActive(false);
    set->SetActive(true);
    auto& list = i == 0 ? step->_heartPans : i == 1 ? step->_rectanglePans : step->_circlePans;
    list = parts;
  }

  // The bowl of filling with its berries and flour following it.
  const Vector2 bowlAt = Built("StepFour", "Bowl");
  auto* bowl = Picture("Bowl", r, "utensil.bowl", 2.6f, bowlAt, Item + 12);
  MakeDragItem(bowl, {3.0f, 2.4f}, Settled("StepFour", "Bowl"));
  step->_bowlAnim = bowl->transform();
  auto* berries = Picture("BowlBerries", r, "ingredient.blueberries", 1.4f, bowlAt + Vector2(0, 0.75f), Item + 11);
  auto* flour = Picture("BowlFlour", r, "icon.bubble", 1.0f, bowlAt + Vector2(0.45f, 0.85f), Item + 11, Color(1, 1, 1, 0.9f));
  // The berries and flour are siblings of the bowl, not children, so a FollowObject ties each to
  // it. The step's fields take that component, not the object.
  for (auto [g, field] : {std::pair{berries, &step->_blueberryFollowObjectComponent}, std::pair{flour, &step->_flourFollowObjectComponent}}) {
    auto* follow = g->AddComponent<FollowObject>();
    follow->ObjectToFollow = bowl->transform();
    follow->CalculateOffsetDuringRuntime = true;
    *field = follow;
  }
  // The objects are hidden rather than left out, so the step's references are filled in both
  // games.
  if (applePie) {
    bowl->SetActive(false);
    berries->SetActive(false);
    flour->SetActive(false);
  }

  // The board with the dough, the rolling pin and the five cuts.
  auto* board = Picture("Board", r, "utensil.board", 3.6f, Built("StepFour", "Board"), Table);
  Target(board, {4.2f, 2.8f}, "Dough");
  step->_itemAnim = board->transform();
  Picture("DoughPlate", r, "utensil.plate", 1.2f, Built("StepFour", "DoughPlate"), Table);
  auto* dough = DragItem("Dough", r, "ingredient.dough", 1.4f, Built("StepFour", "Dough"), Item + 13, Settled("StepFour", "Dough"));
  auto* sheet = Picture("Sheet", dough->transform(), "pie.sheet", 3.0f, {0, 0}, Item + 12);
  sheet->SetActive(false);
  // Five upright marks at x = -1, -0.5, 0, 0.5 and 1 on the sheet, hidden until their cut is made.
  // The count has to agree with CutCount.
  for (int c = 0; c < 5; ++c) {
    auto* cut = Picture("Cut" + std::to_string(c + 1), sheet->transform(), "pie.strip", 0.09f,
                        {-1.0f + 0.5f * static_cast<float>(c), 0}, Item + 13, Color(0.7f, 0.5f, 0.3f, 1));
    cut->transform()->set_localScale({2.1f / WidthOf("pie.strip", 0.09f), 1, 1});
    cut->transform()->set_localEulerAngles({0, 0, 90});
    cut->SetActive(false);
  }
  step->_doughAnim = dough->transform();
  auto* pin = HoldTool("RollingPin", r, "utensil.rolling_pin", 1.0f, Built("StepFour", "RollingPin"), Front,
                       "Audio/Pie/rolling_loop");
  step->_rollingPinAnim = pin->transform();
  step->_rollingPinAudioSource = pin->GetComponent<AudioSource>();
  auto* cuts = GameObject::Create("CuttingTracingGames", r);
  // The traces run from x = 4.2 to 6.2 with the same 0.5 spacing as the marks, so they match a
  // sheet centred at (5.2, -1.5). Changing the spacing in one loop means changing it in the other.
  for (int c = 0; c < 5; ++c)
    step->_cuttingTracingGames.emplace_back(TracingGame("Cut" + std::to_string(c + 1), cuts->transform(), "PieLine",
                                                        {4.2f + 0.5f * static_cast<float>(c), -1.5f}, -90, 0.55f, "utensil.knife", "pie.filling_circle"));

  auto* plate = Picture("Plate", r, "utensil.plate", 1.6f, Built("StepFour", "Plate"), Table);
  Target(plate, {3.4f, 2.0f}, "Plate");
  return step->gameObject();
}

GameObject* BuildStepFive(Transform* sequence, bool applePie) {
  auto* step = PieStep<BlueberryPieGameStepFive>("StepFive", sequence, "StepFive");
  Transform* r = step->transform();
  Picture("Chef", r, "character.chef", 5.0f, Built("StepFive", "Chef"), Table);
  const Vector2 pieAt = Built("StepFive", "Pies");
  Picture("Plate", r, "utensil.plate", 2.0f, {1.0f, -2.6f}, Table);
  auto* pies = GameObject::Create("Pies", r);
  pies->transform()->set_localPosition({pieAt, 0});
  // The three finished pies lie on the same spot, all hidden, and are stored in pan-type order.
  for (int i = 0; i < 3; ++i) {
    auto* pie = Picture(std::string("Pie") + kPanNames[i], pies->transform(),
                        std::string("pie.out_") + (applePie ? "apple_" : "blueberry_") + kPanShapes[i], 3.6f, {0, 0}, Item);
    pie->SetActive(false);
    step->_pies.emplace_back(pie);
  }
  // The stars start at zero scale on top of the pie, so they are unseen until scaled up.
  for (int s = 0; s < 6; ++s)
    Picture("Star" + std::to_string(s + 1), r, "icon.star", 0.8f, pieAt, Front)->transform()->set_localScale({0, 0, 1});
  return step->gameObject();
}

void BuildBlueberryPieScene(Scene&) {
  // The steps are created in playing order under the sequence's transform; false selects the
  // blueberry pictures in the two builders shared with the apple pie.
  BuildSequence("BlueberryPieSequence", [](Transform* t) {
    BuildStepOne(t);
    BuildStepTwo(t);
    BuildStepThree(t);
    BuildStepFour(t, false);
    BuildStepFive(t, false);
  });
}

}  // namespace game::BlueberryPieGame
