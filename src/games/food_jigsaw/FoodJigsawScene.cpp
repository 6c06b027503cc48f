/*
 * Builds two jigsaw rounds on the same board, a pizza cut 2 x 2 and a cake cut 3 x 2, and plays
 * them in turn under one root. Cell gives the places on the board, Board draws the empty cells
 * there, and Piece cuts the matching part out of the picture; all three must agree on how columns
 * and rows are counted. Each round is put together on an inactive object. Its MiniGame's init
 * event starts the jigsaw manager, and a round component adds sounds and the idle hint.
 */
#include "games/food_jigsaw/FoodJigsawScene.h"

#include <functional>
#include <string>
#include <vector>

#include "games/food_jigsaw/FoodJigsawRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "minigame/touch/basic/Container.h"
#include "templates/helpers/PlayScene.h"
#include "templates/jigsaw/JigsawPuzzlePartsManager.h"
#include "templates/jigsaw/JigsawRandomGameManager.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FoodJigsaw::PartsRound;
using FoodJigsaw::RandomRound;
using MavoBase::Core::GameTemplates::JigsawPuzzleParts::JigsawPuzzlePartsManager;
using MavoBase::Core::GameTemplates::JigsawPuzzleRandom::JigsawRandomGameManager;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::Counter;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using MavoBase::GameUtils::Scripts::Basic::Container;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// The board: a square picture on a card, left of where the pieces wait.
constexpr float kBoard = 5.4f;
// 540 pixels at the 100 pixels per unit used for the sprites make exactly kBoard, 5.4 units.
// Changing one of the three alone would make the pictures too large or too small for their cells.
constexpr int kBoardPixels = 540;
const Vector3 kBoardAt{-2.6f, -0.45f, 0};
const Color kCard(1, 0.97f, 0.88f, 1);
const Color kFrame(0.55f, 0.33f, 0.2f, 1);

SpriteRenderer* Drawn(const std::string& name, Transform* parent, std::shared_ptr<Sprite> sprite, Color tint, int order,
                      const char* layer = "Default") {
  return U::Drawing(name, parent, std::move(sprite), layer, order, tint);
}

// Piece (col, row) of a columns x rows cut: its card, its part of the picture and a thin frame.
GameObject* Piece(const std::string& name, Transform* parent, const std::shared_ptr<Sprite>& picture, int col, int row,
                  int columns, int rows) {
  const float w = kBoard / static_cast<float>(columns), h = kBoard / static_cast<float>(rows);
  auto* g = GameObject::Create(name, parent);
  // The frame is the piece's own drawing: a finger finds the piece before the slot under it.
  auto* frame = g->AddComponent<SpriteRenderer>();
  // The frame has the full cell size and the card is 0.08 smaller, which leaves a border of 0.04
  // on each side. Orders 5, 6 and 7 stack frame, card and picture.
  frame->set_sprite(U::PlainSprite({w, h}));
  frame->set_color(kFrame);
  frame->sortingOrder = 5;
  Drawn("Card", g->transform(), U::PlainSprite({w - 0.08f, h - 0.08f}), kCard, 6);
  const float px = static_cast<float>(kBoardPixels) / static_cast<float>(columns);
  const float py = static_cast<float>(kBoardPixels) / static_cast<float>(rows);
  // Cuts the piece from the shared texture without copying it. In a 3 x 2 cut a piece is 180 x 270
  // pixels, so piece (2, 1) takes the rectangle at (360, 270) and comes out 1.8 x 2.7 units, the
  // size of its cell.
  auto part = Sprite::Create(picture->texture(), Rect(col * px, row * py, px, py), {0.5f, 0.5f}, 100.0f);
  Drawn("Picture", g->transform(), part, Color::white(), 7);
  g->AddComponent<BoxCollider2D>()->set_size({w, h});
  g->AddComponent<SpriteRendererGroup>()->populateOnStart = true;
  auto* d = g->AddComponent<Draggable>();
  d->dragDelay = 0.05f;
  // A wrong drop shakes the piece and sends it back, so it is never left lying on the board away
  // from a slot.
  d->onIncorrectHandle = Draggable::ObjectResetType::ShakeAndResetPosition;
  d->resetDuration = 0.35f;
  return g;
}

// Centre of a cell relative to the board's centre, with row 0 at the bottom. In a 3 x 2 cut cell
// (2, 1) lies at x = 2.5 x 1.8 - 2.7 = 1.8 and y = 1.5 x 2.7 - 2.7 = 1.35. Callers must place the
// result under an object that stands at kBoardAt.
Vector3 Cell(int col, int row, int columns, int rows) {
  const float w = kBoard / static_cast<float>(columns), h = kBoard / static_cast<float>(rows);
  return {(static_cast<float>(col) + 0.5f) * w - kBoard * 0.5f, (static_cast<float>(row) + 0.5f) * h - kBoard * 0.5f, 0};
}

// The board's card and outline, under everything.
void Board(Transform* parent, const std::vector<Vector3>& cells, Vector2 cell) {
  auto* frame = Drawn("BoardFrame", parent, U::PlainSprite({kBoard + 0.3f, kBoard + 0.3f}), kFrame, 0, "Background");
  frame->transform()->set_position(kBoardAt);
  Drawn("BoardCard", frame->transform(), U::PlainSprite({kBoard, kBoard}), Color(1, 0.93f, 0.8f, 1), 1, "Background");
  // The cells hang under the frame at kBoardAt, so the same local positions serve here and for the
  // slots. Each drawing is 0.12 smaller than its cell, which lets the card show between them as
  // grid lines.
  for (size_t i = 0; i < cells.size(); ++i) {
    auto* slot = Drawn("Cell" + std::to_string(i), frame->transform(), U::PlainSprite(cell - Vector2{0.12f, 0.12f}),
                       Color(0.94f, 0.84f, 0.68f, 1), 2, "Background");
    slot->transform()->set_localPosition(cells[i]);
  }
}

void OnMiniGameStart(MiniGame* miniGame, std::function<void()> start) {
  miniGame->onGameInit.AddPersistentListener(std::move(start));
}

// The pizza: a 2 x 2 cut on one sprite (piece, slot, piece, slot...); the pieces pop in beside
// the board, each a little turned.
void BuildPartsRound(Transform* parent) {
  auto* g = GameObject::Create("PizzaJigsaw", parent);
  g->SetActive(false);
  auto* miniGame = g->AddComponent<MiniGame>();
  std::vector<Vector3> cells;
  // Rows outside, columns inside: cell k is column k % 2 of row k / 2, the same formula the loop
  // over the pieces uses below.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) cells.push_back(Cell(col, row, 2, 2));
  Board(g->transform(), cells, {kBoard / 2, kBoard / 2});
  auto picture = Art::GetPixels("food.pizza", {kBoardPixels, kBoardPixels}, 100.0f);

  // The outline of the picture; the whole picture waits inside it for the end.
  auto* line = GameObject::Create("DottedLine", g->transform());
  line->transform()->set_position(kBoardAt);
  auto* lineSprite = line->AddComponent<SpriteRenderer>();
  lineSprite->set_sprite(picture);
  lineSprite->set_color(Color(0.3f, 0.2f, 0.1f, 0.18f));
  lineSprite->set_sortingLayerName("Background");
  lineSprite->sortingOrder = 3;
  // Hangs under the outline and so lies exactly on the board. Orders 30 and 31 put it over the
  // pieces, which use 5 to 7 in the same layer.
  auto* final = GameObject::Create("FinalImage", line->transform());
  Drawn("Card", final->transform(), U::PlainSprite({kBoard, kBoard}), kCard, 30);
  Drawn("Picture", final->transform(), picture, Color::white(), 31);
  final->SetActive(false);

  auto* area = GameObject::Create("SplitArea", g->transform());
  area->transform()->set_position(kBoardAt);
  auto* manager = g->AddComponent<JigsawPuzzlePartsManager>();
  // Waiting places and turns are listed by piece and do not mirror the cut: piece 1, the lower
  // right quarter, waits in the upper right, and piece 3, the upper right quarter, in the upper
  // left.
  const Vector3 waits[] = {{6.4f, -1.3f, 0}, {8.9f, 1.3f, 0}, {8.9f, -1.3f, 0}, {6.4f, 1.3f, 0}};
  const float turns[] = {-8, 6, 10, -5};
  for (int k = 0; k < 4; ++k) {
    const int col = k % 2, row = k / 2;
    auto* piece = Piece("Piece" + std::to_string(k), area->transform(), picture, col, row, 2, 2);
    piece->transform()->set_localPosition(cells[static_cast<size_t>(k)]);
    // The piece starts on its own cell at zero size, so it cannot be seen until the manager brings
    // it in.
    piece->transform()->set_localScale({0, 0, 0});
    auto* slot = GameObject::Create("Slot" + std::to_string(k), area->transform());
    slot->transform()->set_localPosition(cells[static_cast<size_t>(k)]);
    // Much smaller than the 2.7 unit cell, so the colliders of neighbouring slots stay 1.7 units
    // apart.
    slot->AddComponent<BoxCollider2D>()->set_size({1.0f, 1.0f});
    slot->AddComponent<Container>()->animDuration = 0.3f;
    // One entry per piece, added in the same order as the pieces: where it waits, how it is turned
    // and its waiting scale, a little under full size.
    manager->_partsData.push_back({waits[k], {0, 0, turns[k]}, {0.92f, 0.92f, 1}});
  }
  manager->_splitArea = area->transform();
  manager->_dottedLine = line->transform();
  manager->_finalImage = final;
  // The listener holds a Ref and checks it, so an init event that comes after the manager is gone
  // does nothing.
  OnMiniGameStart(miniGame, [ref = Ref<JigsawPuzzlePartsManager>(manager)] {
    if (ref) ref->OnGameInit();
  });
  auto* round = g->AddComponent<PartsRound>();
  round->manager = manager;
  round->hint = g->AddComponent<Common::Scripts::IdleHint>();
}

// The cake: a 3 x 2 cut; the pieces wait in a column on the right and slide in; a held piece
// shows its slot's outline.
void BuildRandomRound(Transform* parent) {
  auto* g = GameObject::Create("CakeJigsaw", parent);
  g->SetActive(false);
  auto* miniGame = g->AddComponent<MiniGame>();
  auto picture = Art::GetPixels("food.cake", {kBoardPixels, kBoardPixels}, 100.0f);
  std::vector<Vector3> cells;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) cells.push_back(Cell(col, row, 3, 2));
  Board(g->transform(), cells, {kBoard / 3, kBoard / 2});
  // The whole picture, dim until every piece is in: drawn by the round's own object, which the
  // sequence puts at the origin, so its pivot carries it onto the board.
  auto* whole = g->AddComponent<SpriteRenderer>();
  // Works out to about (0.981, 0.583). The picture's centre then lies (0.5 - 0.981) x 5.4 = -2.6
  // units across and (0.5 - 0.583) x 5.4 = -0.45 units up from the object, which is kBoardAt.
  const Vector2 pivot{0.5f - kBoardAt.x / kBoard, 0.5f - kBoardAt.y / kBoard};
  whole->set_sprite(Sprite::Create(picture->texture(), Rect(0, 0, kBoardPixels, kBoardPixels), pivot, 100.0f));
  whole->set_color(Color(1, 1, 1, 0.25f));
  whole->set_sortingLayerName("Background");
  whole->sortingOrder = 3;
  auto* board = GameObject::Create("Board", g->transform());
  board->transform()->set_position(kBoardAt);
  auto* slots = GameObject::Create("Slots", board->transform());
  auto* tray = GameObject::Create("Tray", board->transform());
  for (int i = 0; i < 6; ++i) {
    auto* slot = GameObject::Create("Slot" + std::to_string(i), slots->transform());
    slot->transform()->set_localPosition(cells[static_cast<size_t>(i)]);
    auto* outline = slot->AddComponent<SpriteRenderer>();
    outline->set_sprite(U::PlainSprite({kBoard / 3 - 0.1f, kBoard / 2 - 0.1f}));
    outline->set_color(Color(1, 0.85f, 0.3f, 0.55f));
    // Above the board's drawings in the Background layer but below the pieces, whose lowest
    // drawing has order 5.
    outline->sortingOrder = 4;
    slot->AddComponent<BoxCollider2D>()->set_size({0.9f, 0.9f});
    auto* c = slot->AddComponent<Container>();
    // Piece i carries the same tag, so each slot matches just one piece of the six.
    c->tagToCompare = "Piece" + std::to_string(i);
    // A placed piece moves under its slot, and RandomRound::HintGesture relies on this parent to
    // tell placed pieces from loose ones.
    c->storageParent = slot->transform();
    c->useFixedPositions = true;
    c->fixedPositions = {{0, 0, 0}};
    c->animate = true;
    c->animDuration = 0.3f;
    c->setSortingLayer = true;
    c->sortingLayer = "Default";
    c->setScaleOnHandle = true;
    // Pieces wait at 0.8 of their size; the slot brings them back to 1 so that they fill the cell.
    c->childLocalScale = 1;
  }
  // The tray's holders, in an order that is not the picture's.
  const int order[] = {4, 1, 5, 0, 3, 2};
  for (int k = 0; k < 6; ++k) {
    const int i = order[k];
    // The holder is named after its piece, not its place in the tray, because the sort further
    // down finds holders by name. That sort changes only the order among siblings, so each piece
    // keeps its waiting place.
    auto* holder = GameObject::Create("Holder" + std::to_string(i), tray->transform());
    // The first three holders go in the left column and the rest in the right, from the top down
    // at y = 1.15, -1.1 and -3.35. A waiting piece is 2.7 x 0.8 = 2.16 units high, which just fits
    // the step of 2.25.
    holder->transform()->set_position({k < 3 ? 3.6f : 5.7f, 1.6f - static_cast<float>(k % 3) * 2.25f - 0.45f, 0});
    auto* piece = Piece("Piece" + std::to_string(i), holder->transform(), picture, i % 3, i / 3, 3, 2);
    piece->transform()->set_localScale({0.8f, 0.8f, 1});
    piece->GetComponent<Draggable>()->tagToCompare = "Piece" + std::to_string(i);
  }
  // Pieces and slots pair up in descendant order: slot i's piece must come i-th too.
  for (int i = 0; i < 6; ++i)
    tray->transform()->Find("Holder" + std::to_string(i))->SetSiblingIndex(i);
  g->AddComponent<Counter>();
  auto* manager = g->AddComponent<JigsawRandomGameManager>();
  OnMiniGameStart(miniGame, [ref = Ref<JigsawRandomGameManager>(manager)] {
    if (ref) ref->OnGameInit();
  });
  auto* round = g->AddComponent<RandomRound>();
  round->manager = manager;
  round->hint = g->AddComponent<Common::Scripts::IdleHint>();
}

}  // namespace

void BuildFoodJigsawScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodJigsawSequence", "background.kitchen");
  BuildPartsRound(root->transform());
  BuildRandomRound(root->transform());
  // The count must match the number of rounds built above.
  U::PlayRoundsInTurn(root, 2);
}

}  // namespace game
