/*
 * Builds the single round in which a chef is dressed from a set of stands. The chef is a pile of
 * full-page layers whose garments start hidden, and the manager receives those layers together
 * with the icons, drop areas and stands. The mini game's init event starts the manager; its placed
 * events go to the round for stars and glances, and its complete event ends the round. The holders
 * and the events are wired in BuildRound before the round is played.
 */
#include "games/chef_dress_up/ChefDressUpScene.h"

#include <functional>
#include <optional>
#include <string>

#include "games/chef_dress_up/ChefDressUpGame.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using ChefDressUp::ChefDressUpRound;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameTemplates::DressUp::DressUpGameManager;
using MavoBase::GameTemplates::Generic_Creator::Scripts::CharacterEyeFollow;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Every layer of the chef is drawn on one page of this size, so they stack exactly.
constexpr Vector2 kChefSize{4.8f, 8.0f};
// The centre of the page, pixel (120, 200), lands here, because Page turns it into a local offset
// of zero.
constexpr Vector3 kChefAt{-2.4f, -0.5f, 0};
// Page pixels to the chef's local units (the page is 240 x 400 pixels).
Vector3 Page(float x, float y) { return {(x - 120.0f) * kChefSize.x / 240.0f, (200.0f - y) * kChefSize.y / 400.0f, 0}; }

// Every layer uses the whole page size and no offset of its own, so a garment lines up with the
// body by its place on the page; only the order decides what covers what.
SpriteRenderer* Layer(const char* name, Transform* parent, const char* art, int order, bool shown) {
  auto* g = GameObject::Create(name, parent);
  auto* sr = g->AddComponent<SpriteRenderer>();
  sr->set_sprite(Art::GetFitted(art, kChefSize));
  sr->set_sortingLayerName("Midground");
  sr->sortingOrder = order;
  g->SetActive(shown);
  return sr;
}

Transform* Iris(const char* name, Transform* head, Vector3 at) {
  auto* sr = Layer(name, head, "kid.iris", 20, true);
  // Replaces the page-sized sprite set by Layer with a small one, since an iris is moved on its
  // own instead of lying on the page.
  sr->set_sprite(Art::GetFitted("kid.iris", {0.3f, 0.3f}));
  sr->transform()->set_localPosition(at + Vector3{0, 0, -0.01f});
  return sr->transform();
}

// Where a garment is dropped: a box the size of the object's scale.
Transform* Area(const char* name, Transform* chef, Vector3 at, Vector2 size) {
  auto* t = GameObject::Create(name, chef)->transform();
  t->set_localPosition(at);
  // The size is carried by the scale because the area has no collider or picture to hold it.
  t->set_localScale({size.x, size.y, 1});
  return t;
}

// A stand: its picture, and the holders of its icons as its first children.
Transform* Stand(const char* name, Transform* parent, const char* art, Vector2 box, Vector3 at) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_position(at);
  auto* sr = g->AddComponent<SpriteRenderer>();
  sr->set_sprite(Art::GetFitted(art, box));
  sr->set_sortingLayerName("Midground");
  sr->sortingOrder = 2;
  return g->transform();
}

Transform* Holder(const char* name, Transform* stand, Vector3 at) {
  auto* g = GameObject::Create(name, stand);
  g->transform()->set_localPosition(at);
  // Holders start hidden; they only mark where an icon belongs on its stand.
  g->SetActive(false);
  return g->transform();
}

GameObject* BuildRound(Transform* parent) {
  auto* g = GameObject::Create("Dressing", parent);
  auto* miniGame = g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<ChefDressUpRound>();

  auto* chef = GameObject::Create("Chef", g->transform())->transform();
  chef->set_position(kChefAt);
  // The orders run body 10, trousers 12, jacket 13, clogs 14, hat 16 and irises 20. The jacket
  // therefore hangs over the trousers, and the clogs cover their hems.
  Layer("Body", chef, "kid.body", 10, true);
  auto* hat = Layer("Hat", chef, "kid.hat_chef", 16, false);
  auto* top = Layer("Top", chef, "kid.top_chef", 13, false);
  auto* bottom = Layer("Bottom", chef, "kid.bottom_chef", 12, false);
  auto* shoes = Layer("Shoes", chef, "kid.shoes_chef", 14, false);
  // The head adds no offset to the chef, so page positions can be used for the irises directly.
  auto* head = GameObject::Create("Head", chef)->transform();
  auto* eyes = head->gameObject()->AddComponent<CharacterEyeFollow>();
  // At 0.02 units a pixel, Page(102, 105) gives x = -18 * 0.02 = -0.36 and y = 95 * 0.02 = 1.9.
  // The other eye mirrors it at x = 0.36.
  eyes->_leftIris = Iris("LeftIris", head, Page(102, 105));
  eyes->_rightIris = Iris("RightIris", head, Page(138, 105));
  eyes->_irisFreeMoveRadius = 0.08f;

  auto* managerObj = GameObject::Create("Wardrobe", g->transform());
  auto* m = managerObj->AddComponent<DressUpGameManager>();
  // The icons are fitted to boxes of their own, not to the chef's page, because they hang on the
  // stands as separate pictures.
  m->_hatIcon = Art::GetFitted("kid.hat_chef_icon", {2.6f, 1.6f});
  m->_topIcon = Art::GetFitted("kid.top_chef_icon", {3.2f, 2.3f});
  m->_bottomIcon = Art::GetFitted("kid.bottom_chef_icon", {2.3f, 2.6f});
  m->_shoesIcon = Art::GetFitted("kid.shoes_chef_icon", {2.6f, 1.3f});
  // These are the hidden layers made above; the icon is what the child drags, the layer is what
  // the chef wears.
  m->_hatParts = {hat->gameObject()};
  m->_topParts = {top->gameObject()};
  m->_bottomParts = {bottom->gameObject()};
  m->_shoesParts = {shoes->gameObject()};
  // Generous areas around each part of the body: small hands drop roughly.
  m->_hatPosition = Area("HatArea", chef, Page(120, 70), {3.8f, 3.0f});
  m->_topPosition = Area("TopArea", chef, Page(120, 206), {4.0f, 2.4f});
  // Centred at y = (200 - 305) * 0.02 = -2.1 and 2.2 high, so it reaches from -3.2 to -1.0 on the
  // chef.
  m->_bottomPosition = Area("BottomArea", chef, Page(120, 305), {3.2f, 2.2f});
  m->_shoesPosition = Area("ShoesArea", chef, Page(120, 376), {4.2f, 1.4f});
  // The first stand comes once the round has shown; the others as soon as the last has gone.
  m->_hatDelay = 0.4f;

  Transform* hatStand = Stand("HatStand", managerObj->transform(), "kid.hat_stand", {2.4f, 8.0f}, {5.6f, -0.6f, 0});
  Holder("HatHolder", hatStand, {0, 3.45f, 0});
  Transform* hanger = Stand("Hanger", managerObj->transform(), "kid.rail", {4.6f, 1.6f}, {4.8f, 3.3f, 0});
  // The hanger serves two garments, so it has two holders, the jacket's before the trousers'. Both
  // hang about 2 units below the rail, near y = 1.3 in the world.
  Holder("TopHolder", hanger, {0, -1.95f, 0});
  Holder("BottomHolder", hanger, {0, -2.0f, 0});
  Transform* rack = Stand("ShoeRack", managerObj->transform(), "kid.shoe_rack", {3.2f, 1.8f}, {5.6f, -3.6f, 0});
  Holder("ShoesHolder", rack, {0, 0.6f, 0});
  m->_clothStand = hatStand;
  m->_hanger = hanger;
  m->_shoeRack = rack;
  m->_particleEffect = U::StarBurst("Sparkle", g->transform(), 20, 3.0f, 0.4f, Color(1, 0.9f, 0.4f, 1), Color(1, 0.6f, 0.8f, 1));

  round->manager = m;
  round->eyes = eyes;
  round->chef = chef;
  // Four stars for four garments: OnPlaced fills one each time, so the row is full when the chef
  // is dressed.
  round->starRow = U::StarRow::Build(g->transform(), 4);
  round->cheer = U::StarBurst("Cheer", g->transform(), 40, 5.0f, 0.5f, Color(1, 0.85f, 0.3f, 1), Color(0.6f, 0.9f, 1, 1));

  // The manager begins with the mini game's init event, by which time its stands and areas must be
  // set.
  miniGame->onGameInit.AddPersistentListener<DressUpGameManager>(m, &DressUpGameManager::OnGameInit);
  // Pairs each event with the area of its garment, so one handler serves all four and the eyes
  // know where to look.
  const std::pair<Event<>*, Transform*> placed[] = {{&m->OnHatPlaced, m->_hatPosition.get()},
                                                    {&m->OnTopPlaced, m->_topPosition.get()},
                                                    {&m->OnBottomPlaced, m->_bottomPosition.get()},
                                                    {&m->OnShoesPlaced, m->_shoesPosition.get()}};
  for (const auto& [event, place] : placed)
    event->AddPersistentListener<ChefDressUpRound>(
        round, std::function<void(ChefDressUpRound&)>([place = Ref<Transform>(place)](ChefDressUpRound& r) {
          // The place is captured by value, since the listener outlives this loop and its
          // variables.
          r.OnPlaced(place.get());
        }));
  m->OnGameComplete.AddPersistentListener<ChefDressUpRound>(round, &ChefDressUpRound::OnDressed);

  // The hint is asked for again and again, so it looks up the round through a Ref and gives
  // nothing once the round is gone.
  U::HintDrags(g, [self = Ref<ChefDressUpRound>(round)]() -> std::optional<std::pair<Vector3, Vector3>> {
    return self ? self->NextDrag() : std::nullopt;
  });
  // Hidden until its turn in the sequence.
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildChefDressUpScene(Scene&) {
  GameObject* root = U::BuildPlayRoot("ChefDressUpSequence", "background.kitchen");
  BuildRound(root->transform());
  // One round was built under the root, so the count is 1.
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
