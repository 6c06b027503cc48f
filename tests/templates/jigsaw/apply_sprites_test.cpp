// Dressing the puzzle pieces in one picture.
#include <gtest/gtest.h>

#include "templates/jigsaw/ApplySprites.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::MavoBase::JigsawPuzzleSimple::Scripts::ApplySprites;

// Sends the authoring message to a puzzle whose piece list has a gap, and checks that the listed
// pieces get the picture while a renderer outside the list stays bare.
TEST(ApplySprites, TheAuthoringStepGivesEveryLivePieceThePicture) {
  test::Harness h;
  auto* g = GameObject::Create("Puzzle");
  auto* apply = g->AddComponent<ApplySprites>();
  std::vector<SpriteRenderer*> pieces;
  for (int i = 0; i < 3; ++i) pieces.push_back(GameObject::Create("Piece", g->transform())->AddComponent<SpriteRenderer>());
  apply->puzzleSprite = Sprite::Create(Texture2D::Create(4, 4), Rect(0, 0, 4, 4));
  // The middle piece is destroyed and its place in the list passed as null, so the loop over the
  // pieces has to step over an empty entry.
  DestroyImmediate(pieces[1]->gameObject());
  apply->SetPuzzlePieces({pieces[0], nullptr, pieces[2]});
  auto* other = GameObject::Create("Other")->AddComponent<SpriteRenderer>();
  g->SendMessage(ApplySprites::ApplyMessage);
  EXPECT_EQ(pieces[0]->sprite(), apply->puzzleSprite);
  EXPECT_EQ(pieces[2]->sprite(), apply->puzzleSprite);
  EXPECT_EQ(other->sprite(), nullptr);
  // Without pieces it does nothing.
  auto* empty = GameObject::Create("Empty")->AddComponent<ApplySprites>();
  // The call passes if it simply returns, with neither pieces nor a picture set.
  empty->gameObject()->SendMessage(ApplySprites::ApplyMessage);
}
