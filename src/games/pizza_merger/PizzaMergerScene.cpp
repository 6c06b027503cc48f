/*
 * Assembles a merging game from a board with six plates, eleven piece templates, a row of stars
 * and a hint for an idle child. The board does the merging and raises onMerged; the round listens,
 * fills a star and then either ends the mini-game or checks whether a pair is left. Without a pair
 * the leftovers move to a tray, whose handler slides them away and has the board lay out anew. The
 * round and the hint both find pieces by searching under the board, so a piece counts only while
 * it hangs there.
 */
#include "games/pizza_merger/PizzaMergerScene.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "games/pizza_merger/PizzaMerger.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/IdleHint.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Side of the square a piece's art is fitted into. The collider radius, 0.42 of it or about 1.01,
// and the plate size, 1.25 of it or 3.0, follow from it.
constexpr float kPieceSize = 2.4f;
constexpr int kStars = 6;
constexpr float kEndDelay = 1.5f;

// The way to a pizza, a piece a level; the last four are the special pizzas.
struct Level {
  // Serves as the object's first name and as the kind that two pieces must share to merge.
  const char* tag;
  const char* art;
};
// The position in this list is the level. The board's HighestLevel of 10 needs all eleven entries,
// and indices 7 to 10 are the ones its special merges ask for.
const std::vector<Level>& Levels() {
  static const std::vector<Level> levels = {
      {"Flour", "ingredient.flour"},        {"Eggs", "ingredient.eggs"},
      {"Dough", "ingredient.dough"},        {"Sauce", "ingredient.sauce"},
      {"Tomato", "ingredient.tomato"},      {"Cheese", "ingredient.cheese"},
      {"Pizza", "food.pizza"},              {"CheesePizza", "pizza_merger.cheese_pizza"},
      {"PepperoniPizza", "pizza_merger.pepperoni_pizza"}, {"FourSeasonsPizza", "pizza_merger.four_seasons_pizza"},
      {"PartyPizza", "pizza_merger.party_pizza"},
  };
  return levels;
}

// A piece's name is its kind, or its kind and " 2" beside a twin, so scripts and a child's helper
// can tell the two apart.
class PieceName : public Behaviour {
 public:
  std::string kind;
  void Awake() override {
    std::string name = kind;
    if (Transform* parent = transform()->parent())
      for (int i = 0; i < parent->childCount(); ++i) {
        Transform* sibling = parent->GetChild(i);
        // Leaves itself out, because Piece creates the object under its plain kind and it would
        // otherwise count as its own twin.
        if (sibling != transform() && sibling->gameObject()->name() == kind) name = kind + " 2";
      }
    gameObject()->set_name(name);
  }
};

GameObject* Piece(const Level& level, AudioClip* wrong) {
  auto* g = GameObject::Create(level.tag);
  auto* picture = g->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted(level.art, {kPieceSize, kPieceSize}));
  picture->set_sortingLayerName("Foreground");
  picture->sortingOrder = 5;
  auto* circle = g->AddComponent<CircleCollider2D>();
  circle->set_radius(kPieceSize * 0.42f);
  // Merging depends on OnTriggerEnter2D, so the circle is a trigger and the piece carries a body,
  // with gravity off to keep it from falling.
  circle->set_isTrigger(true);
  g->AddComponent<Rigidbody2D>()->set_gravityScale(0.0f);
  g->AddComponent<SpriteRendererGroup>()->PopulateSpriteRenderersWithChildren();
  auto* drag = g->AddComponent<Draggable>();
  drag->shouldScale = true;
  drag->draggingScale = 1.15f;
  drag->incorrectFeedbackClip = wrong;
  drag->playIncorrectFeedbackSound = wrong != nullptr;
  auto* piece = g->AddComponent<PizzaMergerObject>();
  piece->tag = level.tag;
  piece->_restrictMovement = g->AddComponent<U::RestrictMovement>();
  g->AddComponent<PieceName>()->kind = level.tag;
  // Each new piece pops in.
  g->transform()->set_localScale({0.3f, 0.3f, 1.0f});
  tween::Scale(g->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
  return g;
}

// Fills a star for every merge, clears the board when no two pieces match, and ends the round
// when the stars are full.
class PizzaMergerRound : public Behaviour {
 public:
  Ref<SetPositionForSpawnObjects> board;
  Ref<U::StarRow> stars;
  Ref<MiniGame> miniGame;

  void Start() override {
    if (auto* b = board.get()) b->onMerged.AddListener(this, [this](GameObject*) { OnMerged(); });
  }

 private:
  void OnMerged() {
    if (_won) return;
    // Checked before the search for pairs, so a winning merge ends the round without also clearing
    // the board.
    if (stars && stars->Fill()) {
      _won = true;
      if (auto* g = miniGame.get()) g->EndGame(kEndDelay);
      return;
    }
    if (!AnyPair()) ClearBoard();
  }

  // Counts the live pieces by kind and stops at the first repeat: with Flour, Eggs, Flour the
  // third piece brings its count to 2. The piece just made is included, since the board creates it
  // before raising the event.
  bool AnyPair() const {
    std::map<std::string, int> kinds;
    for (auto* piece : board->GetComponentsInChildren<PizzaMergerObject>())
      if (!piece->merged() && ++kinds[piece->tag] > 1) return true;
    return false;
  }

  // What is left slides away on a tray of its own; the board then lays out anew.
  void ClearBoard() {
    auto* tray = GameObject::Create("Leftovers", transform());
    tray->transform()->set_position(board->transform()->position());
    for (auto* piece : board->GetComponentsInChildren<PizzaMergerObject>()) {
      // A merged piece is already being destroyed, so it stays behind.
      if (piece->merged()) continue;
      // Keeps a child from dragging a piece while the tray waits and leaves.
      if (auto* drag = piece->GetComponent<Draggable>()) drag->SetIsDraggable(false);
      // Keeps the world position, so the piece does not jump. Once off the board it no longer
      // shows up in AnyPair or in the hint's search.
      piece->transform()->SetParent(tray->transform(), true);
    }
    auto* handler = tray->AddComponent<PizzaMergerHandler>();
    // The handler passes this to LocalMove as a target and not as a step, so the tray's own
    // position is added in. From x 0 the tray goes to -22, which takes a piece at 4.6 to -17.4,
    // while the background is 20.5 wide.
    handler->offscreenOffset = tray->transform()->localPosition() + Vector3(-22.0f, 0.0f, 0.0f);
    handler->PizzaMergerHandle();
  }

  bool _won = false;
};

}  // namespace

void BuildPizzaMergerScene(Scene&) {
  auto* root = U::BuildPlayRoot("PizzaMergerSequence", "background.kitchen", {20.5f, 11.6f});

  auto* round = GameObject::Create("PizzaKitchen", root->transform());
  auto* miniGame = round->AddComponent<MiniGame>();

  auto* boardObject = GameObject::Create("Board", round->transform());
  auto* board = boardObject->AddComponent<SetPositionForSpawnObjects>();
  AudioClip* wrong = AudioClip::Load("Audio/wrong_feedback");
  // Templates are added in level order, because the board uses the level as an index. The lambda
  // copies its captures since it is called after this function has returned.
  for (const Level& level : Levels()) board->mergeObjects.emplace_back(level.tag, [level, wrong] { return Piece(level, wrong); });
  auto* spots = GameObject::Create("Spots", boardObject->transform());
  int n = 0;
  // Upper row first, each from left to right: Spot1 to Spot3, then Spot4 to Spot6. Until the first
  // shuffle this puts the two flours on Spot1 and Spot6.
  for (float y : {0.6f, -2.7f})
    for (float x : {-4.6f, 0.0f, 4.6f}) {
      auto* spot = GameObject::Create("Spot" + std::to_string(++n), spots->transform());
      spot->transform()->set_position({x, y, 0});
      auto* plate = spot->AddComponent<SpriteRenderer>();
      plate->set_sprite(Art::GetFitted("utensil.plate", {kPieceSize * 1.25f, kPieceSize * 1.25f}));
      plate->set_sortingLayerName("Foreground");
      // Below the pieces, which use order 5 in the same layer.
      plate->sortingOrder = 1;
      board->position.emplace_back(spot->transform());
    }
  board->particleSystem = U::StarBurst("MergeSparkle", boardObject->transform(), 30, 4.0f, 0.5f, Color(1, 0.6f, 0.2f, 1),
                                       Color(1, 0.95f, 0.4f, 1));
  board->sound = AudioClip::Load("Audio/Cooking/ding");

  auto* game = round->AddComponent<PizzaMergerRound>();
  game->board = board;
  game->miniGame = miniGame;
  game->stars = U::StarRow::Build(round->transform(), kStars);

  // A child who waits is shown a drag from one piece to its twin.
  auto* hint = round->AddComponent<Common::Scripts::IdleHint>();
  // A Ref and not a bare pointer, so the hint can tell when the board is gone and then offers no
  // gesture.
  Ref<SetPositionForSpawnObjects> laid(board);
  hint->gesture = [laid]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!laid) return std::nullopt;
    // Holds where the first live piece of each kind lies. The first repeat gives a gesture from
    // that earlier piece to the current one; if every kind is single, there is no hint.
    std::map<std::string, Vector3> seen;
    for (auto* piece : laid->GetComponentsInChildren<PizzaMergerObject>()) {
      if (piece->merged()) continue;
      const Vector3 p = piece->transform()->position();
      auto it = seen.find(piece->tag);
      if (it != seen.end()) return Common::Scripts::IdleHint::Gesture{it->second, p};
      seen.emplace(piece->tag, p);
    }
    return std::nullopt;
  };
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
