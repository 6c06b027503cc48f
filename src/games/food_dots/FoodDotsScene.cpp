/*
 * Builds three dot-to-dot rounds from a picture and a list of points around it. Each round holds
 * the finished picture, a drawing group with the dots, the pen and its two lines, and a CTDHandler
 * that is given all of these. FoodDotsRound then gets the handler and the idle hint, which it
 * connects when it starts. The rounds stay inactive until the root is played through in turn.
 */
#include "games/food_dots/FoodDotsScene.h"

#include <string>
#include <vector>

#include "games/food_dots/FoodDotsRound.h"
#include "minigame/touch/hover_action/TimerHoverAction.h"
#include "templates/connect_the_dots/CTDPen.h"
#include "templates/helpers/PlayScene.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;
using FoodDots::FoodDotsRound;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
namespace CTD = MavoBase::GameTemplates::ConnectTheDots::Scripts;
namespace Pen = MavoBase::GameUtils::Connect_The_Dots::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

struct Round {
  const char* name;
  const char* picture;
  float size;
  // Around the picture, in order; the first is where the crayon starts.
  std::vector<Vector2> dots;
};

Prefab DotDrawing(int number) {
  // The number is captured by value, because the function runs after DotDrawing has returned.
  return Prefab("Dot", [number] {
    auto* g = GameObject::Create("Dot");
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->set_sprite(Art::GetFitted("dots.dot_" + std::to_string(number), {0.9f, 0.9f}));
    return g;
  });
}

// A twinkle left along a joined line.
Prefab Sparkle() {
  return Prefab("Sparkle", [] {
    auto* g = GameObject::Create("Sparkle");
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->set_sprite(Art::GetFitted("icon.sparkle", {0.5f, 0.5f}));
    sr->set_sortingLayerName("Midground");
    sr->sortingOrder = 40;
    // Set before the tween, which grows from the scale it finds: the sparkle swings between 0.4
    // and 1.0, half a second each way, without end.
    g->transform()->set_localScale({0.4f, 0.4f, 0.4f});
    tween::Scale(g->transform(), 1.0f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    return g;
  });
}

// Both of the pen's lines share this layer and order, above the picture and below the crayon at
// 50.
LineRenderer* Line(const char* name, Transform* parent, Color a, Color b, float width) {
  auto* line = GameObject::Create(name, parent)->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = width;
  line->startColor = a;
  line->endColor = b;
  line->set_sortingLayerName("Midground");
  line->sortingOrder = 30;
  return line;
}

void BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // Off before any component is added, so nothing in the round is active while half wired.
  g->SetActive(false);
  g->AddComponent<MiniGame>();

  auto* pictureObj = GameObject::Create("Picture", g->transform());
  pictureObj->transform()->set_position({0, -0.6f, 0});
  auto* picture = pictureObj->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted(r.picture, {r.size, r.size}));
  // The picture and the drawing have separate groups, so the handler can treat the finished image
  // and the dots with their lines as two things.
  auto* pictureGroup = pictureObj->AddComponent<SpriteRendererGroup>();
  pictureGroup->spriteRenderers = {picture};

  auto* drawing = GameObject::Create("Drawing", g->transform());
  auto* drawingGroup = drawing->AddComponent<SpriteRendererGroup>();
  auto* dots = GameObject::Create("Dots", drawing->transform());
  dots->AddComponent<SpriteRendererGroup>();
  // Dots are listed relative to the picture's centre and get the same -0.6 shift as the picture.
  // The pie's first dot (-2.3, 0) ends up at (-2.3, -0.6). Change one shift and the other must
  // follow.
  for (size_t i = 0; i < r.dots.size(); ++i)
    GameObject::Create("Dot", dots->transform())->transform()->set_position({r.dots[i] + Vector2{0, -0.6f}, 0});

  auto* penObj = GameObject::Create("Pen", drawing->transform());
  auto* crayon = GameObject::Create("Crayon", penObj->transform())->AddComponent<SpriteRenderer>();
  // The pivot is a fifth of the way in from the corner, so that spot of the drawing, not its
  // middle, sits on the pen's position.
  crayon->set_sprite(Art::GetFitted("dots.pencil", {1.8f, 1.8f}, {0.2f, 0.2f}));
  crayon->set_sortingLayerName("Midground");
  crayon->sortingOrder = 50;
  // Small enough that a dot next to the one it rests on can still be tapped.
  penObj->AddComponent<CircleCollider2D>()->set_radius(0.55f);
  auto* timer = penObj->AddComponent<MavoBase::GameUtils::Scripts::Basic::HoverAction::TimerHoverAction>();
  timer->TimeInSeconds = 0.15f;
  auto* pen = penObj->AddComponent<Pen::CTDPen>();
  pen->isHover = true;
  pen->dragDelay = 0.05f;
  pen->onIncorrectHandle = MavoBase::GameUtils::Scripts::Draggable::ObjectResetType::ResetPosition;
  // The joined line ends in the colour the current line starts with, so the two meet without a
  // step in colour; the current one is also thinner, 0.12 against 0.16.
  pen->completedLineRenderer = Line("CompletedLine", drawing->transform(), Color(1, 0.45f, 0.35f, 1), Color(1, 0.6f, 0.2f, 1), 0.16f);
  pen->currentLineRenderer = Line("CurrentLine", drawing->transform(), Color(1, 0.6f, 0.2f, 1), Color(1, 0.8f, 0.3f, 1), 0.12f);
  pen->_shineForLinerendererLst = {Sparkle()};

  auto* handler = g->AddComponent<CTD::CTDHandler>();
  handler->dotsParent = dots->transform();
  handler->_finalImage = pictureGroup;
  handler->_dotsImage = drawingGroup;
  // One drawing for each dot, in the same order, numbered from 1: index 0 uses "dots.dot_1". A
  // longer list of dots needs art for the higher numbers too.
  for (size_t i = 0; i < r.dots.size(); ++i) handler->dotsRenderLst.push_back(DotDrawing(static_cast<int>(i) + 1));
  auto* round = g->AddComponent<FoodDotsRound>();
  // Without the handler the round's Start returns at once, leaving no sounds, no hint and no end
  // to the round.
  round->handler = handler;
  round->hint = g->AddComponent<Common::Scripts::IdleHint>();
}

}  // namespace

void BuildFoodDotsScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodDotsSequence", "background.home");
  // Each entry is a name, the art, the size and then the dots in joining order. The points stay
  // within half the size from the centre: the pie at 5.0 reaches 2.35 of 2.5, the cake at 5.2
  // reaches 2.4 of 2.6.
  const std::vector<Round> rounds = {
      {"PieDots", "food.pie_apple", 5.0f,
       {{-2.3f, 0}, {-0.8f, 1.45f}, {0.8f, 1.0f}, {2.35f, -0.25f}, {2.2f, -1.35f}, {-1.1f, -1.3f}}},
      {"CakeDots", "food.cake", 5.2f,
       {{-2.3f, -2.2f}, {-2.3f, 0.4f}, {-1.0f, 1.6f}, {0, 2.4f}, {1.0f, 1.6f}, {2.3f, 0.4f}, {2.3f, -2.2f}}},
      {"IceCreamDots", "food.ice_cream", 5.4f,
       {{0, -2.4f}, {-0.9f, 0.8f}, {-1.25f, 1.55f}, {-0.7f, 2.4f}, {0.65f, 2.4f}, {1.3f, 1.4f}, {0.8f, 0.55f}}},
  };
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
