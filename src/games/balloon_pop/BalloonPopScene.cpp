#include "games/balloon_pop/BalloonPopScene.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "games/balloon_pop/BlownBalloonManager.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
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
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr int kStars = 8;
constexpr float kBalloonHeight = 3.6f;
constexpr float kEndDelay = 1.5f;

// Counts the balloons the child pops into the row of stars and ends the round when it is full.
class BalloonSkyRound : public Behaviour {
 public:
  Ref<BlownBalloonManager> manager;
  Ref<U::StarRow> stars;
  Ref<MiniGame> miniGame;

  void Start() override {
    if (auto* m = manager.get()) m->onBalloonTapped.AddListener(this, [this] { OnPopped(); });
  }

 private:
  void OnPopped() {
    if (_won || !stars) return;
    if (!stars->Fill()) return;
    _won = true;
    // No more blowing: the last balloons drift away while the round closes.
    if (auto* m = manager.get()) m->set_enabled(false);
    if (auto* g = miniGame.get()) g->EndGame(kEndDelay);
  }
  bool _won = false;
};

GameObject* Balloon(const char* key) {
  auto* g = GameObject::Create("Balloon");
  auto* picture = g->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted(key, {kBalloonHeight * 0.75f, kBalloonHeight}));
  picture->set_sortingLayerName("Foreground");
  picture->sortingOrder = 10;
  // The round part of the balloon, not its string, answers a tap.
  auto* round = g->AddComponent<CircleCollider2D>();
  round->set_radius(kBalloonHeight * 0.32f);
  round->set_offset({0, kBalloonHeight * 0.15f});
  g->AddComponent<Rigidbody2D>();
  return g;
}

ParticleSystem* Confetti(const char* name, int count, Color a, Color b) {
  return U::StarBurst(name, nullptr, count, 4.0f, 0.45f, a, b);
}

}  // namespace

void BuildBalloonPopScene(Scene&) {
  auto* root = U::BuildPlayRoot("BalloonPopSequence", "balloon_pop.sky", {20.5f, 11.6f});

  auto* sky = GameObject::Create("BalloonSky", root->transform());
  auto* miniGame = sky->AddComponent<MiniGame>();
  auto* manager = sky->AddComponent<BlownBalloonManager>();
  for (const char* key : {"balloon_pop.red", "balloon_pop.blue", "balloon_pop.green", "balloon_pop.yellow",
                          "balloon_pop.orange", "balloon_pop.purple"})
    manager->balloonTemplates.emplace_back("Balloon", [key] { return Balloon(key); });
  manager->balloonSpawnEffect = Prefab("BlowSparkle", [] {
    auto* ps = Confetti("BlowSparkle", 8, Color(1, 1, 0.7f, 1), Color(0.7f, 0.9f, 1, 1));
    ps->main.playOnAwake = true;
    Destroy(ps->gameObject(), 1.5f);
    return ps->gameObject();
  });
  manager->balloonPopEffect = Prefab("PopConfetti", [] {
    auto* ps = Confetti("PopConfetti", 24, Color(1, 0.45f, 0.6f, 1), Color(1, 0.9f, 0.3f, 1));
    ps->main.playOnAwake = true;
    Destroy(ps->gameObject(), 1.5f);
    return ps->gameObject();
  });
  manager->balloonSpawnSound = AudioClip::Load("Audio/Cooking/whoosh");
  manager->balloonPopSound = AudioClip::Load("Audio/Cooking/pop");

  // The sky between the star row and the hills; a trigger so balloons drift through it.
  auto* area = GameObject::Create("PlayArea", sky->transform());
  area->transform()->set_position({0, -0.6f, 0});
  auto* box = area->AddComponent<BoxCollider2D>();
  box->set_size({17.0f, 7.6f});
  box->set_isTrigger(true);
  manager->boxCollider = box;

  auto* round = sky->AddComponent<BalloonSkyRound>();
  round->manager = manager;
  round->miniGame = miniGame;
  round->stars = U::StarRow::Build(sky->transform(), kStars);

  // A child who waits is shown a tap in the sky, or on a balloon once there is one.
  auto* hint = sky->AddComponent<Common::Scripts::IdleHint>();
  Ref<BlownBalloonManager> blower(manager);
  hint->gesture = [blower]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!blower || !blower->enabled()) return std::nullopt;
    for (const Ref<GameObject>& b : blower->balloons)
      if (b) {
        const Vector3 p = b->transform()->position();
        // One still well inside the sky.
        if (std::abs(p.x) < 7.0f && p.y < 2.5f) return Common::Scripts::IdleHint::Gesture{p, p};
      }
    const Vector3 p(0.0f, -0.5f, 0.0f);
    return Common::Scripts::IdleHint::Gesture{p, p};
  };
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
