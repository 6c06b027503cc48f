/*
 * Builds the star burst in code: a root with ten small stars and a big one, and an animator that
 * drives them. The curves find their stars by name, so the names given in BuildVictoryEffect must
 * match the paths used in MakeVictoryController. The controller rests in Idle, enters Victory on
 * the trigger and goes back when that clip ends. RegisterMavoBaseCore lists the builder in the
 * asset catalogue as a prefab.
 */
#include "minigame/VictoryEffect.h"

#include <cmath>
#include <memory>
#include <string>

#include "minigame/GameSequenceHandler.h"
#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/kits/asset_catalogue.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::Core::Scripts {

namespace {
using namespace engine;

constexpr int kStars = 10;
constexpr float kSeconds = 1.6f;

// Turns a zero-based index into a one-based name, so 0 gives "Star1"; the result serves as both
// object name and curve path.
std::string StarPath(int i) { return "Star" + std::to_string(i + 1); }

std::shared_ptr<AnimatorController> MakeVictoryController() {
  auto idle = std::make_shared<AnimationClip>("Idle");
  auto burst = std::make_shared<AnimationClip>("Victory");
  auto setAll = [](AnimationClip& c, const std::string& path, AnimationCurve scale) {
    c.SetCurve<Transform>(path, "localScale.x", scale);
    c.SetCurve<Transform>(path, "localScale.y", scale);
  };
  // Idle holds the stars at scale 0, which keeps them unseen between bursts.
  setAll(*idle, "BigStar", AnimationCurve::Constant(0, 0.1f, 0));
  // The big star overshoots to 3.2, settles between 2.6 and 2.8, and is back at 0 by the end, so
  // the return to Idle shows no jump.
  setAll(*burst, "BigStar", AnimationCurve::Piecewise({{0, 0}, {0.25f, 3.2f}, {0.4f, 2.6f}, {1.2f, 2.8f}, {kSeconds, 0}}));
  burst->SetCurve<Transform>("BigStar", "localEulerAngles.z", AnimationCurve::Linear(0, -20, kSeconds, 25));
  for (int i = 0; i < kStars; ++i) {
    const std::string path = StarPath(i);
    // Ten stars stand 36 degrees apart, the whole ring turned by 0.3 radians.
    const float a = static_cast<float>(i) * 6.2831853f / kStars + 0.3f;
    // Even indexes fly out to 4.4 units and odd ones to 3.2, which makes two rings.
    const float r = i % 2 ? 3.2f : 4.4f;
    setAll(*idle, path, AnimationCurve::Constant(0, 0.1f, 0));
    // A star reaches its radius at 0.5 seconds, then drifts on to 1.15 times it: 4.4 becomes 5.06.
    burst->SetCurve<Transform>(path, "localPosition.x", AnimationCurve::Piecewise({{0, 0}, {0.5f, r * std::cos(a)}, {kSeconds, r * 1.15f * std::cos(a)}}));
    // The extra 0.6 taken off the last key makes the stars sink as they shrink.
    burst->SetCurve<Transform>(path, "localPosition.y", AnimationCurve::Piecewise({{0, 0}, {0.5f, r * std::sin(a)}, {kSeconds, r * 1.15f * std::sin(a) - 0.6f}}));
    setAll(*burst, path, AnimationCurve::Piecewise({{0, 0}, {0.3f, i % 2 ? 1.0f : 1.4f}, {1.1f, 1.0f}, {kSeconds, 0}}));
    burst->SetCurve<Transform>(path, "localEulerAngles.z", AnimationCurve::Linear(0, 0, kSeconds, i % 2 ? 220.0f : -220.0f));
  }
  idle->set_length(0.1f);
  burst->set_length(kSeconds);
  auto ctl = std::make_shared<AnimatorController>("Victory_Effect");
  ctl->AddParameter("victory", AnimatorControllerParameterType::Trigger);
  auto& sIdle = ctl->AddState("Idle", idle);
  auto& sBurst = ctl->AddState("Victory", burst);
  ctl->layer(0).AddAnyStateTransition(sBurst).AddCondition(AnimatorConditionMode::If, 0, "victory");
  // Exit time is a fraction of the clip, so 1.0 lets all 1.6 seconds play before Idle takes over.
  sBurst.AddTransition(sIdle).SetExitTime(1.0f);
  return ctl;
}

// One controller for every effect of a run (never beyond it).
std::shared_ptr<AnimatorController> VictoryController() {
  // The address of this static, not its value, is the key the runtime stores the controller under.
  static const char key = 0;
  return Runtime::Get().Local<AnimatorController>(&key, MakeVictoryController);
}

GameObject* Star(Transform* parent, const std::string& name, float size, Color tint, int order) {
  auto* g = GameObject::Create(name, parent);
  auto* r = g->AddComponent<SpriteRenderer>();
  r->set_sprite(Art::Get("icon.star", size));
  r->set_color(tint);
  r->set_sortingLayerName("Overlay");
  r->sortingOrder = order;
  g->transform()->set_localScale({0, 0, 1});
  return g;
}
}  // namespace

GameObject* BuildVictoryEffect() {
  auto* root = GameObject::Create("Victory_Effect 1");
  const Color tints[] = {Color(1, 0.84f, 0.36f, 1), Color(1, 1, 1, 1), Color(0.96f, 0.61f, 0.72f, 1), Color(0.35f, 0.71f, 0.91f, 1)};
  // The four tints repeat, and the small stars take sorting orders 30 to 39, so the big star at 45
  // draws over them.
  for (int i = 0; i < kStars; ++i) Star(root->transform(), StarPath(i), 0.7f, tints[i % 4], 30 + i);
  Star(root->transform(), "BigStar", 1.0f, tints[0], 45);
  auto* animator = root->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(VictoryController());
  return root;
}

}  // namespace game::MavoBase::Core::Scripts

namespace game {
void RegisterMavoBaseCore() {
  engine::AssetCatalogue::RegisterPrefab("Prefabs/Victory_Effect 1",
                                         engine::Prefab("Victory_Effect 1", &MavoBase::Core::Scripts::BuildVictoryEffect));
}
}  // namespace game
