/*
 * Builds the scratch card scene, one switched-off round per hidden picture. Each round stacks a
 * card, the picture and a grid of cover pieces, each piece with its own collider, then hands them
 * with the guiding hand and the progress bar to a ScratchCardManager. A FoodScratchRound on the
 * same object holds that manager and the idle hint, and does the rest of the wiring when it
 * starts. The sequence on the root plays the rounds one after another.
 */
#include "games/food_scratch/FoodScratchScene.h"

#include <string>
#include <vector>

#include "games/food_scratch/FoodScratchRound.h"
#include "minigame/MiniGame.h"
#include "templates/helpers/PlayScene.h"
#include "templates/scratch_card/ScratchCardManager.h"
#include "engine/anim/animator_data.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;
using FoodScratch::FoodScratchRound;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameTemplates::ScratchCard::Scripts::ScratchCardManager;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// The cover: 10 x 7 pieces of 64 pixels at 100 a unit.
constexpr int kColumns = 10, kRows = 7, kPiecePixels = 64;
// One piece is 0.64 units wide, so the whole cover measures 6.4 by 4.48 units, inside the 7.2 by
// 5.2 card.
constexpr float kPiece = kPiecePixels / 100.0f;
const Vector3 kCardAt{0, -0.3f, 0};

struct Round {
  const char* name;
  const char* picture;
};

SpriteRenderer* Drawn(const char* name, Transform* parent, std::shared_ptr<Sprite> sprite, Vector3 at, const char* layer,
                      int order) {
  auto* sr = U::Drawing(name, parent, std::move(sprite), layer, order);
  // This sets the world position, so callers pass the final place whatever the parent's own offset
  // is.
  sr->transform()->set_position(at);
  return sr;
}

// The bar under the card: its fill's width follows the animator's one state, scrubbed.
Animator* ProgressBar(Transform* parent) {
  auto* bar = GameObject::Create("ProgressBar", parent);
  bar->transform()->set_position(kCardAt + Vector3{0, -3.15f, 0});
  const Vector3 at = bar->transform()->position();
  Drawn("Frame", bar->transform(), U::PlainSprite({5.2f, 0.42f}), at, "Midground", 20)->set_color(Color(0.36f, 0.23f, 0.16f, 1));
  Drawn("Back", bar->transform(), U::PlainSprite({5.0f, 0.26f}), at, "Midground", 21)->set_color(Color(1, 0.97f, 0.9f, 1));
  // Grows from the left end: the animator scales "Fill", which holds the drawing right of it.
  auto* fill = GameObject::Create("Fill", bar->transform());
  // Half of the 5.0 wide drawing, which puts this object on the bar's left end and the drawing's
  // middle 2.5 to its right.
  fill->transform()->set_localPosition({-2.5f, 0, 0});
  Drawn("Drawing", fill->transform(), U::PlainSprite({5.0f, 0.26f}), at, "Midground", 22)->set_color(Color(0.45f, 0.8f, 0.35f, 1));
  // The drawing is placed before the width goes to zero: under a parent with no width, a world
  // position could not be turned into a local one.
  fill->transform()->set_localScale({0, 1, 1});
  auto* animator = bar->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(AnimatorData::Load("Animators/FoodScratch/ProgressBar"));
  // With no speed of its own the animation stands still until something sets its place, so the bar
  // shows progress and not time.
  animator->set_speed(0);
  return animator;
}

void BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  g->SetActive(false);
  g->AddComponent<MiniGame>();
  Drawn("Card", g->transform(), Art::GetFitted("scratch.card", {7.2f, 5.2f}), kCardAt, "Background", 1);
  auto* picture = Drawn("Picture", g->transform(), Art::GetFitted(r.picture, {4.2f, 4.2f}), kCardAt, "Default", 1);
  picture->set_color(Color(1, 1, 1, 0.75f));

  auto cover = Art::GetPixels("scratch.cover", {kColumns * kPiecePixels, kRows * kPiecePixels});
  auto* pieces = GameObject::Create("Cover", g->transform());
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      // All pieces share the one cover texture and each shows its own 64 pixel square, so together
      // they look like a single sheet.
      auto piece = Sprite::Create(cover->texture(),
                                  Rect(static_cast<float>(col * kPiecePixels), static_cast<float>(row * kPiecePixels),
                                       kPiecePixels, kPiecePixels),
                                  {0.5f, 0.5f}, 100.0f);
      // Centres the grid on the card: column 0 lies at (0 - 4.5) * 0.64 = -2.88 and column 9 at
      // 2.88, while row 0 is the lowest, 1.92 under the middle.
      const Vector3 at = kCardAt + Vector3{(static_cast<float>(col) - (kColumns - 1) * 0.5f) * kPiece,
                                           (static_cast<float>(row) - (kRows - 1) * 0.5f) * kPiece, 0};
      auto* sr = Drawn(("Piece" + std::to_string(row * kColumns + col)).c_str(), pieces->transform(), piece, at, "Midground", 1);
      // The collider is as big as the piece, so neighbours touch and a finger finds no gap between
      // them.
      sr->gameObject()->AddComponent<BoxCollider2D>()->set_size({kPiece, kPiece});
    }
  }

  auto* hand = GameObject::Create("Hand", g->transform());
  hand->transform()->set_position(kCardAt + Vector3{-1.2f, -0.4f, 0});
  Drawn("Drawing", hand->transform(), Art::GetFitted("icon.hand", {1.6f, 1.6f}, {0.3f, 0.9f}), hand->transform()->position(),
        "Foreground", 30);
  // The tween moves the parent, not the drawing, and swings between the two places without end.
  tween::Move(hand->transform(), kCardAt + Vector3{1.2f, 0.3f, 0}, 0.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  hand->SetActive(false);

  auto* manager = g->AddComponent<ScratchCardManager>();
  manager->_colliderParent = pieces->transform();
  manager->_finalImageSpriteRenderer = picture;
  manager->_handTransform = hand;
  manager->_progressBarAnim = ProgressBar(g->transform());
  // This must be the name of the state in the bar's animation data.
  manager->_progressBarAnimStateName = "Fill";
  // Half the cover plus a margin of 0.2: 3.4 by 2.44. FoodScratchRound measures from the card's
  // centre against these same numbers to tell a touch beside the card.
  manager->_cardSize = {kColumns * kPiece * 0.5f + 0.2f, kRows * kPiece * 0.5f + 0.2f};
  manager->scratchRadius = 0.3f;
  auto* round = g->AddComponent<FoodScratchRound>();
  round->card = manager;
  // The hint has no gesture yet; the round sets it in Start.
  round->hint = g->AddComponent<Common::Scripts::IdleHint>();
}

}  // namespace

void BuildFoodScratchScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodScratchSequence", "background.home");
  const std::vector<Round> rounds = {{"IceCreamCard", "food.ice_cream"}, {"PizzaCard", "food.pizza"}};
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
