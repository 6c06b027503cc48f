/*
 * Builds the kitchen scene with one dressing round: the layered cook, the handler with its three
 * parts, the button column, two star bursts and the check. BuildRound wires them together and
 * leaves the round inactive under the root that PlayRoundsInTurn receives. The part buttons do not
 * exist until onGameInit, when the handler's Initialize makes them and their taps are tied to the
 * round. The order of the parts list is also the order of the handler's parts and of the places on
 * the cook, so all must be filled in the same loop.
 */
#include "games/chef_outfits/ChefOutfitsScene.h"

#include <functional>
#include <optional>
#include <string>

#include "games/chef_outfits/ChefOutfitsGame.h"
#include "minigame/touch/Tappable.h"
#include "templates/character_creator/LayeredFigure.h"
#include "templates/helpers/BadgeButton.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/tween/tween_animation.h"

namespace game {

using namespace engine;
using ChefOutfits::ChefOutfitsRound;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameTemplates::Generic_Creator::Scripts::LayeredFigure;
using MavoBase::GameUtils::Scripts::Tappable;
namespace TD = MavoBase::GameTemplates::TapDressUpGame::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kButtonSize = 2.0f;

struct Part {
  const char* id;
  const char* layer;
  float pageY;  // where it sits on the cook's page
  std::vector<const char*> outfits;
};

// A round button: its badge, and the part's icon as its first child.
Prefab PartButton() {
  return Prefab("PartButton", [] { return U::BadgeButton("PartButton", nullptr, kButtonSize); });
}

GameObject* BuildRound(Transform* parent) {
  auto* g = GameObject::Create("Wardrobe", parent);
  auto* miniGame = g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<ChefOutfitsRound>();

  // A page of 240 by 400 on a figure of 4.8 by 8 units makes 50 page points to the unit both ways.
  // The eye and part positions below are in page points.
  LayeredFigure chef("Chef", g->transform(), {-1.8f, -0.5f, 0}, {4.8f, 8.0f}, {240, 400});
  chef.AddLayer("Body", "kid.body", 10);
  chef.AddLayer("Bottom", "kid.bottom_chef", 12);
  round->eyes = chef.AddEyes("kid.iris", {102, 105}, {138, 105}, 0.3f, 0.08f, 20);
  chef.transform()->gameObject()->AddComponent<BoxCollider2D>()->set_size({3.2f, 7.6f});
  chef.transform()->gameObject()->AddComponent<Tappable>()->onTap.AddPersistentListener<ChefOutfitsRound>(
      round, &ChefOutfitsRound::OnChefTapped);
  round->chef = chef.transform();

  // The column lays its first button at the bottom: shoes, then the top, the hat on top.
  const std::vector<Part> parts = {
      {"Shoes", "Shoes", 376, {"kid.shoes_chef", "kid.shoes_red", "kid.shoes_boots"}},
      {"Top", "Top", 206, {"kid.top_chef", "kid.top_apron", "kid.top_pink"}},
      {"Hat", "Hat", 50, {"kid.hat_chef", "kid.hat_cap", "kid.hat_bandana"}},
  };
  // By part index: shoes 14, top 13, hat 16. With the body at 10 and the bottom at 12, the top
  // covers the waist and the shoes lie over both.
  const int orders[] = {14, 13, 16};
  auto* handlerObj = GameObject::Create("Outfits", g->transform());
  auto* handler = handlerObj->AddComponent<TD::TapAndDressUpGameHandler>();
  handler->character = chef.transform()->gameObject();
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& p = parts[i];
    TD::BodyPartCollection c;
    c.ID = p.id;
    // The icon is the first outfit's key with "_icon" added, such as "kid.shoes_chef_icon", fitted
    // into a square of 1.24 units inside the 2-unit button.
    c.bodyPartIcon = Art::GetFitted((std::string(p.outfits[0]) + "_icon").c_str(), {kButtonSize * 0.62f, kButtonSize * 0.62f});
    // Nothing on until the first tap: the cook starts in vest and bare feet.
    c.bodyParts.push_back({{chef.AddLayer(p.layer, nullptr, orders[i])}});
    // One sprite per outfit, to match the single renderer the part was given above.
    for (const char* key : p.outfits) c.customizableSprites.push_back({{chef.PageSprite(key)}});
    handler->customizableBodyParts.push_back(std::move(c));
    auto* place = GameObject::Create(std::string(p.id) + "Place", chef.transform())->transform();
    // 120 is the middle of the 240-wide page, so the eyes and the sparkle go to the cook's centre
    // line at the part's height.
    place->set_localPosition(chef.Local(120, p.pageY));
    round->partPlaces.emplace_back(place);
  }
  auto* panel = GameObject::Create("Buttons", handlerObj->transform());
  panel->transform()->set_position({5.8f, -0.3f, 0});
  // Steps of 2.5 for buttons of 2 leave half a unit between neighbours.
  panel->AddComponent<U::WorldSpaceVerticalLayoutGroup>()->_itemSize = 2.5f;
  // The way out for the column: 5 units to the right of wherever it stands, since the move is
  // relative. With autoPlay off it waits to be played; otherwise the buttons would leave at the
  // start.
  auto* away = panel->AddComponent<TweenAnimation>();
  away->type = TweenAnimationType::Move;
  away->relative = true;
  away->endValueV3 = {5.0f, 0, 0};
  away->duration = 0.6f;
  away->ease = Ease::InBack;
  away->autoPlay = false;
  handler->ButtonPanelParent = panel->transform();
  handler->tappableButtonTemplate = PartButton();
  handler->itemSparkle = U::StarBurst("Cheer", g->transform(), 40, 5.0f, 0.5f, Color(1, 0.85f, 0.3f, 1), Color(0.6f, 0.9f, 1, 1));
  // The handler shows it at the end, over the cook's head.
  handler->itemSparkle->transform()->set_position(chef.transform()->position() + Vector3{0, 1.5f, -0.1f});
  round->sparkle = U::StarBurst("Sparkle", g->transform(), 18, 3.0f, 0.4f, Color(1, 0.9f, 0.4f, 1), Color(1, 0.6f, 0.8f, 1));
  round->handler = handler;

  // The buttons are made when the round starts; each tap goes to its part.
  miniGame->onGameInit.AddPersistentListener<ChefOutfitsRound>(round, std::function<void(ChefOutfitsRound&)>([](ChefOutfitsRound& r) {
    // If onGameInit comes again the buttons are already there; going on would add a second
    // listener to them and count one tap twice.
    if (!r.handler || !r.handler->Buttons().empty()) return;
    r.handler->Initialize();
    for (const Ref<GameObject>& button : r.handler->Buttons()) {
      auto* tappable = button ? button->GetComponent<Tappable>() : nullptr;
      if (!tappable) continue;
      // The part's id is copied into the listener, as the loop's locals are gone by the time a tap
      // comes.
      tappable->onTap.AddPersistentListener<ChefOutfitsRound>(
          &r, std::function<void(ChefOutfitsRound&)>([id = tappable->tagToCompare](ChefOutfitsRound& self) { self.OnPartTapped(id); }));
    }
  }));

  auto* done = U::ReadyButton::Build("Done", g->transform(), {-6.6f, -3.4f, 0}, "icon.check", kButtonSize);
  done->onPressed.AddPersistentListener<ChefOutfitsRound>(round, &ChefOutfitsRound::OnDone);
  round->doneButton = done;

  // The hint holds the round by Ref and offers no place to tap once the round is gone.
  U::HintTaps(g, [self = Ref<ChefOutfitsRound>(round)]() -> std::optional<Vector3> {
    return self ? self->NextTap() : std::nullopt;
  });
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildChefOutfitsScene(Scene&) {
  GameObject* root = U::BuildPlayRoot("ChefOutfitsSequence", "background.kitchen");
  BuildRound(root->transform());
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
