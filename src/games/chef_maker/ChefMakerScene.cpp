/*
 * Builds the single round in which the player changes a chef's eyes, shoes, top and hat through
 * two columns of buttons. The layered figure comes first, because the creation parts need its
 * renderers. Each part reports a switch to the round along with the spot it changed, and the round
 * sparkles there and counts. After enough changes the done button is armed, and pressing it ends
 * the round.
 */
#include "games/chef_maker/ChefMakerScene.h"

#include <functional>
#include <optional>
#include <string>

#include "games/chef_maker/ChefMakerGame.h"
#include "templates/character_creator/GenericCreationParts.h"
#include "templates/character_creator/LayeredFigure.h"
#include "templates/helpers/BadgeButton.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "engine/render/art.h"

namespace game {

using namespace engine;
using ChefMaker::ChefMakerRound;
using MavoBase::Core::Scripts::MiniGame;
namespace GC = MavoBase::GameTemplates::Generic_Creator::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kButtonSize = 1.9f;
// The icon takes 62 percent of the badge, 1.9 * 0.62 = 1.178 units, which leaves a rim around it.
constexpr float kIconSize = kButtonSize * 0.62f;

// A menu button: the badge with its icon, and the glow behind it while it is chosen.
template <class Item>
Prefab MenuButton(const char* name) {
  // The name is kept as a pointer and read whenever the prefab is built, so it must outlive this
  // call; the string literals passed below do.
  return Prefab(name, [name] {
    GameObject* g = U::BadgeButton(name, nullptr, kButtonSize);
    auto* item = g->AddComponent<Item>();
    // The icon is the badge's first child. It is fetched before the glow is added, and the glow
    // goes after it, so index 0 stays the icon.
    item->iconImage = g->transform()->GetChild(0)->GetComponent<SpriteRenderer>();
    auto* glow = GameObject::Create("Glow", g->transform())->AddComponent<SpriteRenderer>();
    glow->set_sprite(Art::GetFitted("ui.badge", {kButtonSize * 1.3f, kButtonSize * 1.3f}));
    glow->set_color(Color(1.0f, 0.78f, 0.2f, 1));
    glow->set_sortingLayerName("Foreground");
    // A low order keeps the glow behind the badge; at 1.3 times the badge's size, 2.47 units, it
    // shows as a ring.
    glow->sortingOrder = 0;
    item->selectedIndicator = glow->gameObject();
    return g;
  });
}

std::shared_ptr<Sprite> Icon(const std::string& key) { return Art::GetFitted(key, {kIconSize, kIconSize}); }

GameObject* BuildRound(Transform* parent) {
  auto* g = GameObject::Create("Maker", parent);
  auto* miniGame = g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<ChefMakerRound>();

  GC::LayeredFigure chef("Chef", g->transform(), {-0.6f, -0.5f, 0}, {4.8f, 8.0f}, {240, 400});
  chef.AddLayer("Body", "kid.body", 10);
  // The trousers belong to the figure itself: no part is made for them, so they stay the same
  // throughout.
  chef.AddLayer("Bottom", "kid.bottom_chef", 12);
  // The eyes have to exist before the eye part below, which takes its renderers from the two
  // irises.
  GC::CharacterEyeFollow* eyeFollow = chef.AddEyes("kid.iris", {102, 105}, {138, 105}, 0.3f, 0.08f, 20);
  auto* eyes = chef.transform()->gameObject()->AddComponent<GC::ActiveEyeControl>();
  eyes->_headParentTransform = chef.transform();
  round->eyes = eyes;
  round->chef = chef.transform();
  // Makes an empty marker on the middle column of the 240 pixel wide page. The round uses it as
  // the spot for the sparkle and the glance.
  auto place = [&](const char* name, float pageY) {
    auto* t = GameObject::Create(name, chef.transform())->transform();
    t->set_localPosition(chef.Local(120, pageY));
    return t;
  };

  auto* creatorObj = GameObject::Create("Creator", g->transform());
  auto* creator = creatorObj->AddComponent<GC::GenericCreator>();
  auto* categories = GameObject::Create("Categories", g->transform());
  categories->transform()->set_position({-6.9f, -0.55f, 0});
  categories->AddComponent<U::WorldSpaceVerticalLayoutGroup>()->_itemSize = 2.2f;
  auto* options = GameObject::Create("Options", g->transform());
  options->transform()->set_position({5.4f, -0.3f, 0});
  options->AddComponent<U::WorldSpaceVerticalLayoutGroup>()->_itemSize = 2.3f;
  creator->_categoryOptionsParentTransform = categories->transform();
  creator->_partOptionsParentTransform = options->transform();
  // Both columns use the same button look; only the item component differs, one choosing a
  // category and the other a look.
  creator->_categoryItemTemplate = MenuButton<GC::CategoryItemGenericCreator>("Category");
  creator->_creationPartTemplate = MenuButton<GC::PartItemGenericCreator>("Option");

  // Does what all four parts share: a key under the ChefMaker prefix and a listener that sends the
  // part's place to the round.
  auto hook = [&](GC::GenericCreationPartBase* part, const char* key, Transform* where) {
    part->_partKey = std::string("ChefMaker.") + key;
    // The place is captured by value because the listener is called long after this function has
    // returned.
    part->_onPartSwitchEvent.AddPersistentListener<ChefMakerRound>(
        round, std::function<void(ChefMakerRound&)>([at = Ref<Transform>(where)](ChefMakerRound& r) { r.OnChanged(at.get()); }));
  };
  // The column lays its first child at the bottom: eyes, shoes, top, then the hat on top.
  auto* eyesPart = GameObject::Create("Eyes", creatorObj->transform())->AddComponent<GC::GenericCreationPart_SpriteMultiple>();
  hook(eyesPart, "Eyes", place("EyesPlace", 105));
  // The eyes keep one fixed category icon, whereas the other parts turn on the dynamic one.
  eyesPart->_staticCategoryIcon = Icon("kid.iris_blue");
  // Each iris has a group of its own, and each look below holds a single sprite for them.
  eyesPart->_spriteGroups = {{{eyeFollow->_leftIris->GetComponent<SpriteRenderer>()}},
                             {{eyeFollow->_rightIris->GetComponent<SpriteRenderer>()}}};
  for (const char* key : {"kid.iris", "kid.iris_blue", "kid.iris_green"})
    eyesPart->_partOptions.emplace_back(Icon(key), std::vector{Art::GetFitted(key, {0.3f, 0.3f})});

  // Makes a part that swaps the sprite of one layer, which suits shoes and tops because only one
  // look is worn at a time.
  auto sprites = [&](const char* name, const char* key, float pageY, int order, std::vector<const char*> looks) {
    auto* part = GameObject::Create(name, creatorObj->transform())->AddComponent<GC::GenericCreationPart_Sprite>();
    hook(part, key, place((std::string(name) + "Place").c_str(), pageY));
    part->_showDynamicCategoryIcon = true;
    // The layer starts without art; its sprites come from the looks listed below.
    part->_partRenderers = {chef.AddLayer(name, nullptr, order)};
    // Each look needs two pictures: "kid.shoes_red" is drawn on the chef's page, and
    // "kid.shoes_red_icon" on the button.
    for (const char* look : looks) part->_partOptions.emplace_back(Icon(std::string(look) + "_icon"), std::vector{chef.PageSprite(look)});
  };
  // Order 14 puts the shoes over the trousers at 12, and the top at 13 lies between them.
  sprites("Shoes", "Shoes", 376, 14, {"kid.shoes_chef", "kid.shoes_red", "kid.shoes_boots"});
  sprites("Top", "Top", 206, 13, {"kid.top_chef", "kid.top_apron", "kid.top_pink"});

  // Each hat is a layer of its own: the hat chosen is shown, the others hidden.
  auto* hatPart = GameObject::Create("Hat", creatorObj->transform())->AddComponent<GC::GenericCreationPart_Object>();
  hook(hatPart, "Hat", place("HatPlace", 50));
  hatPart->_showDynamicCategoryIcon = true;
  for (const char* look : {"kid.hat_chef", "kid.hat_cap", "kid.hat_bandana"}) {
    // All hats share order 16, which works because just one of them is shown.
    SpriteRenderer* layer = chef.AddLayer(look, look, 16, false);
    hatPart->_partOptions.emplace_back(Icon(std::string(look) + "_icon"), std::vector<Ref<GameObject>>{layer->gameObject()});
  }
  // A category tap only makes a sound in the round; it is not counted as a change.
  creator->OnCategoryChanged.AddListener(round, [self = Ref<ChefMakerRound>(round)] {
    if (self) self->OnCategory();
  });
  round->creator = creator;

  auto* done = U::ReadyButton::Build("Done", g->transform(), {7.8f, -3.6f, 0}, "icon.check", 1.6f);
  // The round arms this button after its third change, and pressing it leads to the celebration.
  done->onPressed.AddPersistentListener<ChefMakerRound>(round, &ChefMakerRound::OnDone);
  round->doneButton = done;
  round->sparkle = U::StarBurst("Sparkle", g->transform(), 18, 3.0f, 0.4f, Color(1, 0.9f, 0.4f, 1), Color(1, 0.6f, 0.8f, 1));
  round->cheer = U::StarBurst("Cheer", g->transform(), 40, 5.0f, 0.5f, Color(1, 0.85f, 0.3f, 1), Color(0.6f, 0.9f, 1, 1));
  // OnStart asks for the active eye when the round begins, ahead of the first change that makes
  // the eyes look.
  miniGame->onGameInit.AddPersistentListener<ChefMakerRound>(round, &ChefMakerRound::OnStart);

  // The Ref is tested on each call, so the hint falls silent if the round no longer exists.
  U::HintTaps(g, [self = Ref<ChefMakerRound>(round)]() -> std::optional<Vector3> {
    return self ? self->NextTap() : std::nullopt;
  });
  // The round stays hidden until the sequence starts it.
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildChefMakerScene(Scene&) {
  GameObject* root = U::BuildPlayRoot("ChefMakerSequence", "background.kitchen");
  BuildRound(root->transform());
  // The count of 1 matches the one round built above.
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
