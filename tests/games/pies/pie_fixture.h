#pragma once
// The pie steps as the game builds them, in a harness scene with the game's camera (orthographic
// size 5 at 1280x720) and a finger; no sequence drives them: a test starts a step and its stages.
#include <gtest/gtest.h>

#include <string>

#include "games/pies/BlueberryPieGameBase.h"
#include "games/pies/BlueberryPieScene.h"
#include "minigame/touch/Draggable.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

namespace pietest {

using engine::GameObject;
using engine::Vector3;
using game::BlueberryPieGame::BlueberryPieGameBase;
using game::MavoBase::GameUtils::Scripts::Draggable;

struct PieScene {
  engine::test::Harness h;
  engine::test::Pointer finger{h};
  GameObject* sequence = nullptr;

  PieScene() {
    scenes::RegisterAll();
    engine::Screen::SetResolution(1280, 720);
    auto* cam = engine::test::MainCamera();
    cam->gameObject()->AddComponent<engine::Physics2DRaycaster>()->eventMask = ~engine::LayerMask::GetMask({"Interaction Layer"});
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    sequence = GameObject::Create("Sequence");
    BlueberryPieGameBase::SelectedPanType = 0;
  }

  // Wakes a built step and, when `start`, begins its chain as the sequence would.
  template <class Step>
  Step* Start(GameObject* root, bool start = true) {
    root->SetActive(true);
    h.Step();
    auto* step = root->GetComponent<Step>();
    if (start && step && step->MiniGame) step->MiniGame->InitGame();
    return step;
  }

  static GameObject* Find(GameObject* root, const std::string& path) {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  static Vector3 At(GameObject* g) { return g->transform()->position(); }
  static Draggable* DragOf(GameObject* g) { return g ? g->GetComponent<Draggable>() : nullptr; }

  // A finger drag between world points, slow enough for the draggable to follow.
  void DragTo(GameObject* item, Vector3 to) {
    finger.DragWorld(At(item), to, 20);
  }
  // Runs until `done` or `seconds` of game time have passed; whether it held.
  template <class F>
  bool AdvanceUntil(F done, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (done()) return true;
      h.Step();
    }
    return done();
  }
};

}  // namespace pietest
